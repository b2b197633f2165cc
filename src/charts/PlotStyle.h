// What the sweep plots share: sizes for a journal column at 300 dots per inch, the strategy
// colours, the viridis scale, axis ticks and a width estimate for placing text.
#pragma once

#include <string>
#include <vector>

#include "charts/Canvas.h"

namespace quillmere {

inline constexpr double kPlotDotsPerInch = 300;
inline constexpr double kPixelsPerPoint = kPlotDotsPerInch / 72;
inline constexpr double kPixelsPerCm = kPlotDotsPerInch / 2.54;

// One column of a journal page is about 8.5 cm wide.
inline constexpr double kColumnWidthCm = 8.5;

inline constexpr double kLabelSize = 8 * kPixelsPerPoint;
inline constexpr double kTickLabelSize = 7 * kPixelsPerPoint;
inline constexpr double kAxisWidth = 0.6 * kPixelsPerPoint;
inline constexpr double kTickLength = 3 * kPixelsPerPoint;
inline constexpr double kMeanLineWidth = 1.2 * kPixelsPerPoint;

// The program's own colours of the strategies.
inline constexpr Rgb kGrabberColour{0, 128, 0};
inline constexpr Rgb kSharerColour{255, 0, 0};
inline constexpr Rgb kPunisherColour{0, 0, 255};
inline constexpr Rgb kInk{0, 0, 0};
inline constexpr Rgb kMissingColour{220, 220, 220};

struct PlotSize {
  int width;
  int height;
};

// Viridis, perceptually uniform and readable with colour-blindness, for t in 0 to 1
// (clamped): linear between nine stops of the scale.
Rgb viridis(double t);

// Round steps (1, 2 or 5 times a power of ten) from at most low to at least high,
// at most maxTicks + 1 of them. A single value gets a range around it.
std::vector<double> niceTicks(double low, double high, int maxTicks);

// A tick's text with as many decimals as the step between ticks needs.
std::string tickLabel(double value, double step);

// Width of a text in DejaVu Sans, estimated from its length: enough to leave room for it.
double textWidth(const std::string& text, double size);

// A straight line from one point to another.
void drawLine(Canvas& canvas, Point from, Point to, Rgb color, double width);

}  // namespace quillmere
