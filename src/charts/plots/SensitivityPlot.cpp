// Bars side by side per parameter, first order left and total right, each with its interval
// as a whisker; a Morris design's effects are MorrisPlot's.
#include "charts/plots/SensitivityPlot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "charts/plots/MorrisPlot.h"
#include "charts/plots/PlotText.h"

namespace quillmere {

namespace {

// Okabe and Ito's orange and blue, told apart by readers with any colour vision.
constexpr Rgb kFirstOrderColour{230, 159, 0};
constexpr Rgb kTotalColour{0, 114, 178};
// Okabe and Ito's vermillion for the seed: noise, not a parameter.
constexpr Rgb kNoiseColour{213, 94, 0};

// The layout sets low and high to the first and last tick, so the plot box spans exactly the ticks
// and yOf can place a value without knowing the data.
struct Frame {
  Box plot;
  double low, high;
};

// Canvas y grows downwards, so low lands on the box's bottom edge y2 and high on its top edge y1.
// With ticks from 0 to 1 and a box from y1 = 40 to y2 = 140, the value 0.25 gives 140 - 0.25 * 100
// = 115. High and low must differ, or this divides by zero.
double yOf(const Frame& frame, double value) {
  return frame.plot.y2 -
         (value - frame.low) / (frame.high - frame.low) * (frame.plot.y2 - frame.plot.y1);
}

// The title and the caption wrap onto as many lines across the picture before the last is
// shortened.
constexpr int kHeadingLines = 3;

struct Heading {
  std::vector<std::string> title;
  std::vector<std::string> caption;
};

// Both barLayout and drawBars build the heading here from the same size, so the depth reserved
// above the bars matches the lines drawn. The width leaves one gap free on either side.
Heading headingAt(const SensitivityData& data, PlotSize size, const TextMeasure& measure) {
  const std::string title = "Sobol' indices of " + data.metric;
  const double width = size.width - 2 * kGap;
  return {wrapped(measure, title, kLabelSize, width, kHeadingLines),
          wrapped(measure, data.caption, kTickLabelSize, width, kHeadingLines)};
}

// How much deeper the heading reaches than one line of title and one of caption.
double headingDepthBeyondOneLine(const Heading& heading, const TextMeasure& measure) {
  // An empty caption wraps to no lines at all, and its unsigned size minus 1 would wrap round to a
  // huge number. Counting at least one line first gives 0 there, and 2 for a text of three lines.
  const auto beyondOne = [](const std::vector<std::string>& lines) {
    return static_cast<double>(std::max<std::size_t>(lines.size(), 1) - 1);
  };
  return beyondOne(heading.title) * lineSpacing(measure, kLabelSize) +
         beyondOne(heading.caption) * lineSpacing(measure, kTickLabelSize);
}

void drawHeading(Canvas& canvas, const Heading& heading, const TextMeasure& measure) {
  double baseline = kGap + kLabelSize;
  for (const std::string& line : heading.title) {
    canvas.text({kGap, baseline}, line, {kLabelSize});
    baseline += lineSpacing(measure, kLabelSize);
  }
  // The loop leaves the baseline one title spacing below the last title line. That spacing is
  // taken back before the step down to the caption, so the gap between the two is the same for one
  // title line or three.
  baseline += kGap / 2 + kTickLabelSize - lineSpacing(measure, kLabelSize);
  for (const std::string& line : heading.caption) {
    canvas.text({kGap, baseline}, line, {kTickLabelSize});
    baseline += lineSpacing(measure, kTickLabelSize);
  }
}

void drawValueAxis(Canvas& canvas, const Frame& frame, const std::vector<double>& ticks,
                   const std::string& name) {
  drawLine(canvas, {frame.plot.x1, frame.plot.y1}, {frame.plot.x1, frame.plot.y2}, kInk,
           kAxisWidth);
  // The labels are formatted with the distance between ticks as well as the tick itself. A single
  // tick has no distance, so 1 stands in for it.
  const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
  for (const double tick : ticks) {
    const double y = yOf(frame, tick);
    drawLine(canvas, {frame.plot.x1 - kTickLength, y}, {frame.plot.x1, y}, kInk, kAxisWidth);
    // Text is placed by its baseline, so lowering it by about a third of the font size brings the
    // digits level with the tick.
    canvas.text({frame.plot.x1 - kTickLength - kGap / 2, y + kTickLabelSize * 0.35},
                tickLabel(tick, step), {kTickLabelSize, TextAnchor::End});
  }
  canvas.text({kGap + kLabelSize, (frame.plot.y1 + frame.plot.y2) / 2}, name,
              {kLabelSize, TextAnchor::Middle, true});
}

// The stem runs between the interval's ends and each end gets a crossbar reaching one tick length
// to either side. Both ends must be finite; drawBars checks that before calling.
void drawWhisker(Canvas& canvas, double x, double low, double high, const Frame& frame) {
  const double half = kTickLength;
  drawLine(canvas, {x, yOf(frame, low)}, {x, yOf(frame, high)}, kInk, kAxisWidth);
  for (const double end : {low, high}) {
    drawLine(canvas, {x - half, yOf(frame, end)}, {x + half, yOf(frame, end)}, kInk, kAxisWidth);
  }
}

// The point is the lower left corner of the coloured square and also the text's baseline, so the
// square stands on the line the text is written on.
void drawLegendEntry(Canvas& canvas, Point at, Rgb colour, const std::string& text) {
  const double side = kTickLabelSize;
  canvas.fillPolygon(
      {{at.x, at.y - side}, {at.x + side, at.y - side}, {at.x + side, at.y}, {at.x, at.y}}, colour,
      1.0);
  canvas.text({at.x + side + kGap / 2, at.y}, text, {kTickLabelSize});
}

// The names under the bars keep this much room between neighbours, so that two never read
// as one.
constexpr double kNameGap = kGap / 2;

// Across when each name fits its slot; else broken after its underscores onto lines when
// every piece fits; else upright, reading upwards.
enum class NameForm { Across, Broken, Upright };

// The entries in lines follow the order of data.bars, and drawBarName looks them up by the bar's
// index. One form holds for all bars of a picture.
struct BarNames {
  NameForm form = NameForm::Across;
  std::vector<std::vector<std::string>> lines;  // per bar, one line unless broken
  double depth = 0;                             // from the axis to below the lowest name
  bool crowded = false;                         // even upright names leave no room between them
};

// "win_constant" as "win_" and "constant", as titles break a long name; nothing when a
// piece is wider than the room.
std::optional<std::vector<std::string>> brokenName(const TextMeasure& measure,
                                                   const std::string& name, double room) {
  // Every line holds at least one character, so a limit of as many lines as the name has
  // characters never forces the rest onto a last line. Only a piece too wide by itself gets
  // shortened.
  std::vector<std::string> lines =
      wrapped(measure, name, kTickLabelSize, room, static_cast<int>(name.size()));
  // Joining the lines again shows whether anything was lost: "win_" and "constant" give back
  // "win_constant", while an ellipsis does not. A space dropped at a line break also makes the two
  // differ, so such a name counts as unbreakable too.
  std::string whole;
  for (const std::string& line : lines) whole += line;
  if (whole != name) return std::nullopt;  // a piece was shortened
  return lines;
}

// Tries the three forms in order of preference and takes the first that suits every bar. The depth
// it returns decides where barLayout puts the bottom of the plot, so it has to match the way
// drawBarName places the text.
BarNames barNames(const SensitivityData& data, const TextMeasure& measure, double slot) {
  const double room = slot - kNameGap;
  const double up = measure.ascent(kTickLabelSize), down = measure.descent(kTickLabelSize);
  BarNames names;
  double widest = 0;
  for (const SensitivityBar& bar : data.bars) {
    widest = std::max(widest, measure.width(bar.parameter, kTickLabelSize));
  }
  if (widest <= room) {
    for (const SensitivityBar& bar : data.bars) names.lines.push_back({bar.parameter});
    names.depth = kGap + up + down;
    return names;
  }
  names.form = NameForm::Broken;
  // Starts at one line, so that the subtraction below cannot go under zero.
  std::size_t most = 1;
  for (const SensitivityBar& bar : data.bars) {
    std::optional<std::vector<std::string>> lines = brokenName(measure, bar.parameter, room);
    // One name that cannot be broken turns all of them upright, so the rest need not be tried.
    if (!lines) {
      names.form = NameForm::Upright;
      break;
    }
    most = std::max(most, lines->size());
    names.lines.push_back(std::move(*lines));
  }
  if (names.form == NameForm::Broken) {
    names.depth =
        kGap + up + down + static_cast<double>(most - 1) * lineSpacing(measure, kTickLabelSize);
    return names;
  }
  // The loop above may have stored broken lines for the bars before the one that failed. Without
  // clearing them, the indices would no longer match the bars.
  names.lines.clear();
  for (const SensitivityBar& bar : data.bars) names.lines.push_back({bar.parameter});
  // An upright name reaches down by its length, so the widest name sets the depth. Across the slot
  // it takes only the height of the font, which is what the crowding test compares with the room.
  names.depth = kGap + widest;
  names.crowded = up + down > room;
  return names;
}

struct BarLayout {
  Frame frame;
  double slot;
  BarNames names;
};

// One layout for drawing, for the panel's size and for the room between the names.
BarLayout barLayout(const SensitivityData& data, const TextMeasure& measure, PlotSize size) {
  const std::vector<double> ticks = sensitivityTicks(data);
  // Room for the legend's row above the top tick's label.
  const double top = kGap * 4 + kLabelSize + kTickLabelSize * 2 +
                     headingDepthBeyondOneLine(headingAt(data, size, measure), measure);
  // The tick labels get the width of "-0.25" whatever the ticks are, so the left edge does not
  // move with the data.
  const double left = kGap * 2 + kLabelSize + measure.width("-0.25", kTickLabelSize) + kTickLength;
  const double right = size.width - kGap * 2.0;
  const double slot =
      (right - left) / static_cast<double>(std::max<std::size_t>(data.bars.size(), 1));
  // The order matters: the slot's width decides the form of the names, and their depth then
  // decides the bottom edge. The width does not depend on the depth, so one pass is enough.
  BarNames names = barNames(data, measure, slot);
  const double bottom = size.height - kGap - names.depth;
  return {{{left, top, right, bottom}, ticks.front(), ticks.back()}, slot, std::move(names)};
}

void drawBarName(Canvas& canvas, const BarNames& names, std::size_t i, double centre, double axis,
                 const TextMeasure& measure) {
  // Turned to read upwards, a name has its ascent to the left of the baseline and its descent to
  // the right. With an ascent of 9 and a descent of 3 the baseline goes 3 right of the centre, and
  // the letters cover 6 on either side of it.
  const double up = measure.ascent(kTickLabelSize), down = measure.descent(kTickLabelSize);
  if (names.form == NameForm::Upright) {
    // Anchored at its end, an upright name hangs down from the point.
    canvas.text({centre + (up - down) / 2, axis + kGap}, names.lines[i][0],
                {kTickLabelSize, TextAnchor::End, true});
    return;
  }
  double baseline = axis + kGap + up;
  for (const std::string& line : names.lines[i]) {
    canvas.text({centre, baseline}, line, {kTickLabelSize, TextAnchor::Middle});
    baseline += lineSpacing(measure, kTickLabelSize);
  }
}

void drawBars(Canvas& canvas, const SensitivityData& data, const TextMeasure& measure) {
  const std::vector<double> ticks = sensitivityTicks(data);
  const BarLayout layout = barLayout(data, measure, {canvas.Width(), canvas.Height()});
  const Frame& frame = layout.frame;
  const double top = frame.plot.y1;
  drawHeading(canvas, headingAt(data, {canvas.Width(), canvas.Height()}, measure), measure);
  drawValueAxis(canvas, frame, ticks, "index");
  // The line at zero is drawn apart from the plot's bottom edge, because the ticks can start below
  // zero when an index or its interval is negative.
  drawLine(canvas, {frame.plot.x1, yOf(frame, 0)}, {frame.plot.x2, yOf(frame, 0)}, kInk,
           kAxisWidth);
  const double slot = layout.slot;
  // Each bar takes 0.3 of the slot and stands 1 pixel off the centre. In a slot of 100 the left
  // bar covers -31 to -1 and the right one 1 to 31, which leaves 38 between neighbouring
  // parameters.
  const double barWidth = slot * 0.3;
  for (std::size_t i = 0; i < data.bars.size(); ++i) {
    const SensitivityBar& bar = data.bars[i];
    const double centre = frame.plot.x1 + slot * (static_cast<double>(i) + 0.5);
    const struct {
      double value, low, high, x;
      Rgb colour;
    } pair[] = {{bar.s1, bar.s1Low, bar.s1High, centre - barWidth / 2 - 1,
                 bar.noise ? kNoiseColour : kFirstOrderColour},
                {bar.st, bar.stLow, bar.stHigh, centre + barWidth / 2 + 1,
                 bar.noise ? kNoiseColour : kTotalColour}};
    for (const auto& b : pair) {
      // A value that is NaN or infinite leaves out its bar and whisker, but the other bar of the
      // pair and the name are still drawn.
      if (!std::isfinite(b.value)) continue;
      // The polygon runs from zero to the value, so a negative index hangs below the zero line.
      const double y0 = yOf(frame, 0), y1 = yOf(frame, b.value);
      canvas.fillPolygon({{b.x - barWidth / 2, y0},
                          {b.x + barWidth / 2, y0},
                          {b.x + barWidth / 2, y1},
                          {b.x - barWidth / 2, y1}},
                         b.colour, 1.0);
      if (std::isfinite(b.low) && std::isfinite(b.high))
        drawWhisker(canvas, b.x, b.low, b.high, frame);
    }
    drawBarName(canvas, layout.names, i, centre, frame.plot.y2, measure);
  }
  // The legend is set from the right edge leftwards. Each entry starts at the width of its own
  // text and all texts to its right, plus an allowance for the squares and gaps, so a changed
  // label must be changed in these measured strings as well.
  const double legendY = top - kGap * 1.5;
  drawLegendEntry(canvas,
                  {frame.plot.x2 - measure.width("first order S1  total ST", kTickLabelSize) -
                       kTickLabelSize * 3,
                   legendY},
                  kFirstOrderColour, "first order S1");
  if (std::ranges::any_of(data.bars, [](const SensitivityBar& bar) { return bar.noise; })) {
    drawLegendEntry(
        canvas,
        {frame.plot.x2 - measure.width("seed (noise)  first order S1  total ST", kTickLabelSize) -
             kTickLabelSize * 4.5,
         legendY},
        kNoiseColour, "seed (noise)");
  }
  drawLegendEntry(
      canvas,
      {frame.plot.x2 - measure.width("total ST", kTickLabelSize) - kTickLabelSize * 1.5, legendY},
      kTotalColour, "total ST");
}

}  // namespace

std::vector<double> sensitivityTicks(const SensitivityData& data) {
  // Starting from 0 and 1 keeps the whole range of an index in view and the range at least 1 wide.
  // Values from -0.04 to 1.1 widen it to exactly those ends before the ticks are chosen.
  double low = 0, high = 1;
  for (const SensitivityBar& bar : data.bars) {
    for (const double value : {bar.s1, bar.s1Low, bar.s1High, bar.st, bar.stLow, bar.stHigh}) {
      // An infinite end would stretch the axis without limit, so only finite numbers count.
      if (!std::isfinite(value)) continue;
      low = std::min(low, value);
      high = std::max(high, value);
    }
  }
  return niceTicks(low, high, 6);
}

PlotFigure sensitivityFigure(SensitivityData data, const TextMeasure& measure) {
  if (data.bars.empty()) return morrisFigure(std::move(data), measure);
  // The callbacks share one constant copy of the data, which lives as long as any of them does.
  // The measure is held by reference only.
  const auto shared = std::make_shared<const SensitivityData>(std::move(data));
  return {"sensitivity",
          {static_cast<int>(std::lround(kColumnWidthCm * kPixelsPerCm)),
           static_cast<int>(std::lround(kSensitivityHeightCm * kPixelsPerCm))},
          [shared, &measure](Canvas& canvas) { drawBars(canvas, *shared, measure); },
          [shared, &measure](PlotSize size) {
            return std::vector<Box>{barLayout(*shared, measure, size).frame.plot};
          },
          [shared, &measure](PlotSize size) -> std::optional<std::string> {
            // The warning depends on the size asked for: names that crowd in a narrow picture may
            // have room in a wider one.
            if (!barLayout(*shared, measure, size).names.crowded) return std::nullopt;
            return "the parameters' names under the bars have no room between them";
          }};
}

}  // namespace quillmere
