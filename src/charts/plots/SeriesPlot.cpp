// Series panels: layout and drawing.
#include "charts/plots/SeriesPlot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/CAgent.h"

namespace quillmere {

namespace {

constexpr double kRowHeightCm = 5;
constexpr double kPageHeightCm = 22;
// A pixel (a quarter point): lines no wider are drawn twenty times faster by the image
// canvas, which panels of fifty runs each need.
constexpr double kRunLineWidth = 1;
// Per band, widest first: the mean's one band, or the quantiles' outer and inner bands.
constexpr double kBandOpacity[] = {0.18, 0.3};

struct StrategyLook {
  Strategy strategy;
  const char* name;
  Rgb colour;
};

// The order here is the order of the legend and of drawing, later ones on top. The strategy also
// serves as index into the panels' and runs' arrays of three, so its values must stay within 0 to
// 2.
constexpr StrategyLook kStrategies[] = {{Grabber, "Grabber", kGrabberColour},
                                        {Sharer, "Sharer", kSharerColour},
                                        {Punisher, "Punisher", kPunisherColour}};

// One range for all panels, so that they share an axis. Only the first and last generation of each
// panel are read, so the generations must be in ascending order.
ValueRange generationRange(const SeriesData& data) {
  double first = 0;
  double last = 1;
  bool any = false;
  for (const SeriesPanel& panel : data.panels) {
    if (panel.generations.empty()) continue;
    // The first panel with data replaces the starting values 0 and 1 instead of being compared
    // with them. Otherwise a sweep recorded from generation 100 on would still start its axis at
    // 0.
    first = any ? std::min(first, static_cast<double>(panel.generations.front()))
                : panel.generations.front();
    last = any ? std::max(last, static_cast<double>(panel.generations.back()))
               : panel.generations.back();
    any = true;
  }
  // The runs' length can only extend the axis, and an unknown length of 0 changes nothing. A
  // single generation 5 then gives 5 to 6, since an axis needs some length.
  last = std::max(last, static_cast<double>(data.generations));
  return {first, std::max(last, first + 1)};
}

std::string seriesTitle(SeriesShow show) {
  switch (show) {
    case SeriesShow::Mean:
      return "Strategy shares, mean over replicates";
    case SeriesShow::Runs:
      return "Strategy shares, every run";
    case SeriesShow::Quantiles:
      return "Strategy shares, median over replicates";
  }
  return "";
}

// The layout and the drawing of the page both take their texts from here, so the room set aside
// fits what is written. The window gets a legend entry only when there is one to shade.
PageText pageText(const SeriesData& data) {
  Legend legend;
  for (const StrategyLook& s : kStrategies) {
    legend.entries.push_back({s.name, s.colour, LegendMark::Line});
  }
  if (data.window) legend.entries.push_back({"record window", kWindowShade, LegendMark::Shade});
  return {seriesTitle(data.show), seriesCaption(data), legend, "generation", "share"};
}

double tickLabelHeight(const TextMeasure& measure) {
  return measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
}

// The frame inside a panel's cell: its title above, the share labels left, the generation
// labels below, and half the last generation label beyond the right end.
Box frameIn(const Box& cell, const PlotAxis& shares, const PlotAxis& generations, int titleLines,
            const TextMeasure& measure) {
  // The top share label is centred on the frame's upper edge, so half of it rises above the frame.
  // That is the half label height added below the title.
  return {cell.x1 + widestLabel(shares.labels, measure) + kTickLength + kGap / 2,
          cell.y1 + panelTitleHeight(measure, titleLines) + tickLabelHeight(measure) / 2,
          cell.x2 - widestLabel(generations.labels, measure) / 2 - kGap,
          cell.y2 - kTickLength - kGap / 2 - tickLabelHeight(measure)};
}

// Shares are read by the index of their generation, so there must be at least as many shares as
// generations. Clamping keeps a band's edge such as 1.04 on the frame's border.
std::vector<Point> line(const SeriesLayout& layout, const Box& frame,
                        const std::vector<int>& generations, const std::vector<double>& shares) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < generations.size(); ++i) {
    points.push_back(seriesPoint(layout, frame, generations[i], std::clamp(shares[i], 0.0, 1.0)));
  }
  return points;
}

void drawWindow(Canvas& canvas, const SeriesLayout& layout, const Box& frame,
                const GenerationRange& window) {
  // The window is cut to the axis: one from 0 to 500 on an axis that ends at 300 is shaded up to
  // 300. A window wholly outside the axis ends up with no width and is not drawn.
  const double from = std::max(static_cast<double>(window.from), layout.generations.low);
  const double to = std::min(static_cast<double>(window.to), layout.generations.high);
  if (to <= from) return;
  canvas.fillPolygon(corners({seriesPoint(layout, frame, from, 1).x, frame.y1,
                              seriesPoint(layout, frame, to, 1).x, frame.y2}),
                     kWindowShade, 1);
}

