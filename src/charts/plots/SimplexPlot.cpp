// Simplex plot: layout and drawing.
#include "charts/plots/SimplexPlot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace quillmere {

namespace {

// Places each run's strategy mix as a translucent dot in an equilateral triangle and wraps the
// drawing as a PlotFigure. simplexLayout fits the three corners into the page body, and
// simplexPosition turns shares into a point between those corners; grid lines and dots both go
// through it, so they agree. The page text is built once for measuring and again for drawing, and
// must come from the same data both times. Coordinates grow downwards, so the apex has the
// smallest y.
constexpr double kDotRadius = 1.6 * kPixelsPerPoint;
constexpr double kDotOpacity = 0.45;
constexpr Rgb kDotColour{59, 82, 139};
constexpr Rgb kGridColour{200, 200, 200};

// With a colour name set, colours must hold an entry for this run, since the index is used
// unchecked.
Rgb dotColour(const SimplexData& data, std::size_t run) {
  if (data.colourName.empty()) return kDotColour;
  return categoryColour(data.colours[run], data.colourValues.size(), data.colourOrdered);
}

// The legend passes categoryColour the same count and ordering flag as dotColour does, which keeps
// its dots matched to the plotted ones.
PageText pageText(const SimplexData& data) {
  Legend legend{data.colourName, {}};
  for (std::size_t i = 0; i < data.colourValues.size(); ++i) {
    legend.entries.push_back({data.colourValues[i],
                              categoryColour(i, data.colourValues.size(), data.colourOrdered),
                              LegendMark::Dot});
  }
  return {std::string(data.windowMean ? "Window-mean" : "Final") + " strategy shares of each run",
          simplexCaption(data), legend, "", ""};
}

double labelHeight(const TextMeasure& measure) {
  return measure.ascent(kLabelSize) + measure.descent(kLabelSize);
}

void drawGrid(Canvas& canvas, const SimplexLayout& t) {
  // Lines of equal share at fifths, for reading positions off.
  for (int k = 1; k < 5; ++k) {
    // A mix lists grabber, sharer, punisher. For k = 1, v is 0.2 and r is 0.8, so the first line
    // runs from (0, 0.8, 0.2) to (0.8, 0, 0.2): the punisher share stays at 0.2 while the other
    // two trade places.
    const double v = k / 5.0;
    const double r = 1 - v;
    drawLine(canvas, simplexPosition(t, {0, r, v}), simplexPosition(t, {r, 0, v}), kGridColour,
             kAxisWidth);
    // Here the grabber share is held at v.
    drawLine(canvas, simplexPosition(t, {v, r, 0}), simplexPosition(t, {v, 0, r}), kGridColour,
             kAxisWidth);
    // Here the sharer share is held at v.
    drawLine(canvas, simplexPosition(t, {r, v, 0}), simplexPosition(t, {0, v, r}), kGridColour,
             kAxisWidth);
  }
  // The outline comes after the grid so that it covers the ends of the light lines; the first
  // corner is repeated to close it.
  canvas.polyline({t.punisher, t.sharer, t.grabber, t.punisher}, kInk, kAxisWidth);
}

void drawCorners(Canvas& canvas, const SimplexLayout& t, const TextMeasure& measure) {
  const double below = t.sharer.y + kGap + measure.ascent(kLabelSize);
  canvas.text({t.sharer.x, below}, "Sharer",
              {kLabelSize, TextAnchor::Middle, false, kSharerColour});
  canvas.text({t.grabber.x, below}, "Grabber",
              {kLabelSize, TextAnchor::Middle, false, kGrabberColour});
  canvas.text({t.punisher.x, t.punisher.y - kGap - measure.descent(kLabelSize)}, "Punisher",
              {kLabelSize, TextAnchor::Middle, false, kPunisherColour});
}

}  // namespace

PlotSize simplexDefaultSize() {
  return {static_cast<int>(std::lround(kSimplexSizeCm * kPixelsPerCm)),
          static_cast<int>(std::lround(kSimplexSizeCm * 0.95 * kPixelsPerCm))};
}

