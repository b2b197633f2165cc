// Line plot: layout and drawing.
#include "charts/plots/LinePlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <span>

#include "charts/canvas/PanelCanvas.h"

namespace quillmere {

namespace {

// Turns line data into a laid out and drawn figure. The layout step builds one pair of axes from
// the values of all panels, sizes a frame in each panel's cell and fixes the sideways dodge
// between groups; the drawing step then places runs, intervals and centres through linePoint with
// that layout. The layout is computed anew from the size at hand rather than kept, so the frames
// that the figure reports and those it draws agree for equal sizes. A group's colour index also
// decides its sideways position, which keeps both the same from panel to panel.
constexpr double kRowHeightCm = 6;
constexpr double kMarkRadius = 1.6 * kPixelsPerPoint;
constexpr double kRunRadius = 1.0 * kPixelsPerPoint;
constexpr double kRunOpacity = 0.4;
constexpr double kBandOpacity = 0.2;
constexpr double kCapHalfWidth = 1.5 * kPixelsPerPoint;
// Upper limit for the dodge, so that widely spaced x values do not pull the groups of one x far
// apart.
constexpr double kMaxDodge = 3 * kPixelsPerPoint;
// The x axis reaches this part of the values' span beyond the first and the last value.
constexpr double kXPadding = 0.06;
constexpr double kYPadding = 0.04;

// Takes the same index, count and order flag as the legend in pageText, so that a line and its
// legend entry get the same colour. Without a colour parameter the index is ignored.
Rgb groupColour(const LineData& data, const LineGroup& group) {
  if (data.colourName.empty()) return kInk;
  return categoryColour(group.colour, data.colourValues.size(), data.colourOrdered);
}

// At least 1, so that data without colour values counts as a single group, which sits undodged on
// its x.
std::size_t groupCount(const LineData& data) {
  return std::max<std::size_t>(data.colourValues.size(), 1);
}

// Called for the layout and again for the drawing. Both must get the same text, since the layout
// reserves the room that drawPage later fills. Without colour values the legend has no entries.
PageText pageText(const LineData& data) {
  Legend legend{data.colourName, {}};
  for (std::size_t i = 0; i < data.colourValues.size(); ++i) {
    legend.entries.push_back({data.colourValues[i],
                              categoryColour(i, data.colourValues.size(), data.colourOrdered),
                              LegendMark::Line});
  }
  return {data.quantity + " against " + data.xTitle, lineCaption(data), legend, data.xTitle,
          data.yTitle};
}

// Goes through the values of every panel, which is what makes ranges built on it fit axes shared
// by all panels.
template <typename Take>
void forEachValue(const LineData& data, Take take) {
  for (const LinePanel& panel : data.panels) {
    for (const LineGroup& group : panel.groups) {
      for (const LineValue& value : group.values) take(value);
    }
  }
}

// The ends start at opposite infinities, so low stays above high when there is no value, and 0 to
// 1 is returned.
ValueRange xRange(const LineData& data) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  forEachValue(data, [&](const LineValue& v) {
    low = std::min(low, v.x);
    high = std::max(high, v.x);
  });
  if (low > high) return {0, 1};
  // Values from 0 to 10 give a pad of 0.6 and a range of -0.6 to 10.6. A single x needs a width of
  // its own: 5 gets the minimum pad of 1 and becomes 4 to 6, while 200 gets a tenth of itself and
  // becomes 180 to 220.
  const double pad = high > low ? (high - low) * kXPadding : std::max(std::abs(low) * 0.1, 1.0);
  return {low - pad, high + pad};
}

ValueRange yRange(const LineData& data) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  forEachValue(data, [&](const LineValue& v) {
    // The centre is compared as well as the bounds, so the range holds it even if it lies outside
    // its interval.
    low = std::min({low, v.low, v.centre});
    high = std::max({high, v.high, v.centre});
    // Single runs usually spread wider than the interval of their mean, so they have to widen the
    // range too.
    for (const double run : v.values) {
      low = std::min(low, run);
      high = std::max(high, run);
    }
  });
  if (low > high) return {0, 1};
  return {low, high};
}

