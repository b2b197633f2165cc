// Student's t through the regularised incomplete beta function, evaluated by its continued
// fraction: P(|T| > |t|) = I_x(df/2, 1/2) with x = df / (df + t^2). Quantiles by bisection.
#include "analysis/StudentT.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace quillmere {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Continued fraction of the incomplete beta function (modified Lentz), for x < (a+1)/(a+b+2).
// It needs of the order of sqrt(max(a, b)) terms, hence the generous bound.
double betaFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  double c = 1.0;
  double d = 1.0 - (a + b) * x / (a + 1.0);
  d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
  double h = d;
  for (int m = 1; m <= 100000; ++m) {
    for (const bool odd : {false, true}) {
      const double numerator = odd ? -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))
                                   : m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m));
      d = 1.0 + numerator * d;
      d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
      c = 1.0 + numerator / c;
      c = std::fabs(c) < kTiny ? kTiny : c;
      h *= c * d;
    }
    if (std::fabs(c * d - 1.0) < 1e-15) break;
  }
  return h;
}

// log Γ(a + 1/2) - log Γ(a). For large a the two logs are huge and nearly equal, so the
// difference is taken inside Stirling's series: log Γ(x) = (x - 1/2) log x - x + log(2π)/2 + δ(x).
double logGammaRatioHalf(double a) {
  if (a < 100) return std::lgamma(a + 0.5) - std::lgamma(a);
  const auto delta = [](double x) {
    const double x2 = x * x;
    return (1.0 / 12 - (1.0 / 360 - 1.0 / (1260 * x2)) / x2) / x;
  };
  return a * std::log1p(0.5 / a) - 0.5 + 0.5 * std::log(a) + delta(a + 0.5) - delta(a);
}

struct Sides {
  double outside;  // P(|T| > |t|)
  double inside;   // P(|T| < |t|)
};

// I_x(df/2, 1/2) and I_y(1/2, df/2) with x = df / (df + t^2) and y = t^2 / (df + t^2) = 1 - x,
// the continued fraction taken on the side where it converges; the other is 1 minus that one,
// so each side is accurate in relative terms when it is the smaller one. The common factor
// x^a y^b / B(a, b) is built from t and df, not from the rounded x, for large df.
Sides sides(double t, double degrees) {
  const double a = degrees / 2, b = 0.5;
  const double square = t * t;
  const double y = square / (degrees + square);
  if (y == 0.0) return {1.0, 0.0};
  if (std::isinf(square)) return {0.0, 1.0};
  const double x = degrees / (degrees + square);
  const double front = std::exp(logGammaRatioHalf(a) - 0.5 * std::log(std::numbers::pi) -
                                a * std::log1p(square / degrees) + 0.5 * std::log(y));
  if (x < (a + 1.0) / (a + b + 2.0)) {
    const double outside = front * betaFraction(a, b, x) / a;
    return {outside, 1.0 - outside};
  }
  const double inside = front * betaFraction(b, a, y) / b;
  return {1.0 - inside, inside};
}

bool validDegrees(double degrees) { return degrees > 0.0 && std::isfinite(degrees); }

// The least t >= 0 with reached(t), for a `reached` that turns true once and stays true:
// doubling until it holds, then halving the bracket down to adjacent doubles.
template <class Reached>
double firstReached(Reached reached) {
  double low = 0.0, high = 1.0;
  while (!reached(high)) {
    low = high;
    high *= 2;
    if (std::isinf(high)) return high;
  }
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) return high;
    (reached(middle) ? high : low) = middle;
  }
}

}  // namespace

double studentTTwoSidedP(double t, double degrees) {
  if (!validDegrees(degrees) || std::isnan(t)) return kNaN;
  return sides(t, degrees).outside;
}

double studentTQuantile(double probability, double degrees) {
  if (!validDegrees(degrees) || !(probability >= 0.0 && probability <= 1.0)) return kNaN;
  if (probability == 0.5) return 0.0;
  const bool upper = probability > 0.5;
  const double tail = 2 * (upper ? 1.0 - probability : probability);  // P(|T| > |t|)
  if (tail == 0.0) return upper ? kInfinity : -kInfinity;
  // Each probability is matched where it is small, so that t keeps its relative precision.
  const double magnitude =
      tail < 0.5 ? firstReached([&](double t) { return sides(t, degrees).outside <= tail; })
                 : firstReached([&, inside = std::fabs(2 * probability - 1)](double t) {
                     return sides(t, degrees).inside >= inside;
                   });
  return upper ? magnitude : -magnitude;
}

}  // namespace quillmere
