// Series panels: layout and drawing.
#include "charts/SeriesPlot.h"

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

// Draws a grid of panels with the three strategy shares over the generations, under a common
// legend and above a common caption. drawSeries has seriesLayout compute the grid, the shared
// generation range and one frame per panel, then draws each panel into the frame of the same
// index. Both bands and axes go through seriesPoint, which keeps curves and ticks aligned. The
// strategy table drives bands, lines and legend alike, so their colours and order agree.
constexpr double kGap = 4 * kPixelsPerPoint;
constexpr double kBandOpacity = 0.2;
constexpr double kPageWidthCm = 17.4;
constexpr double kRowHeightCm = 5;
const std::vector<double> kShareTicks{0, 0.5, 1};

struct Strategy {
  const char* name;
  Rgb colour;
  // A pointer to member, so that one loop can pick the same strategy's band out of whichever panel
  // is being drawn.
  const SeriesBand SeriesPanel::*band;
};

constexpr Strategy kStrategies[] = {{"Grabber", kGrabberColour, &SeriesPanel::grabber},
                                    {"Sharer", kSharerColour, &SeriesPanel::sharer},
                                    {"Punisher", kPunisherColour, &SeriesPanel::punisher}};

// Expects mean, low and high of each band to have at least as many values as the panel has
// generations, since all are read by the same index.
void drawPanel(Canvas& canvas, const SeriesLayout& layout, const Box& frame,
               const SeriesPanel& panel) {
  // A band may reach past 0 or 1 when replicates are few; shares cannot.
  const auto at = [&](std::size_t i, double share) {
    return seriesPoint(layout, frame, panel.generations[i], std::clamp(share, 0.0, 1.0));
  };
  // All bands are filled before any mean line is drawn; in a single loop a later strategy's band
  // would tint the lines of earlier ones.
  for (const Strategy& s : kStrategies) {
    const SeriesBand& band = panel.*s.band;
    std::vector<Point> area;
    for (std::size_t i = 0; i < panel.generations.size(); ++i) area.push_back(at(i, band.high[i]));
    // The outline runs forwards along the upper ends and back along the lower ones, which makes
    // one closed area. Testing before decrementing lets the unsigned index stop after 0.
    for (std::size_t i = panel.generations.size(); i-- > 0;) area.push_back(at(i, band.low[i]));
    canvas.fillPolygon(area, s.colour, kBandOpacity);
  }
  for (const Strategy& s : kStrategies) {
    const SeriesBand& band = panel.*s.band;
    std::vector<Point> line;
    for (std::size_t i = 0; i < panel.generations.size(); ++i) line.push_back(at(i, band.mean[i]));
    canvas.polyline(line, s.colour, kMeanLineWidth);
  }

  canvas.polyline({{frame.x1, frame.y1}, {frame.x1, frame.y2}, {frame.x2, frame.y2}}, kInk,
                  kAxisWidth);
  for (const double share : kShareTicks) {
    // Only y is used here; the generation passed in merely has to be a valid one.
    const double y = seriesPoint(layout, frame, layout.firstGeneration, share).y;
    drawLine(canvas, {frame.x1 - kTickLength, y}, {frame.x1, y}, kInk, kAxisWidth);
    // Moving the baseline down by about a third of the text size centres the digits on the tick.
    canvas.text({frame.x1 - kTickLength - kGap / 4, y + kTickLabelSize * 0.35},
                tickLabel(share, 0.5), {kTickLabelSize, TextAnchor::End});
  }
  // A lone tick has no neighbour to measure the step from; 1 then gives a label without decimals.
  const double step =
      layout.generationTicks.size() > 1 ? layout.generationTicks[1] - layout.generationTicks[0] : 1;
  for (const double generation : layout.generationTicks) {
    const double x = seriesPoint(layout, frame, generation, 0).x;
    drawLine(canvas, {x, frame.y2}, {x, frame.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, frame.y2 + kTickLength + kTickLabelSize}, tickLabel(generation, step),
                {kTickLabelSize, TextAnchor::Middle});
  }
  canvas.text({frame.x1, frame.y1 - kGap / 2},
              panel.title + " (n = " + std::to_string(panel.replicates) + ")", {kTickLabelSize});
}

}  // namespace

int seriesColumns(int panels) {
  // At least one column even without panels, because the row count is found by dividing by the
  // columns.
  if (panels <= 3) return std::max(panels, 1);
  if (panels == 4) return 2;
  return panels <= 9 ? 3 : 4;
}

