// Simplex plot: layout and drawing.
#include "charts/SimplexPlot.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quillmere {

namespace {

// Plots each run as a translucent dot in a triangle whose corners stand for the strategies.
// drawSimplexPlot gets the corners from simplexLayout and sends grid lines and runs alike through
// simplexPosition, so the dots can be read against the grid. Later shapes cover earlier ones:
// grid, outline, dots, then the labels and the caption.
constexpr double kGap = 4 * kPixelsPerPoint;
constexpr double kDotRadius = 1.6 * kPixelsPerPoint;
constexpr double kDotOpacity = 0.45;
constexpr Rgb kDotColour{59, 82, 139};
constexpr Rgb kGridColour{200, 200, 200};

}  // namespace

SimplexLayout simplexLayout(PlotSize size) {
  const double top = kGap + kLabelSize + kGap + kLabelSize + kGap;  // caption, apex label
  const double bottom = size.height - (kGap + kLabelSize + kGap);   // corner labels
  // Half a corner label sticks out on either side.
  const double side = std::min(size.width - 2 * kGap - textWidth("Grabber", kLabelSize),
                               (bottom - top) * 2 / std::sqrt(3.0));
  const double height = side * std::sqrt(3.0) / 2;
  const double centre = size.width / 2.0;
  return {{centre - side / 2, top + height}, {centre + side / 2, top + height}, {centre, top}};
}

Point simplexPosition(const SimplexLayout& layout, const StrategyMix& mix) {
  // Only the proportions count: 1, 1 and 2 give 0.25, 0.25 and 0.5. The sum must not be zero, as
  // it is the divisor.
  const double total = mix.grabber + mix.sharer + mix.punisher;
  const double g = mix.grabber / total;
  const double s = mix.sharer / total;
  const double p = mix.punisher / total;
  return {s * layout.sharer.x + g * layout.grabber.x + p * layout.punisher.x,
          s * layout.sharer.y + g * layout.grabber.y + p * layout.punisher.y};
}

void drawSimplexPlot(Canvas& canvas, const SimplexData& data) {
  const SimplexLayout t = simplexLayout({canvas.Width(), canvas.Height()});

  // Lines of equal share at fifths, for reading positions off.
  for (int k = 1; k < 5; ++k) {
    // Each line holds one share at v while the other two trade the remaining r, so it runs
    // parallel to a side. The three calls fix punisher, grabber and sharer in turn; k = 1 gives v
    // = 0.2 and r = 0.8. The values 0 and 1 are left out, being a side and a corner.
    const double v = k / 5.0;
    const double r = 1 - v;
    drawLine(canvas, simplexPosition(t, {0, r, v}), simplexPosition(t, {r, 0, v}), kGridColour,
             kAxisWidth);
    drawLine(canvas, simplexPosition(t, {v, r, 0}), simplexPosition(t, {v, 0, r}), kGridColour,
             kAxisWidth);
    drawLine(canvas, simplexPosition(t, {r, v, 0}), simplexPosition(t, {0, v, r}), kGridColour,
             kAxisWidth);
  }
  canvas.polyline({t.punisher, t.sharer, t.grabber, t.punisher}, kInk, kAxisWidth);

  for (const StrategyMix& mix : data.positions) {
    canvas.fillCircle(simplexPosition(t, mix), kDotRadius, kDotColour, kDotOpacity);
  }

  // Both lower corners have the same y, so one baseline serves both labels.
  const double below = t.sharer.y + kGap + kLabelSize * 0.8;
  canvas.text({t.sharer.x, below}, "Sharer",
              {kLabelSize, TextAnchor::Middle, false, kSharerColour});
  canvas.text({t.grabber.x, below}, "Grabber",
              {kLabelSize, TextAnchor::Middle, false, kGrabberColour});
  canvas.text({t.punisher.x, t.punisher.y - kGap}, "Punisher",
              {kLabelSize, TextAnchor::Middle, false, kPunisherColour});
  // The first part is made a std::string because two plain literals cannot be joined with +.
  const std::string caption = std::string(data.windowMean ? "window-mean" : "final") +
                              " shares of " + std::to_string(data.positions.size()) + " runs" +
                              (data.selection.empty() ? "" : ", " + data.selection);
  canvas.text({kGap, kGap + kLabelSize}, caption, {kLabelSize});
}

}  // namespace quillmere
