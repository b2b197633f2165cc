// The statistic for every d in one backward pass: Welford's update over the batches from the
// last, so a constant tail gives exactly 0 and ties keep the earliest d.
#include "analysis/MserFive.h"

namespace quillmere {

void MserFive::add(double value) {
  batchSum_ += value;
  if (++inBatch_ < kBatch) return;
  batchMeans_.push_back(batchSum_ / kBatch);
  batchSum_ = 0.0;
  inBatch_ = 0;
}

std::optional<std::int64_t> MserFive::truncation() const {
  const std::size_t m = batchMeans_.size();
  if (m < 2) return std::nullopt;
  const std::size_t bound = m / 2;
  // mser[d] for d = 0 .. bound, gathered from the last batch back.
  std::vector<double> mser(bound + 1);
  double mean = 0.0;
  double squares = 0.0;
  for (std::size_t k = m; k-- > 0;) {
    const auto count = static_cast<double>(m - k);
    const double delta = batchMeans_[k] - mean;
    mean += delta / count;
    squares += delta * (batchMeans_[k] - mean);
    if (k <= bound) mser[k] = squares / (count * count);
  }
  std::size_t best = 0;
  for (std::size_t d = 1; d <= bound; ++d) {
    if (mser[d] < mser[best]) best = d;
  }
  if (best == bound) return std::nullopt;
  return static_cast<std::int64_t>(best) * kBatch;
}

}  // namespace quillmere
