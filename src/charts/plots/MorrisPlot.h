// Morris's elementary effects: each parameter's mu* against sigma as a dot with mu*'s 95 %
// interval, the noise floor of mu* as a line, and each dot named where the name touches no
// other name and no dot: beside it, or moved aside with a thin leader line; dots that fall
// together share one name listing them all.
#pragma once

#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/PlotPage.h"
#include "charts/plots/SensitivityPlot.h"

namespace quillmere {

// The names of one dot, or of dots that fall together, as a block of lines.
struct MarkName {
  std::vector<std::string> lines;
  Point dot;
  Box box;              // the block's
  bool leader = false;  // moved away from its dot, and joined to it by a line
};

struct MorrisLayout {
  PageLayout page;
  Box frame;
  PlotAxis x;  // mu*
  PlotAxis y;  // sigma
  std::vector<MarkName> names;
  bool crowded = false;  // some name found no place clear of the others and the dots
};

PlotSize morrisDefaultSize();
MorrisLayout morrisLayout(const SensitivityData& data, PlotSize size, const TextMeasure& measure);

void drawMorris(Canvas& canvas, const SensitivityData& data, const TextMeasure& measure);
PlotFigure morrisFigure(SensitivityData data, const TextMeasure& measure);

}  // namespace quillmere
