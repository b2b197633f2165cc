// The points a report keeps by its `--where` conditions.
#pragma once

#include <string>
#include <vector>

#include "sweep/store/ResultStore.h"

namespace quillmere {

class PointFilter {
 public:
  // Throws RequestError for what readWhere refuses and for a value no point of the sweep has.
  PointFilter(const std::vector<std::string>& conditions,
              const std::vector<ResultStore::Point>& points);

  // The point's parameters in the order of kParameters.
  bool keeps(const std::vector<Cell>& parameters) const;

 private:
  struct Condition {
    std::size_t parameter;  // in kParameters
    std::vector<ParameterValue> values;
  };

  std::vector<Condition> conditions_;
};

}  // namespace quillmere
