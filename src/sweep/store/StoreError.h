// The one error of the sweep database: a file refused as input, or a read or write that failed.
#pragma once

#include <stdexcept>
#include <string>

namespace quillmere {

class StoreError : public std::runtime_error {
 public:
  enum class Kind { Refused, Failed };  // the file is not ours, or reading/writing it failed
  StoreError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace quillmere
