// A check that refuses a run for one parameter's text, and the checks the parameters have.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmere {

// One parameter's text as a check reads it. A text that does not convert throws the
// conversion's error, which names this parameter.
class CheckedText {
 public:
  explicit CheckedText(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  std::int32_t integer() const;
  double decimal() const;

 private:
  std::string_view text_;
};

// A check's message when the text fails it, or nullptr when it passes.
using RefusalOf = const char* (*)(const CheckedText& text);

struct ParameterCheck {
  int step;  // its place among the steps of reading (see Parameter::readStep)
  RefusalOf refusal;
};

const char* groupSizeRefusal(const CheckedText& text);
const char* groupCountRefusal(const CheckedText& text);
const char* competitionRefusal(const CheckedText& text);
const char* conformismRefusal(const CheckedText& text);
const char* secondOrderCostRefusal(const CheckedText& text);

}  // namespace quillmere
