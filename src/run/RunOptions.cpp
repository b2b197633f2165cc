// Option names of the boxes.
#include "run/RunOptions.h"

namespace quillmere {

// Maps a box to its option name by linear search; the group-competition choice is answered first
// because kBoxOptions has no entry for it.
std::string optionName(Control control) {
  if (control == Control::cmbFreqOfGroup) return kCompetitionOption;
  for (const BoxOption& box : kBoxOptions) {
    if (box.control == control) return box.name;
  }
  return "";
}

// at() throws std::out_of_range for an index outside 0 to 4.
std::string competitionItem(std::int32_t index) { return kCompetitionItems.at(index); }

}  // namespace quillmere
