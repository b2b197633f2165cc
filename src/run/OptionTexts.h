// The run's options that are not box texts (the competition item, the game, the seed), read
// from their texts with the problem worded as the command line and the Python module show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Generation.h"

namespace quillmere {

// Each gives nothing when the text is read, else "--option: 'text' problem".
// Decimal digits with an optional sign and nothing around them, from minimum to maximum.
std::optional<std::string> readDecimalInRange(const std::string& option, const std::string& text,
                                              std::int32_t minimum, std::int32_t maximum,
                                              std::int32_t& value);
// The index of a "Group War" item.
std::optional<std::string> readCompetition(const std::string& text, std::int32_t& index);
std::optional<std::string> readGame(const std::string& text, GameMode& game);
// The generator's start state, 1 to 2147483646.
std::optional<std::string> readSeed(const std::string& text, std::int32_t& seed);

}  // namespace quillmere