SimplexLayout simplexLayout(const SimplexData& data, PlotSize size, const TextMeasure& measure) {
  SimplexLayout layout;
  layout.page = pageLayout(pageText(data), size, measure);
  const Box& body = layout.page.body;
  const double top = body.y1 + labelHeight(measure) + kGap;     // the apex label
  const double bottom = body.y2 - labelHeight(measure) - kGap;  // the corner labels
  // Half of the wider corner label sticks out on either side.
  const double labelOut =
      std::max(measure.width("Grabber", kLabelSize), measure.width("Sharer", kLabelSize));
  // A whole label width is taken off because half hangs out at each end. With 350 left across and
  // 260 down, the height allows a side of 260 * 2 / 1.732 = 300.2, which is the smaller and wins.
  // A body too small for its labels gives side 0, not a negative one that would flip the triangle.
  const double side =
      std::max(0.0, std::min(body.x2 - body.x1 - labelOut, (bottom - top) * 2 / std::sqrt(3.0)));
  const double height = side * std::sqrt(3.0) / 2;
  const double centre = (body.x1 + body.x2) / 2;
  // The triangle hangs from the top and is centred across, so when the width is the limit, the
  // spare height stays below it.
  layout.sharer = {centre - side / 2, top + height};
  layout.grabber = {centre + side / 2, top + height};
  layout.punisher = {centre, top};
  return layout;
}

Point simplexPosition(const SimplexLayout& layout, const StrategyMix& mix) {
  // The shares need not sum to 1, but their sum must not be zero. A mix of {2, 1, 1} becomes 0.5,
  // 0.25 and 0.25, which lies halfway along x between the centre and the grabber corner.
  const double total = mix.grabber + mix.sharer + mix.punisher;
  const double g = mix.grabber / total;
  const double s = mix.sharer / total;
  const double p = mix.punisher / total;
  return {s * layout.sharer.x + g * layout.grabber.x + p * layout.punisher.x,
          s * layout.sharer.y + g * layout.grabber.y + p * layout.punisher.y};
}

std::string simplexCaption(const SimplexData& data) {
  std::string caption = std::to_string(data.positions.size()) + " runs";
  if (!data.selection.empty()) caption += "; " + data.selection;
  return caption + "; light lines: shares in steps of 0.2";
}

void drawSimplexPlot(Canvas& canvas, const SimplexData& data, const TextMeasure& measure) {
  const SimplexLayout t = simplexLayout(data, {canvas.Width(), canvas.Height()}, measure);
  // Drawing order is stacking order: grid at the bottom, then dots, then labels and page text.
  // Overlapping dots build up to a stronger colour.
  drawGrid(canvas, t);
  for (std::size_t run = 0; run < data.positions.size(); ++run) {
    canvas.fillCircle(simplexPosition(t, data.positions[run]), kDotRadius, dotColour(data, run),
                      kDotOpacity);
  }
  drawCorners(canvas, t, measure);
  const Box triangle{t.sharer.x, t.punisher.y, t.grabber.x, t.sharer.y};
  drawPage(canvas, pageText(data), t.page, triangle, measure);
}

PlotFigure simplexFigure(SimplexData data, const TextMeasure& measure) {
  // Both callbacks hold the same immutable data, which lives as long as either of them. The
  // measure is captured by reference, so it must outlive the figure.
  auto shared = std::make_shared<const SimplexData>(std::move(data));
  return {"simplex", simplexDefaultSize(),
          [shared, &measure](Canvas& canvas) { drawSimplexPlot(canvas, *shared, measure); },
          [shared, &measure](PlotSize at) {
            // Repeats the layout that drawing uses, so the box matches the drawn triangle for a
            // canvas of the same size.
            const SimplexLayout t = simplexLayout(*shared, at, measure);
            return std::vector<Box>{{t.sharer.x, t.punisher.y, t.grabber.x, t.sharer.y}};
          }};
}

}  // namespace quillmere
