// One group with its fixed member slots, statistics and contest fields, and the fixed array
// of groups a run works on.
#pragma once

#include <array>
#include <cstdint>

#include "model/CAgent.h"

namespace quillmere {

inline constexpr int kMaxGroups = 25;
inline constexpr int kMemberSlots = 100;
inline constexpr int kMaxGroupSize = kMemberSlots / 2;  // two groups must fit a merged group

// The run's parameters are not copied into the groups: every group of a run has the same,
// and the rules read them from the run's ModelParameters.
class CGroup {
 public:
  CGroup() : CGroup(0, 0) {}
  CGroup(std::int32_t groupId, std::int32_t groupSize) : id(groupId), size(groupSize) {}

  // Copies source[0 .. n-1] into slots 0 .. n-1; slots n and above keep what they held.
  void loadAgents(const CAgent* source, std::int32_t n);

  void computeShares();
  void computeMeanPayoff();
  // Adds `amount` to the payoffs of members 0 .. n-1.
  void addToPayoffs(std::int32_t n, double amount);

  std::int32_t id;
  std::int32_t size;
  std::int32_t opponent = 0;
  std::array<CAgent, kMemberSlots> agents{};
  double freqGrabber = 0.0;
  double freqSharer = 0.0;
  double freqPunisher = 0.0;
  double meanPayoff = 0.0;
  // The group's place on the grid, part of its record; the rules find neighbours by index.
  std::int32_t column = 0;
  std::int32_t row = 0;
  bool undefeated = true;
  bool victorious = false;
  std::int32_t conqueror = 0;
  std::int32_t conquered = 0;  // part of the record of a contest won; no rule reads it
  bool paired = false;
};

// Always 25 records; a run uses groups 0 .. nGroups-1 and leaves the rest as constructed.
using GroupArray = std::array<CGroup, kMaxGroups>;

}  // namespace quillmere
