// What makes a file a sweep database that this program reads: SQLite's application id and
// user version in the file's header. The first format had neither and named itself only in
// its sweep table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sweep/store/Connection.h"

namespace quillmere {

inline constexpr std::int32_t kSweepApplicationId = 0x51554C4D;  // "QULM"
inline constexpr std::int32_t kSweepFormatVersion = 4;

// The sweep table's format column: "quillmere-sweep 4".
std::string sweepFormatText();
// Marks a new database as a sweep of this format, inside the transaction that creates it.
void markSweepFormat(const Connection& db);
// True for a sweep database of this format, false for a file with no tables yet. Anything
// else is refused, read without writing a byte: a sweep database of another format, with
// both formats named, or a file that is not a sweep database at all.
bool holdsSweep(const Connection& db);
// An existing sweep database of this format, opened for reading; anything else is refused.
std::unique_ptr<Connection> openSweepForReading(const std::string& path);

}  // namespace quillmere
