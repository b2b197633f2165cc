// Choosing the ticks of a numeric axis.
#include "charts/plots/PlotAxis.h"

#include <algorithm>
#include <cmath>

#include "charts/plots/PlotStyle.h"

namespace quillmere {

namespace {

// Turns a range into ticks with labels in three steps: axisWith builds one axis for a given tick
// limit, labelsApart tests it against the length, and numericAxis lowers the limit from 4 until
// the test passes or the limit is 1. A fixed axis may end up with one tick or none, since ticks
// outside its range are removed. repeatedLabel runs through the same limits for a fixed range,
// with no length.
PlotAxis axisWith(ValueRange range, bool fixed, int maxTicks) {
  std::vector<double> ticks = niceTicks(range.low, range.high, maxTicks);
  PlotAxis axis{ticks.front(), ticks.back(), {}, {}};
  if (fixed) {
    axis.low = range.low;
    axis.high = range.high;
    const double slack = (range.high - range.low) * 1e-9;
    // The slack keeps an end tick that rounding pushed past the range: on 0 to 0.3 the last tick
    // is 3 * 0.1, slightly more than 0.3.
    std::erase_if(ticks, [&](double t) { return t < range.low - slack || t > range.high + slack; });
  }
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : axis.high - axis.low;
  axis.ticks = ticks;
  for (const double tick : ticks) axis.labels.push_back(tickLabel(tick, step));
  return axis;
}

// The room one label takes along the axis.
double labelExtent(const PlotAxis& axis, AxisDirection direction, const TextMeasure& measure) {
  if (direction == AxisDirection::Upwards) {
    return measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
  }
  return widestLabel(axis.labels, measure);
}

bool labelsApart(const PlotAxis& axis, double length, AxisDirection direction,
                 const TextMeasure& measure) {
  if (axis.ticks.size() < 2) return true;
  // With ticks 0.25 apart on an axis from 0 to 1 over 400 pixels the spacing is 100; labels 95
  // pixels wide fail, as half a gap adds about 8.
  const double spacing = length * (axis.ticks[1] - axis.ticks[0]) / (axis.high - axis.low);
  return spacing >= labelExtent(axis, direction, measure) + kGap / 2;
}

}  // namespace

PlotAxis numericAxis(ValueRange range, bool fixed, double length, AxisDirection direction,
                     const TextMeasure& measure) {
  PlotAxis axis = axisWith(range, fixed, 4);
  for (int maxTicks = 3; maxTicks >= 1 && !labelsApart(axis, length, direction, measure);
       --maxTicks) {
    axis = axisWith(range, fixed, maxTicks);
  }
  return axis;
}

std::optional<std::string> repeatedLabel(ValueRange range) {
  for (int maxTicks = 4; maxTicks >= 1; --maxTicks) {
    const std::vector<std::string> labels = axisWith(range, true, maxTicks).labels;
    // Ticks ascend, so equal labels are neighbours. From 0 to 4e-13 the first two both read
    // 0.000000000000, because tickLabel stops at 12 decimals.
    const auto repeated = std::adjacent_find(labels.begin(), labels.end());
    if (repeated != labels.end()) return *repeated;
  }
  return std::nullopt;
}

double widestLabel(const std::vector<std::string>& labels, const TextMeasure& measure) {
  double widest = 0;
  for (const std::string& label : labels) {
    widest = std::max(widest, measure.width(label, kTickLabelSize));
  }
  return widest;
}

}  // namespace quillmere
