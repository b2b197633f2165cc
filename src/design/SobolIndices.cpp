// Saltelli's first-order and Jansen's total estimators over base rows, and their bootstrap.
#include "design/SobolIndices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "design/SplitMix64.h"

namespace quillmere {
namespace {

// The sums over a multiset of base rows from which every index follows.
class BaseRowSums {
 public:
  // Keeps references to the layout, outputs and noise, so all three must outlive this object. The
  // sums start at zero, so a first pass needs no clear().
  BaseRowSums(const SaltelliLayout& layout, const std::vector<double>& centred,
              const std::optional<OutputNoise>& noise)
      : layout_(layout),
        centred_(centred),
        noise_(noise),
        firstOrder_(layout.factors()),
        total_(layout.factors()),
        excess_(layout.factors()) {}

  // Lets one object serve every resample without allocating its vectors again; rows_ must be reset
  // too, since it divides every result.
  void clear() {
    rows_ = 0;
    sum_ = squares_ = noiseSum_ = 0;
    std::ranges::fill(firstOrder_, 0.0);
    std::ranges::fill(total_, 0.0);
    std::ranges::fill(excess_, 0.0);
  }

  // Adds one base row's whole block to the sums. A row may be added repeatedly, as resampling with
  // replacement does, and counts in full each time.
  void add(std::size_t baseRow) {
    const double a = centred_[layout_.rowOfA(baseRow)];
    const double b = centred_[layout_.rowOfB(baseRow)];
    ++rows_;
    sum_ += a + b;
    squares_ += a * a + b * b;
    if (noise_) {
      noiseSum_ +=
          noise_->variances[layout_.rowOfA(baseRow)] + noise_->variances[layout_.rowOfB(baseRow)];
    }
    for (std::size_t i = 0; i < firstOrder_.size(); ++i) {
      const std::size_t rowOfAB = layout_.rowOfAB(baseRow, i);
      const double ab = centred_[rowOfAB];
      // A factor without influence has ab equal to a and adds nothing to either sum. With a = -1,
      // b = 2 and ab = 1, the first-order sum grows by 2 * 2 = 4 and the total sum by 4.
      firstOrder_[i] += b * (ab - a);
      total_[i] += (a - ab) * (a - ab);
      // Runs with different seed keys carry separate noise, which raises the expected squared
      // difference by both variances. With equal keys, or no keys at all, nothing is recorded for
      // later subtraction.
      if (noise_ && !noise_->seedKeys.empty() &&
          noise_->seedKeys[rowOfAB] != noise_->seedKeys[layout_.rowOfA(baseRow)]) {
        excess_[i] += noise_->variances[layout_.rowOfA(baseRow)] + noise_->variances[rowOfAB];
      }
    }
  }

  // Each base row contributes two outputs, hence the factor 2. The mean is still subtracted
  // although the outputs are centred, because a resample's own mean need not be 0. One row with a
  // = -1 and b = 3 gives 10 / 2 - 1 = 4.
  double variance() const {
    const double n = 2.0 * static_cast<double>(rows_);
    const double mean = sum_ / n;
    return squares_ / n - mean * mean;
  }
  // Averages the noise variances of the A and B runs, the same runs variance() uses; without noise
  // data the sum stays 0 and so does the result.
  double noise() const { return noiseSum_ / (2.0 * static_cast<double>(rows_)); }
  // The denominator of every index: Var(Y), less the noise when it is known; none when the
  // noise leaves no variance of the mean response.
  double denominator() const {
    const double left = variance() - noise();
    // Writing the test as !(left > 0) also catches a NaN. Without noise data the variance passes
    // through unchanged, so outputs that do not vary give 0 / 0, a NaN index.
    return noise_ && !(left > 0) ? std::numeric_limits<double>::quiet_NaN() : left;
  }
  double firstOrder(std::size_t i, double denominator) const {
    return firstOrder_[i] / static_cast<double>(rows_) / denominator;
  }
  double total(std::size_t i, double denominator) const {
    // Half the mean squared difference, after removing the recorded noise: sums of 8 and 2 over 3
    // rows give 6 / 6 = 1, and a denominator of 4 makes the index 0.25. The result can be negative
    // when the recorded noise exceeds the squared differences.
    return (total_[i] - excess_[i]) / (2.0 * static_cast<double>(rows_)) / denominator;
  }

