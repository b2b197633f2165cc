// Colour scale, ticks and text estimates of the sweep plots.
#include "charts/PlotStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace quillmere {

// Turns numbers into what a plot shows: a value into a colour, a range into round tick positions,
// a tick into its label and a text into an estimated width. The functions share no state. The
// distance between the ticks from niceTicks belongs in tickLabel, where it sets the number of
// decimals.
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
  const double position = std::clamp(t, 0.0, 1.0) * (kStops.size() - 1);
  // At t = 1 the position is 8, the last stop; holding i at 7 gives f = 1 and keeps i + 1 inside
  // the table.
  const std::size_t i = std::min(static_cast<std::size_t>(position), kStops.size() - 2);
  const double f = position - static_cast<double>(i);
  const auto mix = [f](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
  };
  return {mix(kStops[i].red, kStops[i + 1].red), mix(kStops[i].green, kStops[i + 1].green),
          mix(kStops[i].blue, kStops[i + 1].blue)};
}

std::vector<double> niceTicks(double low, double high, int maxTicks) {
  if (high <= low) {
    // 5 to 5 becomes 4.5 to 5.5; zero has no tenth to widen by, so it becomes -1 to 1.
    const double pad = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  const double rough = (high - low) / maxTicks;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  // Ten times the power remains when 5 is still too small. For 0 to 1 with maxTicks 4, rough is
  // 0.25 and power 0.1, so 5 fits and the step is 0.5.
  double step = power * 10;
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough * (1 - 1e-9)) {
      step = factor * power;
      break;
    }
  }
  // The tolerance keeps a bound that is a multiple of the step, but for rounding, from gaining an
  // extra tick.
  const long first = std::lround(std::floor(low / step + 1e-9));
  const long last = std::lround(std::ceil(high / step - 1e-9));
  std::vector<double> ticks;
  for (long k = first; k <= last; ++k) ticks.push_back(static_cast<double>(k) * step);
  return ticks;
}

std::string tickLabel(double value, double step) {
  // A step of 0.5 gives 1 decimal, a step of 20 gives none.
  const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  if (std::abs(value) < step * 1e-6) value = 0;  // no "-0.0" from rounding
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

double textWidth(const std::string& text, double size) {
  // Counts bytes, so a character of several UTF-8 bytes is estimated wider.
  return 0.62 * size * static_cast<double>(text.size());
}

void drawLine(Canvas& canvas, Point from, Point to, Rgb color, double width) {
  canvas.polyline({from, to}, color, width);
}

}  // namespace quillmere
