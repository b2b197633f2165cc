// Fisher's exact test of two proportions: x1 of n1 against x2 of n2 with the margins fixed.
#pragma once

#include "analysis/Intervals.h"

namespace quillmere {

// The two-sided p: the sum of the hypergeometric probabilities of every table no more likely
// than the one observed (within a relative 1e-7, as scipy and R compare them). 1 when either
// sample is empty. Throws std::invalid_argument when successes exceed trials.
double fisherExactP(Proportion first, Proportion second);

}  // namespace quillmere