// A band may reach past 0 or 1 when replicates are few; shares cannot.
void drawBands(Canvas& canvas, const SeriesLayout& layout, const Box& frame,
               const SeriesPanel& panel) {
  for (const StrategyLook& s : kStrategies) {
    const std::vector<SeriesBand>& bands = panel.strategies[s.strategy].bands;
    for (std::size_t b = 0; b < bands.size(); ++b) {
      // The outline runs along the upper edge from left to right and back along the lower edge,
      // hence the reversed order. Appending the lower edge forwards would make the polygon cross
      // itself.
      std::vector<Point> area = line(layout, frame, panel.generations, bands[b].high);
      const std::vector<Point> low = line(layout, frame, panel.generations, bands[b].low);
      area.insert(area.end(), low.rbegin(), low.rend());
      // The inner band is painted over the outer one, so their opacities add up in the middle. Any
      // band after the second uses the second's opacity.
      canvas.fillPolygon(area, s.colour, kBandOpacity[std::min<std::size_t>(b, 1)]);
    }
  }
}

void drawRuns(Canvas& canvas, const SeriesLayout& layout, const Box& frame,
              const SeriesPanel& panel) {
  // A run is drawn at its own generations, not the panel's, so runs recorded at different
  // generations can share a panel.
  for (const SeriesRun& run : panel.runs) {
    for (const StrategyLook& s : kStrategies) {
      canvas.polyline(line(layout, frame, run.generations, run.shares[s.strategy]),
                      lighter(s.colour, 0.35), kRunLineWidth);
    }
  }
}

void drawAxes(Canvas& canvas, const SeriesLayout& layout, const Box& frame,
              const TextMeasure& measure) {
  canvas.polyline({{frame.x1, frame.y1}, {frame.x1, frame.y2}, {frame.x2, frame.y2}}, kInk,
                  kAxisWidth);
  for (std::size_t i = 0; i < layout.shares.ticks.size(); ++i) {
    // Only the height is used here, so any generation would do; the tick loop below likewise uses
    // only the x of its points.
    const double y = seriesPoint(layout, frame, layout.generations.low, layout.shares.ticks[i]).y;
    drawLine(canvas, {frame.x1 - kTickLength, y}, {frame.x1, y}, kInk, kAxisWidth);
    canvas.text({frame.x1 - kTickLength - kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                layout.shares.labels[i], {kTickLabelSize, TextAnchor::End});
  }
  const double baseline = frame.y2 + kTickLength + kGap / 2 + measure.ascent(kTickLabelSize);
  for (std::size_t i = 0; i < layout.generations.ticks.size(); ++i) {
    const double x = seriesPoint(layout, frame, layout.generations.ticks[i], 0).x;
    drawLine(canvas, {x, frame.y2}, {x, frame.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, baseline}, layout.generations.labels[i], {kTickLabelSize, TextAnchor::Middle});
  }
}

// Used both to count the title's lines and to draw it, so the count of replicates is included in
// the width that is measured.
std::string panelHeading(const SeriesPanel& panel) {
  return panel.title + " (n = " + std::to_string(panel.replicates) + ")";
}

void drawPanel(Canvas& canvas, const SeriesData& data, const SeriesLayout& layout, const Box& frame,
               const SeriesPanel& panel, const TextMeasure& measure) {
  // Painted from back to front: the window's shade, the bands, the runs, the centre lines and last
  // the axes, so that no fill covers a line that has to be read.
  if (data.window) drawWindow(canvas, layout, frame, *data.window);
  drawBands(canvas, layout, frame, panel);
  drawRuns(canvas, layout, frame, panel);
  for (const StrategyLook& s : kStrategies) {
    const std::vector<double>& centre = panel.strategies[s.strategy].centre;
    // A strategy without a mean or median has an empty centre, which line could not index by the
    // panel's generations.
    if (centre.empty()) continue;
    canvas.polyline(line(layout, frame, panel.generations, centre), s.colour, kMeanLineWidth);
  }
  drawAxes(canvas, layout, frame, measure);
  // Undoes the step from cell to frame in frameIn to find the cell's top, where the title starts.
  // A change to the top margin there has to be made here too.
  const double top =
      frame.y1 - tickLabelHeight(measure) / 2 - panelTitleHeight(measure, layout.titleLines);
  drawPanelTitle(canvas, {frame.x1, top, frame.x2, frame.y1}, panelHeading(panel), measure,
                 layout.titleLines);
}

// Lays out the page for a given number of title lines. Margins are worked out for the first cell
// only and then copied to the others, so there must be at least one cell.
SeriesLayout seriesLayoutWith(const SeriesData& data, PlotSize size, int titleLines,
                              const TextMeasure& measure) {
  SeriesLayout layout;
  layout.titleLines = titleLines;

  layout.page = pageLayout(pageText(data), size, measure);
  const std::vector<Box> cells = panelCells(layout.page.body, static_cast<int>(data.panels.size()));
  const Box& cell = cells.front();
  // Labels first as if they took no room, then once more in the frame that leaves them.
  layout.shares = numericAxis({0, 1}, true, cell.y2 - cell.y1, AxisDirection::Upwards, measure);
  layout.generations =
      numericAxis(generationRange(data), true, cell.x2 - cell.x1, AxisDirection::Across, measure);
  const Box first = frameIn(cell, layout.shares, layout.generations, titleLines, measure);
  // The labels' widths decide the frame, while the axis's length decides which labels fit. The
  // second pass picks the ticks for the real length; the frame is not adjusted again after it.
  layout.shares = numericAxis({0, 1}, true, first.y2 - first.y1, AxisDirection::Upwards, measure);
  layout.generations =
      numericAxis(generationRange(data), true, first.x2 - first.x1, AxisDirection::Across, measure);
  // Every frame keeps the first one's distances from its cell's edges, so the panels line up in
  // rows and columns. If the first frame starts 30 right of its cell, all of them do.
  for (const Box& c : cells) {
    layout.frames.push_back({c.x1 + (first.x1 - cell.x1), c.y1 + (first.y1 - cell.y1),
                             c.x2 - (cell.x2 - first.x2), c.y2 - (cell.y2 - first.y2)});
  }
  return layout;
}

}  // namespace

