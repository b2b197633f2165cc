// Every run of a sweep as a point on the strategy triangle: its final shares or their
// means over the recorded window. The corners sit as in the simplex chart.
#pragma once

#include <string>
#include <vector>

#include "charts/Canvas.h"
#include "charts/PlotStyle.h"

namespace quillmere {

struct StrategyMix {
  double grabber;
  double sharer;
  double punisher;
};

struct SimplexData {
  std::vector<StrategyMix> positions;
  bool windowMean = false;
  std::string selection;  // the --where filters, e.g. "game=property"; empty: all
};

struct SimplexLayout {
  Point sharer;    // bottom left
  Point grabber;   // bottom right
  Point punisher;  // top
};

inline constexpr double kSimplexSizeCm = 8.5;

// The largest equilateral triangle that leaves room for the caption and corner labels.
SimplexLayout simplexLayout(PlotSize size);
// The mix of the corners weighted by the shares, normalised by their sum.
Point simplexPosition(const SimplexLayout& layout, const StrategyMix& mix);

void drawSimplexPlot(Canvas& canvas, const SimplexData& data);

}  // namespace quillmere
