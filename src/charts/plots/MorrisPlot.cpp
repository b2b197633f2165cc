// Morris plot: layout, the search for a place for each name, drawing.
#include "charts/plots/MorrisPlot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "charts/canvas/Clipping.h"
#include "charts/plots/PlotText.h"

namespace quillmere {

namespace {

// Draws parameters as dots, mu* across and sigma up, and searches a readable place for each name.
// The layout settles axes and frame first, because the dots' pixel positions depend on them, then
// gathers touching dots into groups and gives each group one block of text. Blocks are placed one
// after another, each avoiding the dots, the intervals and the blocks before it, and a block that
// finds no place marks the layout as crowded. Drawing repeats the layout for the canvas size and
// paints the noise floor, marks, names and axes in that order.
constexpr double kHeightCm = 8;
constexpr double kDotRadius = 1.6 * kPixelsPerPoint;
// Okabe and Ito's blue, as the total indices' bars.
constexpr Rgb kDotColour{0, 114, 178};
// Grey for the noise floor: a reference, not a result.
constexpr Rgb kNoiseFloorColour{150, 150, 150};
// A name keeps this much room from other names, so that two never read as one.
constexpr double kNameGap = kGap / 2;
// How many steps of a line's height a name may move away from its dot.
constexpr int kMostSteps = 12;

// A mark with a missing or infinite coordinate has no place in the plot. Axis extents, grouping,
// obstacles and drawing all ask here, so such a mark is left out of each of them alike.
bool shown(const MorrisMark& mark) {
  return std::isfinite(mark.muStar) && std::isfinite(mark.sigma);
}

// Both ends must be finite. With just one of them the dot is drawn without a bar.
bool hasInterval(const MorrisMark& mark) {
  return std::isfinite(mark.muStarLow) && std::isfinite(mark.muStarHigh);
}

PageText pageText(const SensitivityData& data) {
  Legend legend{"", {{"parameter", kDotColour, LegendMark::Dot}}};
  // The same test decides in drawMorris whether the line is drawn, so the legend never names a
  // line that is absent.
  if (std::isfinite(data.noiseFloor)) {
    legend.entries.push_back({"noise floor of mu*", kNoiseFloorColour, LegendMark::Line});
  }
  return {"Elementary effects of " + data.metric, data.caption, legend,
          "mu* (mean of |elementary effects|)", "sigma (SD of elementary effects)"};
}

// From 0 to round ticks beyond the largest value.
PlotAxis axisTo(double most, double length, AxisDirection direction, const TextMeasure& measure) {
  // When nothing is above 0 the axis runs towards 1 instead, since a range of 0 to 0 would have no
  // width.
  return numericAxis({0, most > 0 ? most : 1}, false, length, direction, measure);
}

// Largest value an axis has to reach. Along x it starts from the noise floor, so that the floor's
// line falls inside the frame even when every parameter lies below it.
double mostOf(const SensitivityData& data, bool alongX) {
  double most = alongX && std::isfinite(data.noiseFloor) ? data.noiseFloor : 0;
  for (const MorrisMark& mark : data.marks) {
    if (!shown(mark)) continue;
    most = std::max(most, alongX ? mark.muStar : mark.sigma);
    // Intervals lie along x, so their upper ends stretch that axis and leave the sigma axis alone.
    if (alongX && hasInterval(mark)) most = std::max(most, mark.muStarHigh);
  }
  return most;
}

double tickLabelHeight(const TextMeasure& measure) {
  return measure.ascent(kTickLabelSize) + measure.descent(kTickLabelSize);
}

// Maps data values to pixels, with y counted up from the frame's bottom edge. Callers that need
// one coordinate pass 0 for the other and ignore it.
Point dotOf(const MorrisLayout& layout, double muStar, double sigma) {
  const Box& f = layout.frame;
  return {f.x1 + layout.x.fraction(muStar) * (f.x2 - f.x1),
          f.y2 - layout.y.fraction(sigma) * (f.y2 - f.y1)};
}

Box dotBox(Point dot) {
  return {dot.x - kDotRadius, dot.y - kDotRadius, dot.x + kDotRadius, dot.y + kDotRadius};
}

// True if the boxes overlap or come closer than the gap in both directions. For boxes level with
// each other, one ending at x = 10 and the other starting at 12 meet with a gap of 3 but not with
// 1. The comparisons are strict, so with a gap of 0 boxes that share just an edge do not meet.
bool meet(const Box& a, const Box& b, double gap) {
  return a.x1 < b.x2 + gap && b.x1 < a.x2 + gap && a.y1 < b.y2 + gap && b.y1 < a.y2 + gap;
}

// Indices of the shown marks, those whose dots touch gathered into one group.
std::vector<std::vector<std::size_t>> groupsOf(const SensitivityData& data,
                                               const std::vector<Point>& dots) {
  // A disjoint-set forest: each entry holds its parent's index, and an entry that points to itself
  // is a root. Every mark starts as its own root.
  std::vector<std::size_t> group(data.marks.size());
  std::iota(group.begin(), group.end(), 0);
  const auto root = [&](std::size_t i) {
    while (group[i] != i) i = group[i];
    return i;
  };
  for (std::size_t i = 0; i < data.marks.size(); ++i) {
    for (std::size_t k = 0; k < i; ++k) {
      if (shown(data.marks[i]) && shown(data.marks[k]) &&
          std::hypot(dots[i].x - dots[k].x, dots[i].y - dots[k].y) < 2 * kDotRadius) {
        // Joins whole groups by linking root to root, so touching works through a chain: if A
        // touches B and B touches C, all three share a name block even when A and C are apart. If
        // both already have the same root, this assigns the root to itself and changes nothing.
        group[root(i)] = root(k);
      }
    }
  }
  std::vector<std::vector<std::size_t>> groups;
  // Marks are visited in data order, so the indices within a group ascend and its front is the
  // earliest mark. placeNames relies on the front for the group's rank and position.
  for (std::size_t i = 0; i < data.marks.size(); ++i) {
    if (!shown(data.marks[i])) continue;
    const auto same = std::ranges::find_if(
        groups, [&](const std::vector<std::size_t>& g) { return root(g.front()) == root(i); });
    if (same == groups.end()) {
      groups.push_back({i});
    } else {
      same->push_back(i);
    }
  }
  return groups;
}

// The places tried for a block of this size around a dot, nearest first: right, left,
// above and below (centred, or starting or ending at the dot, for a dot at the frame's
// edge), then the corners; a line's height further away at every step.
constexpr std::size_t kPlacesPerStep = 12;

// Lists candidates in order of preference, because placeNames takes the first clear one. Steps 0
// to 12 with 12 places each make 156 boxes, and a place's index divided by kPlacesPerStep is its
// step.
std::vector<Box> placesAround(Point dot, double width, double height, const TextMeasure& measure) {
  std::vector<Box> places;
  for (int step = 0; step <= kMostSteps; ++step) {
    const double r = kDotRadius + kGap / 2 + step * lineSpacing(measure, kTickLabelSize);
    // The corner places shift by r along the diagonal, which is r times the root of one half in x
    // and in y: for r = 10 about 7.07 each way. Shifting by r in both would put them farther off
    // than the places beside the dot.
    const double d = r * std::sqrt(0.5);
    const double start = dot.x, end = dot.x - width;
    // Each point is the upper left corner of a block, so places left of or above the dot also
    // subtract the block's width or height. A new place needs kPlacesPerStep raised with it; a
    // larger constant without one would fill the array up with default points.
    const Point corners[kPlacesPerStep] = {{dot.x + r, dot.y - height / 2},
                                           {dot.x - r - width, dot.y - height / 2},
                                           {dot.x - width / 2, dot.y - r - height},
                                           {dot.x - width / 2, dot.y + r},
                                           {start, dot.y - r - height},
                                           {start, dot.y + r},
                                           {end, dot.y - r - height},
                                           {end, dot.y + r},
                                           {dot.x + d, dot.y - d - height},
                                           {dot.x + d, dot.y + d},
                                           {dot.x - d - width, dot.y - d - height},
                                           {dot.x - d - width, dot.y + d}};
    for (const Point& at : corners) places.push_back({at.x, at.y, at.x + width, at.y + height});
  }
  return places;
}

// The leader runs from the dot's edge to the nearest point of the block.
std::pair<Point, Point> leaderOf(const MarkName& name) {
  const Point end = clampedInto(name.box, name.dot);
  const double length = std::hypot(end.x - name.dot.x, end.y - name.dot.y);
  // Share of the way from the dot's centre at which its edge is reached: a radius of 2 on a length
  // of 8 gives 0.25. If the dot lies inside the block the length is 0, and the test avoids
  // dividing by it.
  const double f = length > 0 ? kDotRadius / length : 0;
  return {{name.dot.x + (end.x - name.dot.x) * f, name.dot.y + (end.y - name.dot.y) * f}, end};
}

bool crosses(const std::pair<Point, Point>& leader, const Box& box) {
  // Clipping works on copies, so the leader itself stays as it was.
  Point a = leader.first, b = leader.second;
  return clipSegment(box, a, b);
}

// Clear of the frame's edges, of every dot and interval, of the names placed and of their
// leaders, and its own leader crossing none of them.
bool clear(const MarkName& name, const MorrisLayout& layout, const std::vector<Box>& obstacles) {
  const Box& f = layout.frame;
  if (name.box.x1 < f.x1 || name.box.y1 < f.y1 || name.box.x2 > f.x2 || name.box.y2 > f.y2) {
    return false;
  }
  // No extra gap is asked for here, since the candidates already keep their distance from their
  // own dot, which is among the obstacles.
  if (std::ranges::any_of(obstacles, [&](const Box& o) { return meet(name.box, o, 0); })) {
    return false;
  }
  // Compares with the names placed so far, which stay where they are. Leaders are tested both
  // ways, because a new block can cover an older leader just as a new leader can run through an
  // older block.
  for (const MarkName& other : layout.names) {
    if (meet(name.box, other.box, kNameGap)) return false;
    if (other.leader && crosses(leaderOf(other), name.box)) return false;
    if (name.leader && crosses(leaderOf(name), other.box)) return false;
  }
  return true;
}

// Boxes that no name may cover: one per dot and one per interval. The interval's box is as tall as
// the end caps in drawMarks, so a change to the caps belongs here too.
std::vector<Box> obstaclesOf(const SensitivityData& data, const MorrisLayout& layout) {
  std::vector<Box> obstacles;
  for (const MorrisMark& mark : data.marks) {
    if (!shown(mark)) continue;
    const Point dot = dotOf(layout, mark.muStar, mark.sigma);
    obstacles.push_back(dotBox(dot));
    if (hasInterval(mark)) {
      obstacles.push_back({dotOf(layout, mark.muStarLow, 0).x, dot.y - kTickLength,
                           dotOf(layout, mark.muStarHigh, 0).x, dot.y + kTickLength});
    }
  }
  return obstacles;
}

// The group's names, listed and wrapped to a third of the frame, but never cut.
std::vector<std::string> groupLines(const SensitivityData& data,
                                    const std::vector<std::size_t>& group, double frameWidth,
                                    const TextMeasure& measure) {
  std::string text;
  double widest = 0;
  for (const std::size_t i : group) {
    text += (text.empty() ? "" : ", ") + data.marks[i].parameter;
    // Measured with its comma, so that a name still fits on a line when another follows it.
    widest = std::max(widest, measure.width(data.marks[i].parameter + ",", kTickLabelSize));
  }
  // The wrapping width is a third of the frame or the widest name, whichever is larger: in a frame
  // of 300 that is 100, but 130 if a name needs 130. As each name then fits on a line, one line
  // per name is limit enough.
  return wrapped(measure, text, kTickLabelSize, std::max(widest, frameWidth / 3),
                 static_cast<int>(group.size()));
}

// A greedy search: each group takes its first clear place and no earlier choice is undone, so the
// order of the groups affects the result. It needs the final frame and axes.
void placeNames(const SensitivityData& data, MorrisLayout& layout, const TextMeasure& measure) {
  std::vector<Point> dots;
  // Includes marks that are not shown, so that dots and data.marks share the same indices.
  for (const MorrisMark& mark : data.marks) dots.push_back(dotOf(layout, mark.muStar, mark.sigma));
  std::vector<std::vector<std::size_t>> groups = groupsOf(data, dots);
  // The most influential parameters take the nearest places.
  std::ranges::stable_sort(groups, [&](const auto& a, const auto& b) {
    // Groups hold shown marks, so the values compared are finite and the order is well defined.
    // Each group counts with its front mark, and ties keep the data's order.
    return data.marks[a.front()].muStar > data.marks[b.front()].muStar;
  });
  const std::vector<Box> obstacles = obstaclesOf(data, layout);
  const double spacing = lineSpacing(measure, kTickLabelSize);
  for (const std::vector<std::size_t>& group : groups) {
    MarkName name{groupLines(data, group, layout.frame.x2 - layout.frame.x1, measure),
                  dots[group.front()],
                  {}};
    double width = 0;
    for (const std::string& line : name.lines) {
      width = std::max(width, measure.width(line, kTickLabelSize));
    }
    // The first line takes a label's full height and each further one a line spacing, so three
    // lines need the height plus two spacings. There must be at least one line, because the
    // subtraction is unsigned.
    const double height =
        tickLabelHeight(measure) + static_cast<double>(name.lines.size() - 1) * spacing;
    const std::vector<Box> places = placesAround(name.dot, width, height, measure);
    bool placed = false;
    for (std::size_t p = 0; p < places.size() && !placed; ++p) {
      name.box = places[p];
      // Set before the call to clear, which tests the leader as well as the box.
      name.leader = p >= kPlacesPerStep;  // beyond the places next to the dot
      placed = clear(name, layout, obstacles);
    }
    // The name is still drawn, to the right of its dot, even if it overlaps something there. The
    // flag lets morrisFigure report it, and the remaining groups are placed as usual.
    if (!placed) {
      name.box = places.front();
      name.leader = false;
      layout.crowded = true;
    }
    layout.names.push_back(std::move(name));
  }
}

MorrisLayout morrisLayoutIn(const SensitivityData& data, PageLayout page,
                            const TextMeasure& measure) {
  MorrisLayout layout;
  layout.page = std::move(page);
  const Box& body = layout.page.body;
  // Labels first as if they took no room, then once more in the frame that leaves them.
  layout.y = axisTo(mostOf(data, false), body.y2 - body.y1, AxisDirection::Upwards, measure);
  layout.x = axisTo(mostOf(data, true), body.x2 - body.x1, AxisDirection::Across, measure);
  // Reads the labels held by the layout at the time of the call, so it gives a different frame
  // once the axes have been rebuilt.
  const auto frameFor = [&] {
    return Box{body.x1 + widestLabel(layout.y.labels, measure) + kTickLength + kGap / 2,
               body.y1 + tickLabelHeight(measure) / 2,
               body.x2 - widestLabel(layout.x.labels, measure) / 2,
               body.y2 - kTickLength - kGap / 2 - tickLabelHeight(measure)};
  };
  layout.frame = frameFor();
  layout.y = axisTo(mostOf(data, false), layout.frame.y2 - layout.frame.y1, AxisDirection::Upwards,
                    measure);
  layout.x =
      axisTo(mostOf(data, true), layout.frame.x2 - layout.frame.x1, AxisDirection::Across, measure);
  // The second pass may have chosen labels of another width, so the frame is fitted to the labels
  // that will be drawn.
  layout.frame = frameFor();
  // Comes last because each dot's position depends on the final frame and axes.
  placeNames(data, layout, measure);
  return layout;
}

void drawAxes(Canvas& canvas, const MorrisLayout& layout, const TextMeasure& measure) {
  const Box& f = layout.frame;
  canvas.polyline({{f.x1, f.y1}, {f.x1, f.y2}, {f.x2, f.y2}}, kInk, kAxisWidth);
  for (std::size_t i = 0; i < layout.y.ticks.size(); ++i) {
    const double y = dotOf(layout, 0, layout.y.ticks[i]).y;
    drawLine(canvas, {f.x1 - kTickLength, y}, {f.x1, y}, kInk, kAxisWidth);
    canvas.text({f.x1 - kTickLength - kGap / 2, centredBaseline(y, kTickLabelSize, measure)},
                layout.y.labels[i], {kTickLabelSize, TextAnchor::End});
  }
  const double baseline = f.y2 + kTickLength + kGap / 2 + measure.ascent(kTickLabelSize);
  for (std::size_t i = 0; i < layout.x.ticks.size(); ++i) {
    const double x = dotOf(layout, layout.x.ticks[i], 0).x;
    drawLine(canvas, {x, f.y2}, {x, f.y2 + kTickLength}, kInk, kAxisWidth);
    canvas.text({x, baseline}, layout.x.labels[i], {kTickLabelSize, TextAnchor::Middle});
  }
}

void drawMarks(Canvas& canvas, const SensitivityData& data, const MorrisLayout& layout) {
  for (const MorrisMark& mark : data.marks) {
    if (!shown(mark)) continue;
    const Point dot = dotOf(layout, mark.muStar, mark.sigma);
    // The bar is drawn before the dot, so that the dot covers the line at its centre.
    if (hasInterval(mark)) {
      const double low = dotOf(layout, mark.muStarLow, 0).x;
      const double high = dotOf(layout, mark.muStarHigh, 0).x;
      drawLine(canvas, {low, dot.y}, {high, dot.y}, kInk, kAxisWidth);
      for (const double end : {low, high}) {
        drawLine(canvas, {end, dot.y - kTickLength}, {end, dot.y + kTickLength}, kInk, kAxisWidth);
      }
    }
    canvas.fillCircle(dot, kDotRadius, kDotColour, 1);
  }
}

// Places lines as placeNames measured them: the first baseline one ascent below the block's top,
// then one line spacing each. Another spacing here would push text out of the box that was checked
// for overlaps.
void drawNames(Canvas& canvas, const MorrisLayout& layout, const TextMeasure& measure) {
  for (const MarkName& name : layout.names) {
    if (name.leader) {
      const auto [from, to] = leaderOf(name);
      drawLine(canvas, from, to, kInk, kAxisWidth / 2);
    }
    double baseline = name.box.y1 + measure.ascent(kTickLabelSize);
    for (const std::string& line : name.lines) {
      canvas.text({name.box.x1, baseline}, line, {kTickLabelSize});
      baseline += lineSpacing(measure, kTickLabelSize);
    }
  }
}

}  // namespace

PlotSize morrisDefaultSize() {
  return {static_cast<int>(std::lround(kColumnWidthCm * kPixelsPerCm)),
          static_cast<int>(std::lround(kHeightCm * kPixelsPerCm))};
}

MorrisLayout morrisLayout(const SensitivityData& data, PlotSize size, const TextMeasure& measure) {
  return layoutWithAxisTitles(
      pageText(data), size, measure,
      [&](PageLayout page) { return morrisLayoutIn(data, std::move(page), measure); },
      [](const MorrisLayout& layout) { return layout.frame; });
}

void drawMorris(Canvas& canvas, const SensitivityData& data, const TextMeasure& measure) {
  // The canvas size decides the layout, so the name search runs again for each drawing and its
  // result can differ between sizes.
  const MorrisLayout layout = morrisLayout(data, {canvas.Width(), canvas.Height()}, measure);
  // Drawn first, so that marks and names lie over the grey line. Names do not avoid it, as it is
  // not among the obstacles.
  if (std::isfinite(data.noiseFloor)) {
    const double x = dotOf(layout, data.noiseFloor, 0).x;
    drawLine(canvas, {x, layout.frame.y1}, {x, layout.frame.y2}, kNoiseFloorColour, kAxisWidth);
  }
  drawMarks(canvas, data, layout);
  drawNames(canvas, layout, measure);
  drawAxes(canvas, layout, measure);
  drawPage(canvas, pageText(data), layout.page, layout.frame, measure);
}

PlotFigure morrisFigure(SensitivityData data, const TextMeasure& measure) {
  // The callbacks share this one constant copy of the data and keep it alive. The text measure is
  // captured by reference and has to outlive the figure.
  const auto shared = std::make_shared<const SensitivityData>(std::move(data));
  return {"sensitivity", morrisDefaultSize(),
          [shared, &measure](Canvas& canvas) { drawMorris(canvas, *shared, measure); },
          [shared, &measure](PlotSize size) {
            return std::vector<Box>{morrisLayout(*shared, size, measure).frame};
          },
          [shared, &measure](PlotSize size) -> std::optional<std::string> {
            // Answers for the size asked about: names that fit in a large figure may find no place
            // in a smaller one.
            if (!morrisLayout(*shared, size, measure).crowded) return std::nullopt;
            return "a parameter's name finds no place clear of the other names and the dots";
          }};
}

}  // namespace quillmere