// The least distance between two x values, in pixels of a frame this wide.
double closestValues(const LineData& data, const PlotAxis& x, double width) {
  // The set sorts the x values and drops duplicates. Without that, two groups sharing an x would
  // give a distance of 0 and no dodge at all.
  std::set<double> xs;
  forEachValue(data, [&](const LineValue& v) { xs.insert(v.x); });
  double closest = width;
  // The first test guards std::next against an empty set. With fewer than two distinct values the
  // loop does nothing and the full width is returned.
  for (auto i = xs.begin(); i != xs.end() && std::next(i) != xs.end(); ++i) {
    closest = std::min(closest, (x.fraction(*std::next(i)) - x.fraction(*i)) * width);
  }
  return closest;
}

double tickLabelHeight(const TextMeasure& measure) {
  return measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
}

// Insets the cell by what the axes draw outside the frame: y labels and ticks on the left, x
// labels and ticks below. Labels are centred on their ticks, so half a label's height is kept
// above for the topmost y label and half a label's width on the right for the last x label.
Box frameIn(const Box& cell, const PlotAxis& y, const PlotAxis& x, bool titled,
            const TextMeasure& measure) {
  return {cell.x1 + widestLabel(y.labels, measure) + kTickLength + kGap / 2,
          cell.y1 + (titled ? panelTitleHeight(measure) : 0) + tickLabelHeight(measure) / 2,
          cell.x2 - widestLabel(x.labels, measure) / 2 - kGap,
          cell.y2 - kTickLength - kGap / 2 - tickLabelHeight(measure)};
}

// One titled panel is enough to reserve title room in all of them, since every frame gets the same
// insets.
bool titled(const LineData& data) {
  return std::any_of(data.panels.begin(), data.panels.end(),
                     [](const LinePanel& p) { return !p.title.empty(); });
}

// Reaching a little beyond its ends, so that marks at 0 or 1 sit clear of the frame.
PlotAxis yAxis(const LineData& data, double length, const TextMeasure& measure) {
  PlotAxis axis = data.range
                      ? numericAxis(*data.range, true, length, AxisDirection::Upwards, measure)
                      : numericAxis(yRange(data), false, length, AxisDirection::Upwards, measure);
  // Widened after the ticks are chosen, so the ticks keep their values: an axis of 0 to 1 comes to
  // show -0.04 to 1.04 without a tick at either new end.
  const ValueRange shown = shownRange({axis.low, axis.high});
  axis.low = shown.low;
  axis.high = shown.high;
  return axis;
}

// Both comparisons are strict, so a left out x that equals one of the two neighbours does not
// break the line.
bool leftOutBetween(const LineGroup& group, double from, double to) {
  const auto between = [&](double x) { return x > from && x < to; };
  return std::ranges::any_of(group.withoutRuns, between) ||
         std::ranges::any_of(group.withoutValue, between);
}

// The stretches of a line between the points left out.
std::vector<std::span<const LineValue>> stretches(const LineGroup& group) {
  std::vector<std::span<const LineValue>> parts;
  const std::span<const LineValue> values(group.values);
  std::size_t start = 0;
  // Runs one step past the last value to close the final stretch. With x values 1, 2, 4, 5 and 3
  // left out, i = 2 closes {1, 2} and i = 4 closes {4, 5}. An empty group gives no stretch. The
  // spans point into group.values and must not outlive it.
  for (std::size_t i = 1; i <= values.size(); ++i) {
    if (i == values.size() || leftOutBetween(group, values[i - 1].x, values[i].x)) {
      parts.push_back(values.subspan(start, i - start));
      start = i;
    }
  }
  return parts;
}

// "1 point without runs is left out", "2 points ... are left out".
std::string leftOut(std::size_t points, const std::string& without) {
  return points == 1 ? "1 point " + without + " is left out"
                     : std::to_string(points) + " points " + without + " are left out";
}

// Compares with the padded range that the frame shows, not with the given ends: for a range of 0
// to 1, a value of 1.03 is still visible and 1.05 is beyond. An automatic range is built from all
// values, so nothing can lie outside it.
bool beyondRange(const LineData& data) {
  if (!data.range) return false;
  const ValueRange shown = shownRange(*data.range);
  const auto beyond = [&](double v) { return v < shown.low || v > shown.high; };
  bool any = false;
  forEachValue(data, [&](const LineValue& v) {
    any = any || beyond(v.low) || beyond(v.centre) || beyond(v.high) ||
          std::ranges::any_of(v.values, beyond);
  });
  return any;
}

