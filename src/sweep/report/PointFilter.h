// The points a report keeps: `--where KEY=V1[,V2...]`, repeatable, keeps a point when its
// value of every KEY given is one of those listed.
#pragma once

#include <string>
#include <vector>

#include "sweep/store/ResultStore.h"

namespace quillmere {

class PointFilter {
 public:
  // KEY is an option name or a column; numbers match by value (0.10 is 0.1). Throws
  // RequestError for a condition that is not KEY=VALUE[,VALUE...], a KEY no parameter has or
  // given twice, a number that is none, and a value no point of the sweep has.
  PointFilter(const std::vector<std::string>& conditions,
              const std::vector<ResultStore::Point>& points);

  // The point's parameters in the order of kParameters.
  bool keeps(const std::vector<Cell>& parameters) const;

 private:
  struct Condition {
    std::size_t parameter;     // in kParameters
    std::vector<Cell> values;  // a number as a double, a game as its name
  };

  std::vector<Condition> conditions_;
};

}  // namespace quillmere
