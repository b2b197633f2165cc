// P(|T| > t) = I_x(df/2, 1/2) with x = df / (df + t^2), the regularised incomplete beta
// function, evaluated by its continued fraction; t is found by bisection.
#include "sweep/report/StudentT.h"

#include <cmath>
#include <initializer_list>

namespace quillmere {

namespace {

// Continued fraction of the incomplete beta function (modified Lentz), for x < (a+1)/(a+b+2).
double betaFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  double c = 1.0;
  double d = 1.0 - (a + b) * x / (a + 1.0);
  d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
  double h = d;
  for (int m = 1; m <= 300; ++m) {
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

double regularisedBeta(double a, double b, double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1.0) / (a + b + 2.0)) return front * betaFraction(a, b, x) / a;
  return 1.0 - front * betaFraction(b, a, 1.0 - x) / b;
}

double twoSidedTail(double t, double degrees) {
  return regularisedBeta(degrees / 2, 0.5, degrees / (degrees + t * t));
}

}  // namespace

double studentT975(int degrees) {
  const auto df = static_cast<double>(degrees);
  double low = 0.0, high = 1000.0;
  for (int i = 0; i < 200 && high - low > 1e-13; ++i) {
    const double middle = (low + high) / 2;
    (twoSidedTail(middle, df) > 0.05 ? low : high) = middle;
  }
  return (low + high) / 2;
}

}  // namespace quillmere
