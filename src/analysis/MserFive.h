// MSER-5 (White 1997; Hoad, Robinson and Davies 2010): where the warm-up of a series ends.
// The series is taken in batch means of 5 values b_1..b_m; for d = 0 .. m/2,
//   MSER(d) = sum_{k>d} (b_k - mean(b_{d+1..m}))^2 / (m - d)^2,
// and the warm-up is the first 5 argmin_d values. An argmin at the bound m/2 means the
// series found no steady state within its length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere {

class MserFive {
 public:
  static constexpr int kBatch = 5;

  // The series' next value. Only batch means are kept: 1 number per 5 values.
  void add(double value);

  // The number of values in the warm-up, a multiple of 5; none without a steady state
  // (also for fewer than two whole batches). An unfinished last batch is left out.
  std::optional<std::int64_t> truncation() const;

 private:
  std::vector<double> batchMeans_;
  double batchSum_ = 0.0;
  int inBatch_ = 0;
};

}  // namespace quillmere
