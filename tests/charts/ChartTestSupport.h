// Builders of expected canvas calls and of group arrays for the chart tests.
#pragma once

#include <utility>
#include <vector>

#include "charts/canvas/RecordingCanvas.h"
#include "model/CGroup.h"

namespace quillmere::testing {

struct Style {
  Color pen = Color::Black;
  int penWidth = 1;
  Color brush = Color::White;
};

inline CanvasCall rectangle(int x1, int y1, int x2, int y2, Style s) {
  return {CanvasOp::Rectangle, x1, y1, x2, y2, s.pen, s.penWidth, s.brush};
}

inline CanvasCall ellipse(int x1, int y1, int x2, int y2, Style s) {
  return {CanvasOp::Ellipse, x1, y1, x2, y2, s.pen, s.penWidth, s.brush};
}

inline CanvasCall moveTo(int x, int y, Style s) {
  return {CanvasOp::MoveTo, x, y, 0, 0, s.pen, s.penWidth, s.brush};
}

inline CanvasCall lineTo(int x, int y, Style s) {
  return {CanvasOp::LineTo, x, y, 0, 0, s.pen, s.penWidth, s.brush};
}

// A stroke from one point to another: MoveTo then LineTo in the same style.
inline std::vector<CanvasCall> stroke(int x1, int y1, int x2, int y2, Style s) {
  return {moveTo(x1, y1, s), lineTo(x2, y2, s)};
}

inline std::vector<CanvasCall> concat(std::vector<std::vector<CanvasCall>> parts) {
  std::vector<CanvasCall> all;
  for (auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Calls recorded from index `first` on.
inline std::vector<CanvasCall> callsFrom(const RecordingCanvas& canvas, std::size_t first) {
  const auto& calls = canvas.calls();
  return {calls.begin() + static_cast<std::ptrdiff_t>(first), calls.end()};
}

inline void setShares(CGroup& group, double grabber, double sharer, double punisher) {
  group.freqGrabber = grabber;
  group.freqSharer = sharer;
  group.freqPunisher = punisher;
}

}  // namespace quillmere::testing
