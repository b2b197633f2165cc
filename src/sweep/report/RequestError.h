// A report asked for something the sweep does not hold: bad input, its message naming the
// option, shown as the one error line.
#pragma once

#include <stdexcept>

namespace quillmere {

class RequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quillmere
