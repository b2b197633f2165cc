// Colour scales, palettes, ticks and numbers of the sweep plots.
#include "charts/plots/PlotStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quillmere {

// Provides the colours, ticks, number texts and box shapes that the plots share, as functions that
// keep no state. Ordered categories take their colours from viridis, which blends neighbouring
// stops of a fixed table. niceTicks chooses the step and tickLabel then derives the decimals from
// it, so a label is right only when given the step of its own ticks.
Rgb viridis(double t) {
  static constexpr std::array<Rgb, 9> kStops{{{68, 1, 84},
                                              {71, 45, 123},
                                              {59, 82, 139},
                                              {44, 114, 142},
                                              {33, 144, 140},
                                              {39, 173, 129},
                                              {93, 200, 99},
                                              {170, 220, 50},
                                              {253, 231, 37}}};
  // For t = 0.3 the position is 2.4: the colour lies 0.4 of the way from stop 2 to stop 3, which
  // gives red 53, green 95, blue 140.
  const double position = std::clamp(t, 0.0, 1.0) * (kStops.size() - 1);
  // At t = 1 the position is 8, the last stop, which has no successor. Holding i at 7 makes f
  // equal 1, and the blend gives the last stop exactly.
  const std::size_t i = std::min(static_cast<std::size_t>(position), kStops.size() - 2);
  const double f = position - static_cast<double>(i);
  const auto mix = [f](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
  };
  return {mix(kStops[i].red, kStops[i + 1].red), mix(kStops[i].green, kStops[i + 1].green),
          mix(kStops[i].blue, kStops[i + 1].blue)};
}

// Unordered colours repeat from the ninth on. For ordered ones a count below two takes the dark
// end, which avoids dividing by zero; the middle one of three lies at 0.425.
Rgb categoryColour(std::size_t i, std::size_t count, bool ordered) {
  // Orange first; yellow, faint on white, last.
  static constexpr std::array<Rgb, kMaxColours> kOkabeIto{{{0xE6, 0x9F, 0x00},
                                                           {0x56, 0xB4, 0xE9},
                                                           {0x00, 0x9E, 0x73},
                                                           {0xD5, 0x5E, 0x00},
                                                           {0x00, 0x72, 0xB2},
                                                           {0xCC, 0x79, 0xA7},
                                                           {0x00, 0x00, 0x00},
                                                           {0xF0, 0xE4, 0x42}}};
  if (!ordered) return kOkabeIto[i % kOkabeIto.size()];
  // Viridis's light yellow end is left out, as it is for the colours of ordered lines.
  return viridis(count < 2 ? 0 : 0.85 * static_cast<double>(i) / static_cast<double>(count - 1));
}

Rgb lighter(Rgb colour, double towardsWhite) {
  // The share must be within 0 and 1, or the result may not fit a byte. Half way, a channel of 0
  // becomes 128.
  const auto mix = [towardsWhite](std::uint8_t c) {
    return static_cast<std::uint8_t>(std::lround(c + (255 - c) * towardsWhite));
  };
  return {mix(colour.red), mix(colour.green), mix(colour.blue)};
}

Rgb inkOn(Rgb background) {
  // Green weighs most, as the eye is most sensitive to it. Orange (230, 159, 0) comes to about 163
  // and gets black ink; vermillion (213, 94, 0) comes to about 113 and gets white.
  const double luminance =
      0.2126 * background.red + 0.7152 * background.green + 0.0722 * background.blue;
  return luminance < 128 ? Rgb{255, 255, 255} : kInk;
}

std::vector<double> niceTicks(double low, double high, int maxTicks) {
  // An empty range would give a step of zero and no logarithm. A single 50 becomes 45 to 55, and a
  // single 0 becomes -1 to 1.
  if (high <= low) {
    const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  const double rough = (high - low) / std::max(maxTicks, 1);
  const double power = std::pow(10, std::floor(std::log10(rough)));
  // Ten times the power is the step when even factor 5 is too small. From 0 to 7 with maxTicks 4,
  // rough is 1.75 and the power 1, so the step is 2 and the ticks are 0, 2, 4, 6 and 8.
  double step = power * 10;
  for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * power >= rough * (1 - 1e-9)) {
      step = factor * power;
      break;
    }
  }
  // The small tolerance keeps an end that is a multiple of the step, but for rounding, from
  // gaining an extra tick beyond it.
  const long first = std::lround(std::floor(low / step + 1e-9));
  const long last = std::lround(std::ceil(high / step - 1e-9));
  std::vector<double> ticks;
  // Multiplying afresh for each tick keeps rounding errors from adding up along the axis.
  for (long k = first; k <= last; ++k) ticks.push_back(static_cast<double>(k) * step);
  return ticks;
}

// From here on a tick's whole digits are too many to read, and a value whose digits no buffer
// holds would be cut: such ticks are written in powers of ten.
constexpr double kLongestFixedTick = 1e15;

std::string tickLabel(double value, double step) {
  int decimals = 0;
  // Adds decimals until the step becomes a whole number, within a millionth of itself: 0.25 gives
  // 2.5, then 25, so two. The limit of 12 ends the search for steps such as a third.
  while (decimals < 12 &&
         std::abs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals))) >
             1e-6 * step * std::pow(10, decimals)) {
    ++decimals;
  }
  if (std::abs(value) < step * 1e-6) value = 0;  // no "-0.0" from rounding
  char text[48];
  if (std::max(std::abs(value), step) >= kLongestFixedTick) {
    // As many significant digits as tell this tick from the next: "2e+307", "1.25e+20".
    const double ratio = value == 0 ? 1 : std::abs(value) / step;
    // The ratio tells how many steps the value holds. 1.25e20 at a step of 2.5e18 is 50 steps,
    // whose logarithm rounds up to 2, and one more makes 3 digits.
    const int digits = std::clamp(static_cast<int>(std::ceil(std::log10(ratio) + 1e-9)) + 1, 1, 15);
    std::snprintf(text, sizeof text, "%.*g", digits, value);
  } else {
    // Below 1e15 and with at most 12 decimals the text stays within 30 characters, so the buffer
    // holds it whole.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  }
  return text;
}

std::string shortNumber(double value) {
  const double size = std::abs(value);
  // The decimals are chosen before rounding, so 9.999 counts as below 10 and reads 10.00.
  const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : 2;
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void drawLine(Canvas& canvas, Point from, Point to, Rgb color, double width) {
  canvas.polyline({from, to}, color, width);
}

std::vector<Point> corners(const Box& box) {
  return {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
}

std::vector<Point> outline(const Box& box) {
  std::vector<Point> points = corners(box);
  // A polyline does not close itself, so the first corner is repeated to draw the fourth side.
  points.push_back(points.front());
  return points;
}

Box around(const std::vector<Box>& boxes) {
  // The list must hold at least one box, since the first one is the starting point.
  Box all = boxes.front();
  for (const Box& box : boxes) {
    all = {std::min(all.x1, box.x1), std::min(all.y1, box.y1), std::max(all.x2, box.x2),
           std::max(all.y2, box.y2)};
  }
  return all;
}

}  // namespace quillmere
