// Quantiles of Student's t distribution, for confidence intervals of replicate means.
#pragma once

namespace quillmere {

// t with P(T <= t) = 0.975 for `degrees` degrees of freedom (at least 1).
double studentT975(int degrees);

}  // namespace quillmere
