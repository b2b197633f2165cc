// Student's t distribution for any positive, possibly fractional, degrees of freedom (Welch's
// test gives fractional ones). Degrees of freedom that are not positive and finite give NaN.
#pragma once

namespace quillmere {

// P(|T| >= |t|): the two-sided p-value of a t statistic.
double studentTTwoSidedP(double t, double degrees);

// The t with P(T <= t) = probability: -inf at 0, +inf at 1, NaN outside [0, 1].
double studentTQuantile(double probability, double degrees);

}  // namespace quillmere
