// Every run of a sweep as a point on the strategy triangle: its final shares or their
// means over the recorded window, coloured by the value of a parameter if asked. The
// corners sit as in the simplex chart.
#pragma once

#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/PlotPage.h"
#include "charts/plots/PlotStyle.h"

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
  // Colouring: the parameter, its values in order and each position's index among them.
  std::string colourName;  // empty: every run in one colour
  std::vector<std::string> colourValues;
  bool colourOrdered = false;  // numbers, whose order the colours show
  std::vector<std::size_t> colours;
};

struct SimplexLayout {
  PageLayout page;
  Point sharer;    // bottom left
  Point grabber;   // bottom right
  Point punisher;  // top
};

inline constexpr double kSimplexSizeCm = 8.5;

PlotSize simplexDefaultSize();
// The largest equilateral triangle that leaves room for the text and the corner labels.
SimplexLayout simplexLayout(const SimplexData& data, PlotSize size, const TextMeasure& measure);
// The mix of the corners weighted by the shares, normalised by their sum.
Point simplexPosition(const SimplexLayout& layout, const StrategyMix& mix);
std::string simplexCaption(const SimplexData& data);

void drawSimplexPlot(Canvas& canvas, const SimplexData& data, const TextMeasure& measure);
PlotFigure simplexFigure(SimplexData data, const TextMeasure& measure);

}  // namespace quillmere
