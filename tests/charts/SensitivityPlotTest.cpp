// The names under the sensitivity bars: at every size the plot accepts, no two of them touch,
// whether they stand across, broken after hyphens or upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "charts/canvas/RecordingCanvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotFigure.h"
#include "charts/plots/SensitivityPlot.h"

namespace quillmere {
namespace {

const std::vector<std::string> kNames{"migration",   "conformism", "mutation",    "win-constant",
                                      "ambiguity",   "groups",     "value",       "competition",
                                      "second_cost", "cows",       "assimilation"};

// The first `count` names, and the seed's bars last.
SensitivityData indices(std::size_t count) {
  SensitivityData data{"punisher_share_mean", "N = 64", {}, {}};
  for (std::size_t i = 0; i < count; ++i) {
    const double s = 0.05 * static_cast<double>(i % 5);
    data.bars.push_back({kNames[i % kNames.size()] + (i < kNames.size() ? "" : "_2"), s, s - 0.1,
                         s + 0.1, s + 0.2, s, s + 0.4, false});
  }
  data.bars.push_back({"seed", 0.02, -0.05, 0.1, 0.7, 0.1, 1.8, true});
  return data;
}

struct Name {
  std::string text;  // a line of a broken name is a text of its own
  Box box;
  bool upright;
};

// The texts drawn below the panel, each with its box as the font measures it.
std::vector<Name> namesUnderTheBars(const PlotFigure& figure, PlotSize size,
                                    const TextMeasure& measure) {
  RecordingCanvas canvas(size.width, size.height);
  figure.draw(canvas);
  const Box panel = figure.frames(size).at(0);
  std::vector<Name> names;
  for (const PlotMark& mark : canvas.marks()) {
    if (mark.op != PlotOp::Text) continue;
    const Box box = measure.box(mark.points[0], mark.text, mark.style);
    if (box.y1 >= panel.y2 && box.x1 >= panel.x1) {
      names.push_back({mark.text, box, mark.style.vertical});
    }
  }
  return names;
}

double centreOf(const Box& box) { return (box.x1 + box.x2) / 2; }

// How far apart two boxes are along the axis on which they do not overlap; negative when
// they intersect.
double apart(const Box& a, const Box& b) {
  return std::max({b.x1 - a.x2, a.x1 - b.x2, b.y1 - a.y2, a.y1 - b.y2});
}

TEST(SensitivityPlotTest, NamesUnderTheBarsNeverTouchAtAnAcceptedSize) {
  const TextMeasure measure;
  const double gap = 4 * kPixelsPerPoint / 2;  // a space's width or more
  enum Form { Across, Broken, Upright, Refused };
  const struct {
    int width;
    std::size_t parameters;
    Form form;
  } cases[] = {
      {2055, 3, Across}, {2055, 5, Across},  {2055, 10, Broken},  {2055, 24, Upright},
      {1004, 2, Across}, {1004, 5, Upright}, {1004, 10, Upright}, {1004, 24, Refused},
      {700, 3, Upright}, {700, 6, Upright},  {400, 2, Refused},   {5000, 60, Upright},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.parameters << " parameters, " << c.width << " px");
    const PlotFigure figure = sensitivityFigure(indices(c.parameters), measure);
    const PlotSize size{c.width, figure.defaultSize.height};
    const std::optional<std::string> problem = layoutProblem(figure, size, measure);
    EXPECT_EQ(!problem, c.form != Refused) << problem.value_or("");
    // A refused width is drawn at the smallest size that fits it instead.
    const PlotSize drawn =
        problem ? smallestFit(figure, {c.width, size.height}, measure).value() : size;
    EXPECT_FALSE(layoutProblem(figure, drawn, measure));
    const std::vector<Name> names = namesUnderTheBars(figure, drawn, measure);
    ASSERT_GE(names.size(), c.parameters + 1);
    if (c.form != Refused) {
      const bool broken = names.size() > c.parameters + 1;
      EXPECT_EQ(names.front().upright, c.form == Upright);
      EXPECT_EQ(broken, c.form == Broken);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t k = 0; k < i; ++k) {
        // The lines of one broken name, centred one above the other, need only not meet.
        const bool oneName = std::abs(centreOf(names[i].box) - centreOf(names[k].box)) < 1;
        EXPECT_GE(apart(names[i].box, names[k].box), oneName ? 0 : gap - 0.01)
            << "'" << names[k].text << "' and '" << names[i].text << "'";
      }
    }
  }
}

// Broken names keep every character in order: "win-" above "constant".
TEST(SensitivityPlotTest, ABrokenNameReadsWholeFromItsLines) {
  const TextMeasure measure;
  const PlotFigure figure = sensitivityFigure(indices(10), measure);
  const std::vector<Name> names =
      namesUnderTheBars(figure, {2055, figure.defaultSize.height}, measure);
  std::vector<std::string> joined;
  double lastCentre = -1;
  for (const Name& name : names) {
    if (!joined.empty() && std::abs(centreOf(name.box) - lastCentre) < 1) {
      joined.back() += name.text;
    } else {
      joined.push_back(name.text);
    }
    lastCentre = centreOf(name.box);
  }
  std::vector<std::string> expected(kNames.begin(), kNames.begin() + 10);
  expected.push_back("seed");
  EXPECT_EQ(joined, expected);
  EXPECT_GT(names.size(), expected.size());  // some were broken
}

}  // namespace
}  // namespace quillmere
