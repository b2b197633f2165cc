// A sweep plot ready to draw at any size, and the check that a size holds its layout: every
// text inside the picture, no two texts overlapping, every panel large enough to read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotStyle.h"

namespace quillmere {

struct PlotFigure {
  std::string kind;  // as the messages name it: "heatmap"
  PlotSize defaultSize;
  std::function<void(Canvas&)> draw;
  // The plotting areas of the panels at a size: each must be at least kMinFrame across.
  std::function<std::vector<Box>(PlotSize)> frames;
  // What else a size must give the figure that its texts' boxes do not show, e.g. room
  // between the names under its bars; nothing when it gives it. Empty: nothing else.
  std::function<std::optional<std::string>(PlotSize)> crowding = {};
};

// A text as drawn, with the box it takes.
struct PlacedText {
  std::string text;
  Box box;
};

// The texts a drawing at the size places, measured as they are drawn.
std::vector<PlacedText> placedTexts(const PlotFigure& figure, PlotSize size,
                                    const TextMeasure& measure);

// Why the figure cannot be drawn at the size, e.g. "'0.25' overlaps '0.5'"; nothing when it can.
std::optional<std::string> layoutProblem(const PlotFigure& figure, PlotSize size,
                                         const TextMeasure& measure);

// The largest size a plot may have, either way.
inline constexpr int kMaxPlotPixels = 20000;

// The smallest size that holds the layout, no smaller than `from` either way: the width
// found at the largest height, then the height at that width. Nothing when even
// kMaxPlotPixels either way does not hold it.
std::optional<PlotSize> smallestFit(const PlotFigure& figure, PlotSize from,
                                    const TextMeasure& measure);

}  // namespace quillmere