PlotSize seriesDefaultSize(int panels) {
  const int columns = seriesColumns(panels);
  // Division rounded up: 7 panels in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (panels + columns - 1) / columns;
  const double width = (columns == 1 ? kColumnWidthCm : kPageWidthCm) * kPixelsPerCm;
  const double height = std::max(rows, 1) * kRowHeightCm * kPixelsPerCm;
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

// Takes each panel's generations to be in ascending order, as it reads the range from the first
// and last entries. The frames come out in the order of the panels, which drawSeries relies on.
SeriesLayout seriesLayout(const SeriesData& data, PlotSize size) {
  SeriesLayout layout;
  const int panels = static_cast<int>(data.panels.size());
  layout.columns = seriesColumns(panels);
  layout.rows = (panels + layout.columns - 1) / layout.columns;
  layout.firstGeneration = 0;
  layout.lastGeneration = 1;
  bool any = false;
  for (const SeriesPanel& panel : data.panels) {
    if (panel.generations.empty()) continue;
    const double first = panel.generations.front();
    const double last = panel.generations.back();
    // The first panel with data replaces the preset 0 to 1; taking the minimum with the preset
    // would pull a sweep that starts at generation 100 back to 0.
    layout.firstGeneration = any ? std::min(layout.firstGeneration, first) : first;
    layout.lastGeneration = any ? std::max(layout.lastGeneration, last) : last;
    any = true;
  }
  // A single generation, say 50, gets the axis 50 to 51; seriesPoint would otherwise divide by
  // zero.
  if (layout.lastGeneration <= layout.firstGeneration) {
    layout.lastGeneration = layout.firstGeneration + 1;
  }
  layout.generationTicks.clear();
  for (const double tick : niceTicks(layout.firstGeneration, layout.lastGeneration, 4)) {
    // niceTicks reaches outwards past the data, but the axis ends with it: for 0 to 900 it returns
    // 0, 500 and 1000, and 1000 is dropped.
    if (tick >= layout.firstGeneration && tick <= layout.lastGeneration) {
      layout.generationTicks.push_back(tick);
    }
  }

  // Legend on top, the shared axis names and the caption at the bottom and the left.
  const double top = kGap + kLabelSize + kGap;
  const double bottom = size.height - (kGap + kTickLabelSize + kGap / 2 + kLabelSize + kGap / 2);
  const double left = kGap + kLabelSize + kGap;
  const double right = size.width - kGap;
  const double cellWidth = (right - left) / layout.columns;
  const double cellHeight = (bottom - top) / std::max(layout.rows, 1);
  // Share labels have three characters each, so "0.5" stands for the widest.
  const double padLeft = textWidth("0.5", kTickLabelSize) + kTickLength + kGap / 2;
  const double padTop = kTickLabelSize + kGap;
  const double padBottom = kTickLength + kTickLabelSize + kGap;
  // A tick label is centred on its tick, so half of the last one may stick out to the right of the
  // frame.
  const double padRight = textWidth(tickLabel(layout.lastGeneration, 1), kTickLabelSize) / 2;
  for (int i = 0; i < panels; ++i) {
    // With 3 columns, panel index 4 lands in column 1 of row 1, both counted from 0.
    const double x = left + (i % layout.columns) * cellWidth;
    const double y = top + (i / layout.columns) * cellHeight;
    layout.frames.push_back(
        {x + padLeft, y + padTop, x + cellWidth - padRight - kGap, y + cellHeight - padBottom});
  }
  return layout;
}

// Linear in both directions and without clamping. y grows downwards, so share 0 lies on y2 and
// share 1 on y1.
Point seriesPoint(const SeriesLayout& layout, const Box& frame, double generation, double share) {
  const double f =
      (generation - layout.firstGeneration) / (layout.lastGeneration - layout.firstGeneration);
  return {frame.x1 + f * (frame.x2 - frame.x1), frame.y2 - share * (frame.y2 - frame.y1)};
}

void drawSeries(Canvas& canvas, const SeriesData& data) {
  const SeriesLayout layout = seriesLayout(data, {canvas.Width(), canvas.Height()});
  for (std::size_t i = 0; i < data.panels.size(); ++i) {
    drawPanel(canvas, layout, layout.frames[i], data.panels[i]);
  }

  // Legend: a short line in each strategy's colour before its name.
  double x = kGap + kLabelSize + kGap;
  const double y = kGap + kLabelSize;
  for (const Strategy& s : kStrategies) {
    drawLine(canvas, {x, y - kLabelSize * 0.35}, {x + 2 * kLabelSize, y - kLabelSize * 0.35},
             s.colour, kMeanLineWidth);
    x += 2 * kLabelSize + kGap / 2;
    canvas.text({x, y}, s.name, {kLabelSize});
    // Advances by the estimated width of the name, as the canvas reports no text extents.
    x += textWidth(s.name, kLabelSize) + 2 * kGap;
  }

  canvas.text({(kGap + canvas.Width()) / 2.0, canvas.Height() - kGap - kTickLabelSize - kGap / 2},
              "generation", {kLabelSize, TextAnchor::Middle});
  canvas.text({kGap, canvas.Height() - kGap},
              (data.selection.empty() ? "" : data.selection + "; ") +
                  "lines: mean over replicates; bands: 95 % confidence interval of the mean",
              {kTickLabelSize});
  canvas.text({kGap + kLabelSize, canvas.Height() / 2.0}, "share",
              {kLabelSize, TextAnchor::Middle, true});
}

}  // namespace quillmere
