// Which parameters matter: Sobol' first-order and total indices as bars with their 95 %
// intervals, or Morris's mu* against sigma (MorrisPlot), one named dot per parameter.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/PlotStyle.h"

namespace quillmere {

struct SensitivityBar {
  std::string parameter;
  double s1, s1Low, s1High;
  double st, stLow, stHigh;
  bool noise = false;  // the seed's own indices, drawn in a colour of their own
};

struct MorrisMark {
  std::string parameter;
  double muStar, sigma;
  double muStarLow, muStarHigh;  // its interval; NaN: none
};

struct SensitivityData {
  std::string metric;                // in words
  std::string caption;               // the design and how the intervals were found
  std::vector<SensitivityBar> bars;  // a Sobol' design
  std::vector<MorrisMark> marks;     // a Morris design
  // The mu* of a parameter that changes only the random draws; NaN: not known.
  double noiseFloor = std::numeric_limits<double>::quiet_NaN();
};

inline constexpr double kSensitivityHeightCm = 6;

// Where the bars' value axis runs: [0, 1] widened to every interval's end, on round ticks.
std::vector<double> sensitivityTicks(const SensitivityData& data);

// The figure to lay out and draw; `measure` must outlive it.
PlotFigure sensitivityFigure(SensitivityData data, const TextMeasure& measure);

}  // namespace quillmere
