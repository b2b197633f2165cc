// What the sweep plots share: sizes for a journal column at 300 dots per inch, the strategy
// colours and the palettes, the viridis scale, round ticks and their labels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

inline constexpr double kPlotDotsPerInch = 300;
inline constexpr double kPixelsPerPoint = kPlotDotsPerInch / 72;
inline constexpr double kPixelsPerCm = kPlotDotsPerInch / 2.54;

// One column of a journal page is about 8.5 cm wide, a page about 17.4 cm.
inline constexpr double kColumnWidthCm = 8.5;
inline constexpr double kPageWidthCm = 17.4;

inline constexpr double kLabelSize = 8 * kPixelsPerPoint;
inline constexpr double kTickLabelSize = 7 * kPixelsPerPoint;
inline constexpr double kAxisWidth = 0.6 * kPixelsPerPoint;
inline constexpr double kTickLength = 3 * kPixelsPerPoint;
inline constexpr double kMeanLineWidth = 1.2 * kPixelsPerPoint;
inline constexpr double kGap = 4 * kPixelsPerPoint;
// A panel's plotting area below this is refused: too small to read a line off.
inline constexpr double kMinFrame = 1.2 * kPixelsPerCm;

// The strategies in Okabe and Ito's colour-blind-safe palette, in the hues of the
// program's own colours (green, red, blue).
inline constexpr Rgb kGrabberColour{0x00, 0x9E, 0x73};   // bluish green
inline constexpr Rgb kSharerColour{0xD5, 0x5E, 0x00};    // vermillion
inline constexpr Rgb kPunisherColour{0x00, 0x72, 0xB2};  // blue
inline constexpr Rgb kInk{0, 0, 0};
inline constexpr Rgb kMissingColour{220, 220, 220};
inline constexpr Rgb kWindowShade{232, 232, 232};

// More colours than this cannot be told apart in a legend.
inline constexpr std::size_t kMaxColours = 8;

struct PlotSize {
  int width;
  int height;

  bool operator==(const PlotSize&) const = default;
};

// Viridis, perceptually uniform and readable with colour-blindness, for t in 0 to 1
// (clamped): linear between nine stops of the scale.
Rgb viridis(double t);

// Colour i of count: ordered values (numbers) along viridis from dark to green-yellow, so
// that their order shows; unordered ones (games) in Okabe and Ito's palette.
Rgb categoryColour(std::size_t i, std::size_t count, bool ordered);

// The colour moved part of the way to white: 0 keeps it, 1 is white.
Rgb lighter(Rgb colour, double towardsWhite);

// Black or white, whichever reads better on the colour.
Rgb inkOn(Rgb background);

// Round steps (1, 2, 2.5 or 5 times a power of ten) from at most low to at least high,
// at most maxTicks + 1 of them. A single value gets a range around it.
std::vector<double> niceTicks(double low, double high, int maxTicks);

// A tick's text with as many decimals as the step between ticks needs (0.25: two).
std::string tickLabel(double value, double step);

// A value as a cell shows it: two decimals below 10, one below 100, none above.
std::string shortNumber(double value);

// A straight line from one point to another.
void drawLine(Canvas& canvas, Point from, Point to, Rgb color, double width);

// The corners of a box, clockwise from the top left; with the first repeated, its outline.
std::vector<Point> corners(const Box& box);
std::vector<Point> outline(const Box& box);
// The smallest box around all of them.
Box around(const std::vector<Box>& boxes);

}  // namespace quillmere