// Draws each value's runs as a row of dots centred on the group's dodged x. A lone group has a
// dodge of 0, so the spread falls back on the dot's diameter; otherwise its runs would all share
// one x.
void drawRuns(Canvas& canvas, const LineLayout& layout, const LineData& data, const Box& frame,
              std::size_t g, const LineGroup& group) {
  const Rgb colour = groupColour(data, group);
  for (const LineValue& value : group.values) {
    // Spread side by side within the dodge, so that equal values do not hide each other.
    const double spread = std::max(layout.dodge, 2 * kRunRadius) * 0.8;
    const double n = static_cast<double>(value.values.size());
    for (std::size_t k = 0; k < value.values.size(); ++k) {
      Point at = linePoint(layout, data, frame, g, value.x, value.values[k]);
      // Puts run k in the middle of the k-th of n equal slots. Four runs land at -0.375, -0.125,
      // 0.125 and 0.375 of the spread, and a single run stays at the centre.
      at.x += ((static_cast<double>(k) + 0.5) / n - 0.5) * spread;
      canvas.fillCircle(at, kRunRadius, colour, kRunOpacity);
    }
  }
}

void drawIntervals(Canvas& canvas, const LineLayout& layout, const LineData& data, const Box& frame,
                   std::size_t g, const LineGroup& group) {
  const Rgb colour = groupColour(data, group);
  if (data.intervals == IntervalShow::Band) {
    // One polygon per stretch, so the band has the same gaps as the line drawn over it.
    for (const std::span<const LineValue> stretch : stretches(group)) {
      std::vector<Point> area;
      for (const LineValue& v : stretch) {
        area.push_back(linePoint(layout, data, frame, g, v.x, v.high));
      }
      // The upper bounds were added from left to right, so the lower ones follow from right to
      // left. In the same direction the outline would cross itself.
      for (auto v = stretch.rbegin(); v != stretch.rend(); ++v) {
        area.push_back(linePoint(layout, data, frame, g, v->x, v->low));
      }
      canvas.fillPolygon(area, colour, kBandOpacity);
    }
    return;
  }
  for (const LineValue& v : group.values) {
    // Equal bounds mean there is no interval, and caps alone would look like a very narrow one.
    if (v.high <= v.low) continue;
    const Point low = linePoint(layout, data, frame, g, v.x, v.low);
    const Point high = linePoint(layout, data, frame, g, v.x, v.high);
    drawLine(canvas, low, high, colour, kAxisWidth * 1.5);
    for (const Point& end : {low, high}) {
      drawLine(canvas, {end.x - kCapHalfWidth, end.y}, {end.x + kCapHalfWidth, end.y}, colour,
               kAxisWidth * 1.5);
    }
  }
}

// Lines come first so that the marks lie on top. Marks are drawn for every value, not per stretch,
// so a point with gaps on both sides still shows although its line has no length.
void drawCentres(Canvas& canvas, const LineLayout& layout, const LineData& data, const Box& frame,
                 std::size_t g, const LineGroup& group) {
  const Rgb colour = groupColour(data, group);
  for (const std::span<const LineValue> stretch : stretches(group)) {
    std::vector<Point> line;
    for (const LineValue& v : stretch) {
      line.push_back(linePoint(layout, data, frame, g, v.x, v.centre));
    }
    canvas.polyline(line, colour, kMeanLineWidth);
  }
  for (const LineValue& v : group.values) {
    canvas.fillCircle(linePoint(layout, data, frame, g, v.x, v.centre), kMarkRadius, colour, 1);
  }
}

