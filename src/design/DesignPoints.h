// The points of a sampling design: one row a point, one column a parameter, in one block.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quillmere {

class DesignPoints {
 public:
  DesignPoints(std::size_t rows, std::size_t dimensions)
      : rows_(rows), dimensions_(dimensions), values_(rows * dimensions) {}

  std::size_t rows() const { return rows_; }
  std::size_t dimensions() const { return dimensions_; }

  std::span<const double> row(std::size_t r) const {
    return {values_.data() + r * dimensions_, dimensions_};
  }
  std::span<double> row(std::size_t r) { return {values_.data() + r * dimensions_, dimensions_}; }

  double at(std::size_t r, std::size_t column) const { return values_[r * dimensions_ + column]; }
  double& at(std::size_t r, std::size_t column) { return values_[r * dimensions_ + column]; }

 private:
  std::size_t rows_;
  std::size_t dimensions_;
  std::vector<double> values_;
};

}  // namespace quillmere