PlotSize seriesDefaultSize(int panels) {
  const int columns = panelColumns(panels);
  // Divides rounding up: 7 panels in 3 columns give (7 + 2) / 3 = 3 rows. No panels still count as
  // one row, so the height is never zero.
  const int rows = std::max((panels + columns - 1) / columns, 1);
  const double width = (columns == 1 ? kColumnWidthCm : kPageWidthCm) * kPixelsPerCm;
  // Four rows take 20 cm, but five would take 25 and are held to 22, so from there on the rows get
  // flatter instead of the page higher.
  const double height = std::min(rows * kRowHeightCm, kPageHeightCm) * kPixelsPerCm;
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

SeriesLayout seriesLayout(const SeriesData& data, PlotSize size, const TextMeasure& measure) {
  // How many lines the titles need depends on the frame's width, which is known only after a
  // layout. So one is made for single-line titles first, and a second only when a heading needs
  // more.
  const SeriesLayout oneLine = seriesLayoutWith(data, size, 1, measure);
  std::vector<std::string> headings;
  for (const SeriesPanel& panel : data.panels) headings.push_back(panelHeading(panel));
  const Box& frame = oneLine.frames.front();
  const int lines = panelTitleLines(headings, frame.x2 - frame.x1, measure);
  return lines == 1 ? oneLine : seriesLayoutWith(data, size, lines, measure);
}

// The share is measured up from the frame's bottom edge because canvas y grows downwards. In a
// frame from y1 = 20 to y2 = 120, a fraction of 0.25 lands at 120 - 25 = 95.
Point seriesPoint(const SeriesLayout& layout, const Box& frame, double generation, double share) {
  return {frame.x1 + layout.generations.fraction(generation) * (frame.x2 - frame.x1),
          frame.y2 - layout.shares.fraction(share) * (frame.y2 - frame.y1)};
}

std::string seriesCaption(const SeriesData& data) {
  std::string caption = data.selection.empty() ? "" : data.selection + "; ";
  switch (data.show) {
    case SeriesShow::Mean:
      caption += "lines: mean over replicates; bands: 95 % confidence interval of the mean";
      break;
    case SeriesShow::Runs:
      caption += "a thin line per run";
      // The note on the limit appears only when some panel holds fewer runs than replicates, as
      // with 50 lines for 80 replicates.
      if (std::any_of(data.panels.begin(), data.panels.end(), [](const SeriesPanel& panel) {
            return static_cast<int>(panel.runs.size()) < panel.replicates;
          })) {
        caption += " (the first " + std::to_string(kMaxRunLines) + " of a panel with more)";
      }
      break;
    case SeriesShow::Quantiles:
      caption += "lines: median over replicates; bands: 25 to 75 % and 5 to 95 % of the runs";
      break;
  }
  if (data.window) {
    // The window's end is exclusive, so a window from 100 to 200 reads "generations 100 to 199".
    caption += "; shaded: generations " + std::to_string(data.window->from) + " to " +
               std::to_string(data.window->to - 1) + ", which the run metrics average over";
  }
  return caption;
}

void drawSeries(Canvas& canvas, const SeriesData& data, const TextMeasure& measure) {
  // The layout follows the canvas's actual size, not the default one. Its frames are in the order
  // of the panels, so one index serves both.
  const SeriesLayout layout = seriesLayout(data, {canvas.Width(), canvas.Height()}, measure);
  for (std::size_t i = 0; i < data.panels.size(); ++i) {
    drawPanel(canvas, data, layout, layout.frames[i], data.panels[i], measure);
  }
  drawPage(canvas, pageText(data), layout.page, around(layout.frames), measure);
}

PlotFigure seriesFigure(SeriesData data, const TextMeasure& measure) {
  // The panels must be counted before the data is moved into the shared copy below. The callbacks
  // keep that copy alive but hold the measure by reference, so the measure has to outlive the
  // figure.
  const PlotSize size = seriesDefaultSize(static_cast<int>(data.panels.size()));
  auto shared = std::make_shared<const SeriesData>(std::move(data));
  return {"series", size,
          [shared, &measure](Canvas& canvas) { drawSeries(canvas, *shared, measure); },
          [shared, &measure](PlotSize at) { return seriesLayout(*shared, at, measure).frames; }};
}

}  // namespace quillmere
