// Population-wide sums of the groups' strategy shares, read by the log and the charts.
#pragma once

#include <cstdint>

#include "model/CGroup.h"

namespace quillmere {

struct StrategySums {
  double grabber = 0.0;
  double sharer = 0.0;
  double punisher = 0.0;
};

// Sums over groups 0 .. nGroups-1 in index order.
inline StrategySums strategySums(const GroupArray& groups, std::int32_t nGroups) {
  StrategySums sums;
  for (std::int32_t g = 0; g < nGroups; ++g) {
    sums.punisher = sums.punisher + groups[g].freqPunisher;
    sums.grabber = sums.grabber + groups[g].freqGrabber;
    sums.sharer = sums.sharer + groups[g].freqSharer;
  }
  return sums;
}

}  // namespace quillmere