 private:
  const SaltelliLayout& layout_;
  const std::vector<double>& centred_;  // outputs less the mean of f(A) and f(B)
  const std::optional<OutputNoise>& noise_;
  std::size_t rows_ = 0;
  double sum_ = 0;
  double squares_ = 0;
  double noiseSum_ = 0;
  std::vector<double> firstOrder_;
  std::vector<double> total_;
  std::vector<double> excess_;  // the noise in total_, where the seeds tell it
};

// Must run before anything indexes the outputs: centring reads the first run at once, and the sums
// index variances and seed keys by the same run numbers as the outputs.
void checkArguments(const SaltelliLayout& layout, std::span<const double> outputs,
                    const BootstrapSettings& bootstrap, const std::optional<OutputNoise>& noise) {
  if (layout.parameters < 1 || layout.baseRows < 1) {
    throw std::invalid_argument("Sobol indices: the design needs a parameter and a base row");
  }
  if (outputs.size() != layout.runs()) {
    throw std::invalid_argument("Sobol indices: " + std::to_string(outputs.size()) +
                                " outputs for a design of " + std::to_string(layout.runs()) +
                                " runs");
  }
  if (noise && (noise->variances.size() != outputs.size() ||
                (!noise->seedKeys.empty() && noise->seedKeys.size() != outputs.size()))) {
    throw std::invalid_argument("Sobol indices: the noise does not fill the design's " +
                                std::to_string(outputs.size()) + " outputs");
  }
  if (bootstrap.resamples < 1) {
    throw std::invalid_argument("Sobol indices: bootstrap resamples must be at least 1");
  }
}

std::vector<double> centredOnMeanOfAAndB(const SaltelliLayout& layout,
                                         std::span<const double> outputs) {
  // Summed as differences from the first output: exact when the outputs do not vary.
  const double first = outputs[layout.rowOfA(0)];
  double sum = 0;
  for (std::size_t j = 0; j < layout.baseRows; ++j) {
    sum += (outputs[layout.rowOfA(j)] - first) + (outputs[layout.rowOfB(j)] - first);
  }
  // For one base row with outputs 5 and 7 the differences sum to 2, so the mean is 5 + 2 / 2 = 6.
  const double mean = first + sum / (2.0 * static_cast<double>(layout.baseRows));
  std::vector<double> centred(outputs.begin(), outputs.end());
  // Every run is shifted, the A_B ones included, so differences between runs keep their value
  // while the products with b lose the error a large common offset would bring.
  for (double& y : centred) y -= mean;
  return centred;
}

// Resample r's estimates of parameter i at [i * R + r], then each parameter's percentiles.
void addBootstrapIntervals(const SaltelliLayout& layout, const std::vector<double>& centred,
                           const BootstrapSettings& bootstrap,
                           const std::optional<OutputNoise>& noise,
                           std::vector<SobolIndex>& indices) {
  const std::size_t k = layout.factors();
  const std::size_t n = layout.baseRows;
  const std::size_t resamples = bootstrap.resamples;
  std::vector<double> firstOrder(k * resamples);
  std::vector<double> total(k * resamples);
  SplitMix64 rng(bootstrap.seed);
  BaseRowSums sums(layout, centred, noise);
  for (std::size_t r = 0; r < resamples; ++r) {
    sums.clear();
    // Draws as many base rows as the design has, with replacement. Taking whole blocks keeps each
    // A, B and A_B run matched, which the differences in add() rely on.
    for (std::size_t j = 0; j < n; ++j) sums.add(rng.nextBelow(n));
    // Recomputed for each resample, so the intervals also reflect the uncertainty of the variance.
    // A NaN here makes every estimate of this resample NaN, and percentileInterval then returns no
    // interval for any factor.
    const double denominator = sums.denominator();
    for (std::size_t i = 0; i < k; ++i) {
      firstOrder[i * resamples + r] = sums.firstOrder(i, denominator);
      total[i * resamples + r] = sums.total(i, denominator);
    }
  }
  std::vector<double> estimates(resamples);
  for (std::size_t i = 0; i < k; ++i) {
    const auto ofParameter = [&](const std::vector<double>& all) {
      const auto first = all.begin() + static_cast<std::ptrdiff_t>(i * resamples);
      // The scratch vector is refilled before each call because percentileInterval reorders it;
      // the two calls per factor share it in turn.
      std::copy_n(first, resamples, estimates.begin());
      return percentileInterval(estimates);
    };
    indices[i].firstOrderInterval = ofParameter(firstOrder);
    indices[i].totalInterval = ofParameter(total);
  }
}

}  // namespace

// Validates, centres the outputs, then adds each base row exactly once for the point estimates.
// The bootstrap reuses the same centred outputs with its own sums and writes its intervals into
// the entries already filled here.
SobolIndices estimateSobolIndices(const SaltelliLayout& layout, std::span<const double> outputs,
                                  const BootstrapSettings& bootstrap,
                                  const std::optional<OutputNoise>& noise) {
  checkArguments(layout, outputs, bootstrap, noise);
  const std::vector<double> centred = centredOnMeanOfAAndB(layout, outputs);
  BaseRowSums sums(layout, centred, noise);
  for (std::size_t j = 0; j < layout.baseRows; ++j) sums.add(j);
  // The variance is reported before the noise is taken off, with the noise beside it; only the
  // indices use the reduced denominator. There is one entry per factor, so a seed block adds a
  // last entry for the seed.
  SobolIndices result{sums.variance(), sums.noise(), std::vector<SobolIndex>(layout.factors())};
  const double denominator = sums.denominator();
  for (std::size_t i = 0; i < layout.factors(); ++i) {
    result.indices[i].firstOrder = sums.firstOrder(i, denominator);
    result.indices[i].total = sums.total(i, denominator);
  }
  addBootstrapIntervals(layout, centred, bootstrap, noise, result.indices);
  return result;
}

}  // namespace quillmere
