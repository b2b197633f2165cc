// The checks that refuse a run, with the messages the window shows.
#include "run/ParameterCheck.h"

#include "model/CGroup.h"
#include "run/TextConversion.h"

namespace quillmere {

std::int32_t CheckedText::integer() const { return StrToInt(text_); }

double CheckedText::decimal() const { return StrToFloat(text_); }

// Negative odd sizes are odd too. The member slots and the group array hold no more than
// their limits.
const char* groupSizeRefusal(const CheckedText& text) {
  const std::int32_t size = text.integer();
  if (size % 2 != 0) return "Group size must be even number!";
  if (size < 2 || size > kMaxGroupSize) return "Group size must be between 2 and 50!";
  return nullptr;
}

const char* groupCountRefusal(const CheckedText& text) {
  const std::int32_t count = text.integer();
  if (count < 1 || count > kMaxGroups) return "Number of groups must be between 1 and 25!";
  return nullptr;
}

// The box's text while no item has been chosen.
const char* competitionRefusal(const CheckedText& text) {
  if (text.text() == "Choose a Value") {
    return "Choose a value for the frequency of group competition!!";
  }
  return nullptr;
}

// Read as a whole number for the check, as a decimal for the run.
const char* conformismRefusal(const CheckedText& text) {
  if (text.integer() <= 0) return "Level of Conformism must be a positive integer!!";
  return nullptr;
}

const char* secondOrderCostRefusal(const CheckedText& text) {
  if (text.decimal() < 0) return "Cost for 2nd Order Punishment must be positive!!";
  return nullptr;
}

}  // namespace quillmere
