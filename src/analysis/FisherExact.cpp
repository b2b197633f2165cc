// The probabilities in logs: C(60, 30) is already past 1e17.
#include "analysis/FisherExact.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillmere {

namespace {

// lgamma(n + 1) is the log of n!, so this is the log of n! / (k! (n - k)!), which stays small
// where the factorials would overflow.
double logChoose(double n, double k) {
  return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1);
}

}  // namespace

double fisherExactP(Proportion first, Proportion second) {
  if (first.successes > first.trials || second.successes > second.trials) {
    throw std::invalid_argument("fisherExactP: more successes than trials");
  }
  if (first.trials == 0 || second.trials == 0) return 1.0;
  const auto n1 = static_cast<double>(first.trials);
  const auto n2 = static_cast<double>(second.trials);
  const auto m = static_cast<double>(first.successes + second.successes);
  const double logTotal = logChoose(n1 + n2, m);
  const auto logP = [&](double a) { return logChoose(n1, a) + logChoose(n2, m - a) - logTotal; };
  const double observed = logP(static_cast<double>(first.successes));
  // As a log, the tolerance is a factor of 1 + 1e-7, so a table exactly as likely as the observed
  // one still counts when rounding puts it slightly higher.
  const double tolerance = std::log1p(1e-7);
  double p = 0;
  // The limits keep both samples' successes within their trials. For 3 of 4 against 1 of 4, a runs
  // from 0 to 4 with probabilities 1, 16, 36, 16 and 1 in 70; all but the 36 count, so p = 34/70,
  // about 0.486.
  for (double a = std::max(0.0, m - n2); a <= std::min(n1, m); ++a) {
    const double logA = logP(a);
    if (logA <= observed + tolerance) p += std::exp(logA);
  }
  return std::min(p, 1.0);
}

}  // namespace quillmere