void drawAxes(Canvas& canvas, const LineLayout& layout, const Box& frame,
              const TextMeasure& measure) {
  canvas.polyline({{frame.x1, frame.y1}, {frame.x1, frame.y2}, {frame.x2, frame.y2}}, kInk,
                  kAxisWidth);
  for (std::size_t i = 0; i < layout.y.ticks.size(); ++i) {
    // Pixel y grows downwards, so the fraction is taken off the frame's bottom edge.
    const double y = frame.y2 - layout.y.fraction(layout.y.ticks[i]) * (frame.y2 - frame.y1);
    drawLine(canvas, {frame.x1 - kTickLength, y}, {frame.x1, y}, kInk, kAxisWidth);
    canvas.text({frame.x1 - kTickLength - kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                layout.y.labels[i], {kTickLabelSize, TextAnchor::End});
  }
  const double baseline = frame.y2 + kTickLength + kGap / 2 + measure.ascent(kTickLabelSize);
  for (std::size_t i = 0; i < layout.x.ticks.size(); ++i) {
    const double x = frame.x1 + layout.x.fraction(layout.x.ticks[i]) * (frame.x2 - frame.x1);
    drawLine(canvas, {x, frame.y2}, {x, frame.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, baseline}, layout.x.labels[i], {kTickLabelSize, TextAnchor::Middle});
  }
}

}  // namespace

