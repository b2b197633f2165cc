// Drawing a figure onto a canvas that keeps only its texts' boxes, and searching the sizes.
#include "charts/plots/PlotFigure.h"

#include <algorithm>

namespace quillmere {

namespace {

// Shapes are dropped; only where the texts go matters here.
class TextBoxCanvas : public Canvas {
 public:
  // The measure is kept by reference and must outlive the canvas.
  TextBoxCanvas(PlotSize size, const TextMeasure& measure) : size_(size), measure_(measure) {}

  // Drawing code reads the size from the canvas, as drawPage does to place the x title, so these
  // must give the size under test.
  int Width() const override { return size_.width; }
  int Height() const override { return size_.height; }

  void polyline(const std::vector<Point>&, Rgb, double) override {}
  void fillPolygon(const std::vector<Point>&, Rgb, double) override {}
  void fillCircle(Point, double, Rgb, double) override {}
  void text(Point at, const std::string& text, const TextStyle& style) override {
    texts_.push_back({text, measure_.box(at, text, style)});
  }

  // Callable only on a canvas that is being given up, because the list is moved out rather than
  // copied.
  std::vector<PlacedText> texts() && { return std::move(texts_); }

 protected:
  void drawRectangle(int, int, int, int) override {}
  void drawEllipse(int, int, int, int) override {}
  void moveTo(int, int) override {}
  void lineTo(int, int) override {}

 private:
  PlotSize size_;
  const TextMeasure& measure_;
  std::vector<PlacedText> texts_;
};

// Boxes that only touch do not overlap; a hundredth of a pixel is rounding.
constexpr double kSlack = 0.01;

// The boxes must share more than the slack both across and up. One ending at x = 100 and one
// starting there pass, since 100 < 99.99 is false.
bool overlap(const Box& a, const Box& b) {
  return a.x1 < b.x2 - kSlack && b.x1 < a.x2 - kSlack && a.y1 < b.y2 - kSlack &&
         b.y1 < a.y2 - kSlack;
}

bool inside(const Box& box, PlotSize size) {
  return box.x1 >= -kSlack && box.y1 >= -kSlack && box.x2 <= size.width + kSlack &&
         box.y2 <= size.height + kSlack;
}

bool fits(const PlotFigure& figure, PlotSize size, const TextMeasure& measure) {
  return !layoutProblem(figure, size, measure);
}

// The least value in [low, high] at which fitsAt holds, given that it holds at high.
int leastFitting(int low, int high, const std::function<bool(int)>& fitsAt) {
  while (low < high) {
    // At this point high is known to fit and the answer is not below low, provided that whatever
    // fits at one value also fits at larger ones. From 0 to 10 with 7 the least that fits, the
    // tries are 5, 8, 7 and 6, and 7 is returned.
    const int middle = low + (high - low) / 2;
    if (fitsAt(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return high;
}

}  // namespace

std::vector<PlacedText> placedTexts(const PlotFigure& figure, PlotSize size,
                                    const TextMeasure& measure) {
  TextBoxCanvas canvas(size, measure);
  figure.draw(canvas);
  return std::move(canvas).texts();
}

std::optional<std::string> layoutProblem(const PlotFigure& figure, PlotSize size,
                                         const TextMeasure& measure) {
  // The frames and the crowding are checked before the texts, which need a whole drawing, and the
  // first problem found is the one reported.
  for (const Box& frame : figure.frames(size)) {
    if (frame.x2 - frame.x1 < kMinFrame || frame.y2 - frame.y1 < kMinFrame) {
      return "a panel is smaller than 1.2 cm";
    }
  }
  // Calling an empty std::function throws, so a figure without a crowding check is passed over.
  if (figure.crowding) {
    if (std::optional<std::string> crowded = figure.crowding(size)) return crowded;
  }
  const std::vector<PlacedText> texts = placedTexts(figure, size, measure);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!inside(texts[i].box, size)) return "'" + texts[i].text + "' reaches out of the picture";
    // Each text is compared with those drawn before it, so every pair is tested once and the
    // message names the earlier text first.
    for (std::size_t k = 0; k < i; ++k) {
      if (overlap(texts[i].box, texts[k].box)) {
        return "'" + texts[k].text + "' overlaps '" + texts[i].text + "'";
      }
    }
  }
  return std::nullopt;
}

std::optional<PlotSize> smallestFit(const PlotFigure& figure, PlotSize from,
                                    const TextMeasure& measure) {
  // Both searches rely on their upper end fitting. This test secures it for the width, and the
  // width found then secures it for the height.
  if (!fits(figure, {kMaxPlotPixels, kMaxPlotPixels}, measure)) return std::nullopt;
  // Each try lays out and draws the figure again; halving keeps that to about 15 tries over the
  // full 20000 pixels.
  const int width = leastFitting(from.width, kMaxPlotPixels, [&](int w) {
    return fits(figure, {w, kMaxPlotPixels}, measure);
  });
  const int height = leastFitting(from.height, kMaxPlotPixels, [&](int h) {
    return fits(figure, {width, h}, measure);
  });
  return PlotSize{width, height};
}

}  // namespace quillmere
