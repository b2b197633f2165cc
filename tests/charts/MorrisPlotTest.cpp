// The Morris plot: its own size, every parameter named once, no name on another name or on
// a dot, dots that fall together named together, and a name moved aside joined to its dot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/RecordingCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/MorrisPlot.h"
#include "charts/plots/PlotFigure.h"

namespace quillmere {
namespace {

const double kNone = std::numeric_limits<double>::quiet_NaN();

bool meet(const Box& a, const Box& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

// The lines of the names: the texts inside the frame.
std::vector<PlotMark> nameLines(const RecordingCanvas& canvas, const Box& frame,
                                const TextMeasure& measure) {
  std::vector<PlotMark> lines;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Text) continue;
    const Box box = measure.box(mark.points[0], mark.text, mark.style);
    if (box.x1 >= frame.x1 && box.x2 <= frame.x2 && box.y1 >= frame.y1 && box.y2 <= frame.y2) {
      lines.push_back(mark);
    }
  }
  return lines;
}

// How often the name stands whole in the lines, between ", " or a line's ends.
int timesNamed(const std::vector<PlotMark>& lines, const std::string& name) {
  int times = 0;
  for (const PlotMark& line : lines) {
    const std::string text = ", " + line.text + ",";
    for (std::size_t at = text.find(" " + name + ","); at != std::string::npos;
         at = text.find(" " + name + ",", at + 1)) {
      ++times;
    }
  }
  return times;
}

class MorrisPlotTest : public ::testing::Test {
 protected:
  const TextMeasure measure;
};

TEST_F(MorrisPlotTest, EveryNameOnceAndClearOfTheOtherNamesAndOfEveryDot) {
  const struct {
    const char* label;
    std::vector<MorrisMark> marks;
    double noiseFloor;
    std::vector<std::string> together;  // a line that names dots falling together
  } cases[] = {
      {"two dots on one spot",
       {{"migration", 0.2, 0.3, 0.1, 0.3},
        {"second_order_cost", 0.2, 0.3, kNone, kNone},
        {"conformism", 0.05, 0.02, 0.01, 0.09}},
       kNone,
       {"migration, second_order_cost"}},
      {"inert parameters at the origin",
       {{"migration", 0.2, 0.3, 0.1, 0.3},
        {"ambiguity", 0, 0, 0, 0},
        {"cows", 0, 0, 0, 0},
        {"second_order_cost", 0, 0, kNone, kNone}},
       0.01,
       {"ambiguity, cows, second_order_cost"}},
      {"a crowd along the diagonal",
       {{"migration", 0.30, 0.28, 0.2, 0.4},
        {"conformism", 0.29, 0.30, 0.2, 0.4},
        {"mutation", 0.31, 0.29, 0.2, 0.4},
        {"win_constant", 0.10, 0.11, 0.05, 0.15},
        {"group_size", 0.11, 0.10, 0.05, 0.15},
        {"dead_weight_loss", 0.12, 0.12, 0.05, 0.15},
        {"value", 0.02, 0.03, 0, 0.05},
        {"cost", 0.03, 0.02, 0, 0.05},
        {"games", 0.025, 0.025, 0, 0.05}},
       0.04,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SensitivityData data{"mean Punisher share over the window", "12 trajectories", {}, c.marks};
    data.noiseFloor = c.noiseFloor;
    const PlotFigure figure = morrisFigure(data, measure);
    // A column wide and 8 cm high, as the other plots of one panel; no growing needed.
    EXPECT_EQ(figure.defaultSize, (PlotSize{1004, 945}));
    ASSERT_EQ(layoutProblem(figure, figure.defaultSize, measure), std::nullopt);
    const MorrisLayout layout = morrisLayout(data, figure.defaultSize, measure);
    RecordingCanvas canvas(figure.defaultSize.width, figure.defaultSize.height);
    figure.draw(canvas);
    const std::vector<PlotMark> lines = nameLines(canvas, layout.frame, measure);
    for (const MorrisMark& mark : c.marks)
      EXPECT_EQ(timesNamed(lines, mark.parameter), 1) << mark.parameter;
    for (const std::string& together : c.together) {
      EXPECT_TRUE(std::ranges::any_of(layout.names, [&](const MarkName& name) {
        std::string joined;
        for (const std::string& line : name.lines) joined += (joined.empty() ? "" : " ") + line;
        return joined == together;
      })) << together;
    }
    std::size_t dots = 0;
    for (const PlotMark& dot : canvas.marks()) {
      if (dot.op != PlotOp::Circle) continue;
      ++dots;
      const Box box{dot.points[0].x - dot.radius, dot.points[0].y - dot.radius,
                    dot.points[0].x + dot.radius, dot.points[0].y + dot.radius};
      for (const PlotMark& line : lines) {
        EXPECT_FALSE(meet(box, measure.box(line.points[0], line.text, line.style)))
            << "'" << line.text << "' on a dot";
      }
    }
    EXPECT_EQ(dots, c.marks.size() + 1);  // and the legend's
    // Names a gap apart, unless lines of one block.
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
      for (std::size_t k = 0; k < i; ++k) {
        const Box& a = layout.names[i].box;
        const Box& b = layout.names[k].box;
        EXPECT_GE(std::max({b.x1 - a.x2, a.x1 - b.x2, b.y1 - a.y2, a.y1 - b.y2}),
                  4 * kPixelsPerPoint / 2 - 0.01)
            << layout.names[i].lines.front() << " and " << layout.names[k].lines.front();
      }
    }
  }
}

// Each name's block stands next to its own dot; one further away has a line to its dot.
TEST_F(MorrisPlotTest, ANameMovedAsideIsJoinedToItsDot) {
  SensitivityData data{"mean Punisher share over the window", "12 trajectories", {}, {}};
  // Inert parameters in the corner of the axes, with no room beside them: above them stand
  // conformism's interval and its name.
  data.marks = {{"migration", 0.2, 0.3, 0.1, 0.3},
                {"conformism", 0.05, 0.02, 0.01, 0.09},
                {"ambiguity", 0, 0, 0, 0},
                {"cows", 0, 0, 0, 0}};
  const PlotFigure figure = morrisFigure(data, measure);
  const std::optional<PlotSize> size = smallestFit(figure, figure.defaultSize, measure);
  ASSERT_TRUE(size);
  const MorrisLayout layout = morrisLayout(data, *size, measure);
  EXPECT_FALSE(layout.crowded);
  RecordingCanvas canvas(size->width, size->height);
  figure.draw(canvas);
  std::size_t leaders = 0;
  for (const MarkName& name : layout.names) {
    const double reach = std::max({name.box.x1 - name.dot.x, name.dot.x - name.box.x2,
                                   name.box.y1 - name.dot.y, name.dot.y - name.box.y2});
    if (!name.leader) {
      EXPECT_LE(reach, 2 * kPixelsPerPoint + 4 * kPixelsPerPoint) << name.lines.front();
      continue;
    }
    ++leaders;
    // A thin line from the dot's edge to the block.
    const bool drawn = std::ranges::any_of(canvas.marks(), [&](const PlotMark& m) {
      return m.op == PlotOp::Polyline && m.points.size() == 2 && m.width < kAxisWidth &&
             std::abs(std::hypot(m.points[0].x - name.dot.x, m.points[0].y - name.dot.y) -
                      1.6 * kPixelsPerPoint) < 0.01;
    });
    EXPECT_TRUE(drawn) << name.lines.front();
  }
  EXPECT_GT(leaders, 0u);
}

}  // namespace
}  // namespace quillmere
