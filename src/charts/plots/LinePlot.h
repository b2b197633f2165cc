// A run metric against one swept parameter on a numeric axis: per value the mean over runs
// (or the proportion of runs above a threshold) with its 95 % interval as error bars or a
// band, a line per value of a second parameter, a panel per value of a third, the single
// runs as faint dots if asked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotAxis.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/PlotPage.h"
#include "charts/plots/PlotStyle.h"

namespace quillmere {

enum class IntervalShow { Bars, Band };

// One point of a line: where it sits, over how many runs, and its interval; without an
// interval (a single run) low and high equal the centre.
struct LineValue {
  double x;
  int runs = 0;
  double centre = 0;
  double low = 0;
  double high = 0;
  std::vector<double> values;  // each run's own, when they are shown
};

struct LineGroup {
  std::size_t colour = 0;         // index into the colour values
  std::vector<LineValue> values;  // ascending x
  // The x of the points left out, where the line breaks: no finished run, or none with a value.
  std::vector<double> withoutRuns{};
  std::vector<double> withoutValue{};
};

struct LinePanel {
  std::string title;  // the facet's value, e.g. "game=property"; empty: no facet
  std::vector<LineGroup> groups;
};

struct LineData {
  std::string xTitle;  // the parameter along x in words, e.g. "migration rate"
  std::string
      quantity;        // what the points show: a metric in words, or "proportion of runs with ..."
  std::string yTitle;  // the quantity in short: the metric in words, or "proportion of runs"
  std::string centreName;    // "mean over runs" or "proportion of runs"
  std::string intervalName;  // e.g. "95 % confidence interval of the mean (Student's t)"
  std::string colourName;    // the colours' parameter in words; empty: one line in black
  std::vector<std::string> colourValues;
  bool colourOrdered = false;  // numbers, whose order the colours show
  std::vector<LinePanel> panels;
  std::optional<ValueRange> range;  // the y axis's ends; else round ticks around the data
  IntervalShow intervals = IntervalShow::Bars;
  bool runs = false;      // the single runs' values are drawn
  std::string selection;  // the --where filters; empty: all
};

struct LineLayout {
  PageLayout page;
  std::vector<Box> frames;  // one per panel, row by row
  PlotAxis x;               // shared by all panels
  PlotAxis y;
  double dodge = 0;  // between the lines' marks at one x, so that their bars stay apart
};

PlotSize lineDefaultSize(int panels);
LineLayout lineLayout(const LineData& data, PlotSize size, const TextMeasure& measure);
// Where a value of a group sits in a frame, its group shifted sideways by the dodge.
Point linePoint(const LineLayout& layout, const LineData& data, const Box& frame, std::size_t group,
                double x, double y);
// The values the frame shows: the y axis reaches a little beyond its ends.
ValueRange shownRange(ValueRange axis);
// The selection, the runs per point, what the bars or bands are, the single runs; the points
// left out, and values beyond a --range, which are cut at the frame's edge.
std::string lineCaption(const LineData& data);

void drawLinePlot(Canvas& canvas, const LineData& data, const TextMeasure& measure);
PlotFigure lineFigure(LineData data, const TextMeasure& measure);

}  // namespace quillmere