PlotSize lineDefaultSize(int panels) {
  const int columns = panelColumns(panels);
  // Rounds up: 5 panels in 2 columns give (5 + 1) / 2 = 3 rows. The outer max keeps one row when
  // there are no panels.
  const int rows = std::max((panels + columns - 1) / columns, 1);
  const double width = (columns == 1 ? kColumnWidthCm : kPageWidthCm) * kPixelsPerCm;
  // Rows add 6 cm each up to a height of 22 cm: three rows take 18 cm, and four share 22 cm
  // instead of taking 24.
  const double height = std::min(rows * kRowHeightCm, 22.0) * kPixelsPerCm;
  return {static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

namespace {

LineLayout lineLayoutIn(const LineData& data, PageLayout page, const TextMeasure& measure) {
  LineLayout layout;
  layout.page = std::move(page);
  const std::vector<Box> cells = panelCells(layout.page.body, static_cast<int>(data.panels.size()));
  // The first cell stands for all of them: axes and insets are worked out here and then applied to
  // every cell. At least one cell is required.
  const Box& cell = cells.front();
  const bool withTitles = titled(data);
  // Labels first as if they took no room, then once more in the frame that leaves them.
  layout.y = yAxis(data, cell.y2 - cell.y1, measure);
  layout.x = numericAxis(xRange(data), true, cell.x2 - cell.x1, AxisDirection::Across, measure);
  const Box first = frameIn(cell, layout.y, layout.x, withTitles, measure);
  layout.y = yAxis(data, first.y2 - first.y1, measure);
  layout.x = numericAxis(xRange(data), true, first.x2 - first.x1, AxisDirection::Across, measure);
  // Each frame gets the first frame's insets, so that panels of equal cells have equal frames and
  // the shared axes fit each of them.
  for (const Box& c : cells) {
    layout.frames.push_back({c.x1 + (first.x1 - cell.x1), c.y1 + (first.y1 - cell.y1),
                             c.x2 - (cell.x2 - first.x2), c.y2 - (cell.y2 - first.y2)});
  }
  const double groups = static_cast<double>(groupCount(data));
  // Dividing by groups + 1 leaves a gap between neighbouring x values: the groups of one x span
  // groups - 1 dodges, so two dodges remain free. Three groups with x values 8 pixels apart get at
  // most 2 pixels each. This needs the final x axis and so comes after the second pass.
  layout.dodge =
      groups < 2
          ? 0
          : std::min(kMaxDodge, closestValues(data, layout.x, first.x2 - first.x1) / (groups + 1));
  return layout;
}

}  // namespace

LineLayout lineLayout(const LineData& data, PlotSize size, const TextMeasure& measure) {
  return layoutWithAxisTitles(
      pageText(data), size, measure,
      [&](PageLayout page) { return lineLayoutIn(data, std::move(page), measure); },
      [](const LineLayout& layout) { return around(layout.frames); });
}

// The shift is centred on the true x: three groups sit at -1, 0 and 1 dodge, two at -0.5 and 0.5.
// Nothing is clamped, so a value beyond the axis maps to a point outside the frame.
Point linePoint(const LineLayout& layout, const LineData& data, const Box& frame, std::size_t group,
                double x, double y) {
  const double shift =
      (static_cast<double>(group) - (static_cast<double>(groupCount(data)) - 1) / 2) * layout.dodge;
  return {frame.x1 + layout.x.fraction(x) * (frame.x2 - frame.x1) + shift,
          frame.y2 - layout.y.fraction(y) * (frame.y2 - frame.y1)};
}

// Shared by the axis and by the caption's check for cut values, so that the note appears for
// exactly what the frame does not show.
ValueRange shownRange(ValueRange axis) {
  const double pad = (axis.high - axis.low) * kYPadding;
  return {axis.low - pad, axis.high + pad};
}

std::string lineCaption(const LineData& data) {
  int fewest = std::numeric_limits<int>::max();
  int most = 0;
  forEachValue(data, [&](const LineValue& v) {
    fewest = std::min(fewest, v.runs);
    most = std::max(most, v.runs);
  });
  std::string caption = data.selection.empty() ? "" : data.selection + "; ";
  caption += "points: " + data.centreName + " (n = " +
             (fewest == most ? std::to_string(most)
                             : std::to_string(fewest) + " to " + std::to_string(most)) +
             ")";
  caption += std::string(data.intervals == IntervalShow::Bars ? "; bars: " : "; bands: ") +
             data.intervalName;
  if (data.runs) caption += "; faint dots: single runs";
  // Counts points, not x values: the same x left out in two groups adds 2.
  std::size_t withoutRuns = 0;
  std::size_t withoutValue = 0;
  for (const LinePanel& panel : data.panels) {
    for (const LineGroup& group : panel.groups) {
      withoutRuns += group.withoutRuns.size();
      withoutValue += group.withoutValue.size();
    }
  }
  if (withoutRuns > 0) caption += "; " + leftOut(withoutRuns, "without runs");
  if (withoutValue > 0) caption += "; " + leftOut(withoutValue, "without a run with a value");
  if (beyondRange(data)) caption += "; values beyond the range are cut at the panel's edge";
  return caption;
}

void drawLinePlot(Canvas& canvas, const LineData& data, const TextMeasure& measure) {
  const LineLayout layout = lineLayout(data, {canvas.Width(), canvas.Height()}, measure);
  for (std::size_t p = 0; p < data.panels.size(); ++p) {
    const Box& frame = layout.frames[p];
    const LinePanel& panel = data.panels[p];
    // Marks go through the panel's canvas, which cuts them at the frame. Axes and titles lie
    // outside the frame and so use the page's canvas.
    PanelCanvas marks(canvas, frame);
    // The runs of all groups come before any interval or line, so that one group's dots do not
    // cover another's line.
    for (const LineGroup& group : panel.groups) {
      if (data.runs) drawRuns(marks, layout, data, frame, group.colour, group);
    }
    for (const LineGroup& group : panel.groups) {
      drawIntervals(marks, layout, data, frame, group.colour, group);
      drawCentres(marks, layout, data, frame, group.colour, group);
    }
    drawAxes(canvas, layout, frame, measure);
    if (!panel.title.empty()) {
      // Undoes the top inset of frameIn to get back to the cell's upper edge. The two have to
      // change together, or titles leave the room kept for them.
      const double top = frame.y1 - measure.ascent(kTickLabelSize) / 2 -
                         measure.descent(kTickLabelSize) / 2 - panelTitleHeight(measure);
      drawPanelTitle(canvas, {frame.x1, top, frame.x2, frame.y1}, panel.title, measure);
    }
  }
  drawPage(canvas, pageText(data), layout.page, around(layout.frames), measure);
}

PlotFigure lineFigure(LineData data, const TextMeasure& measure) {
  // Reads the panel count before the data is moved away on the next line.
  const PlotSize size = lineDefaultSize(static_cast<int>(data.panels.size()));
  auto shared = std::make_shared<const LineData>(std::move(data));
  // Both callbacks share ownership of the data, so the figure does not depend on the caller's
  // copy. The text measure is held by reference and must outlive the figure.
  return {"line", size,
          [shared, &measure](Canvas& canvas) { drawLinePlot(canvas, *shared, measure); },
          [shared, &measure](PlotSize at) { return lineLayout(*shared, at, measure).frames; }};
}

}  // namespace quillmere
