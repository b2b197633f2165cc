// A numeric axis of a sweep plot: its ends and round ticks, as many as the labels leave
// room for along the axis's length.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/TextMeasure.h"

namespace quillmere {

struct ValueRange {
  double low;
  double high;
};

struct PlotAxis {
  double low;
  double high;
  std::vector<double> ticks;
  std::vector<std::string> labels;

  // From 0 at low to 1 at high.
  double fraction(double value) const { return (value - low) / (high - low); }
};

enum class AxisDirection { Across, Upwards };  // labels side by side, or one above another

// Ticks at round steps: at most five, fewer when their labels, in tick-label size, would
// come closer than a gap along an axis of this length. A fixed range keeps its ends and
// the ticks inside it; otherwise the ends are the outer ticks around the data's range.
PlotAxis numericAxis(ValueRange range, bool fixed, double length, AxisDirection direction,
                     const TextMeasure& measure);

// A label that two ticks of an axis fixed to the range would both read, at any number of
// ticks it may take; nothing when the ticks always read apart.
std::optional<std::string> repeatedLabel(ValueRange range);

// The widest of the labels in tick-label size.
double widestLabel(const std::vector<std::string>& labels, const TextMeasure& measure);

}  // namespace quillmere
