// Text that fits a width: titles and captions wrapped onto lines, labels shortened with an
// ellipsis, both measured in the font that draws them.
#pragma once

#include <string>
#include <vector>

#include "charts/canvas/TextMeasure.h"

namespace quillmere {

// From one baseline to the next.
double lineSpacing(const TextMeasure& measure, double size);

// The text, cut at a character and ended with "…" when it is wider than width.
std::string shortened(const TextMeasure& measure, const std::string& text, double size,
                      double width);

// The words of the text on lines no wider than width, at most maxLines of them; what does
// not fit on the last line is shortened. A word wider than the line is broken after its
// '_', '=', ',' or '-' (a name and its value: "second_order_" "cost=0.01,"), and only a
// piece that is wider still is shortened. No lines for an empty text.
std::vector<std::string> wrapped(const TextMeasure& measure, const std::string& text, double size,
                                 double width, int maxLines);

}  // namespace quillmere
