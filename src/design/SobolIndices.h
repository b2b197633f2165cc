// First-order and total Sobol' indices from the outputs of a Saltelli design, with bootstrap
// intervals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design/Bootstrap.h"
#include "design/SaltelliLayout.h"

namespace quillmere {

struct SobolIndex {
  double firstOrder;
  double total;
  // 95 % bootstrap percentile intervals; none when a resample gives no estimate.
  std::optional<BootstrapInterval> firstOrderInterval;
  std::optional<BootstrapInterval> totalInterval;
};

struct SobolIndices {
  double variance;                  // Var(Y) over the outputs of A and B
  double noise = 0;                 // the noise taken off: its mean over A and B, 0 without
  std::vector<SobolIndex> indices;  // one per factor, in SaltelliLayout's factor order
};

// The fewest base rows whose bootstrap gives intervals: a resample that draws one row N
// times has no variance, and the chance of one among 1000 resamples, 1000 N^(1 - N), falls
// below 1 in 1000 only from N = 8 (N = 7: 0.85 %; N = 4: 16 such resamples expected).
inline constexpr std::size_t kSmallestBaseRows = 8;

// The noise left in each output, a replicate mean: its variance as the point's replicates
// estimate it, s_p^2 / R_p, in the layout's row order.
struct OutputNoise {
  std::span<const double> variances;
  // With seeds from the points' values: each output's seed key. A Jansen difference then
  // carries the noise of both runs where their seeds differ, and none where they are alike
  // (the same values: the same run). Empty with the seed a factor of the design: A_B^(i)
  // runs A's seeds with other values, and how much noise the difference keeps, between none
  // and both runs', the replicates cannot tell.
  std::span<const std::uint64_t> seedKeys;
};

// With the outputs centred on the mean of f(A) and f(B) (which leaves the estimators'
// expectations alone and takes away the noise a large mean adds):
//   Var(Y) = mean of f^2 over A and B together, less the square of their mean;
//   first order (Saltelli 2010): S1_i = (1/N) sum_j f(B)_j (f(A_B^(i))_j - f(A)_j) / Var(Y);
//   total (Jansen 1999): ST_i = (1/(2N)) sum_j (f(A)_j - f(A_B^(i))_j)^2 / Var(Y).
// Each bootstrap resample draws N base rows with replacement (SplitMix64(seed),
// nextBelow(N) per row) and takes A, B and every A_B^(i) from the same rows; an interval runs
// from the 2.5th to the 97.5th percentile of the resampled estimates, interpolated between
// order statistics as numpy's default does. When f(A) and f(B) do not vary the indices are
// NaN (infinite where f(A_B^(i)) does vary), and an interval is none when a resample draws
// no variance. `outputs` follow `layout`'s row order. With a seed block the seed is one more
// factor, A_B^(seed) its column from B, estimated alike: its ST is the share of the variance
// that is noise or noise in interaction with the parameters.
// With `noise`, the indices are those of the mean response. n = the mean of the noise
// variances over A and B is Var(Y)'s expected excess and is taken off it; with seed keys,
// e_i = (1/(2N)) sum_j (n(A_j) + n(A_B^(i)_j)) over the rows whose two seeds differ is the
// expected excess of Jansen's numerator E_i and is taken off it:
//   S1_i = V_i / (Var(Y) - n), ST_i = (E_i - e_i) / (Var(Y) - n)   (seed keys),
//   S1_i = V_i / (Var(Y) - n), ST_i = E_i / (Var(Y) - n)           (the seed a factor).
// Saltelli's numerator needs nothing taken off: B's noise is independent of the rest. A
// resample takes n and e_i from its own rows; the indices are NaN where n >= Var(Y).
// Throws std::invalid_argument when the outputs (or the noise) do not fill the layout or
// resamples is 0.
SobolIndices estimateSobolIndices(const SaltelliLayout& layout, std::span<const double> outputs,
                                  const BootstrapSettings& bootstrap = {},
                                  const std::optional<OutputNoise>& noise = std::nullopt);

}  // namespace quillmere
