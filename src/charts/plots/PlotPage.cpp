// Layout and drawing of the text around a plot's panels, and the grid of panels.
#include "charts/plots/PlotPage.h"

#include <algorithm>
#include <cmath>

#include "charts/plots/PlotText.h"

namespace quillmere {

namespace {

// Sets the page out from the top down and draws it from the result. pageLayout wraps the title and
// caption, places the legend under them, takes room for the axis titles off the left and bottom,
// and leaves the rest as the body. drawPage takes the legend's positions from the layout but works
// out the baselines of the title and caption again, so a change to the spacing in one must be made
// in the other. The panel functions split an area into cells and reserve and draw the title lines
// on top of each.
constexpr int kTitleLines = 3;
constexpr int kCaptionLines = 4;

double swatchWidth(LegendMark mark) {
  return mark == LegendMark::Line ? 2 * kLabelSize : 0.8 * kLabelSize;
}

// Entries after the legend's title, side by side, a new row when the width is used up.
// Gives the bottom of the last row.
double placeLegend(const Legend& legend, double top, double width, const TextMeasure& measure,
                   PageLayout& layout) {
  // Without entries the legend takes no height, and its title is dropped as well; drawPage tests
  // for the same case.
  if (legend.entries.empty()) return top;
  const double rowHeight = lineSpacing(measure, kLabelSize);
  double baseline = top + measure.ascent(kLabelSize);
  layout.legendTitleBaseline = baseline;
  double x = kGap;
  if (!legend.title.empty()) x += measure.width(legend.title + ':', kLabelSize) + kGap;
  for (const LegendEntry& entry : legend.entries) {
    const double entryWidth =
        swatchWidth(entry.mark) + kGap / 2 + measure.width(entry.label, kLabelSize);
    // An entry already at the left edge stays there even if it is too wide, since a new row would
    // give it no more room. On a page 400 wide, an entry of 120 at x = 300 would end at 420, past
    // 383, and moves down a row.
    if (x > kGap && x + entryWidth > width - kGap) {
      baseline += rowHeight;
      x = kGap;
    }
    layout.entries.push_back({x, x + swatchWidth(entry.mark) + kGap / 2, baseline});
    x += entryWidth + 1.5 * kGap;
  }
  return baseline + measure.descent(kLabelSize);
}

void drawSwatch(Canvas& canvas, const LegendEntry& entry, const PlacedEntry& at,
                const TextMeasure& measure) {
  // Text hangs from its baseline, so the mark is raised by about a third of the ascent to stand
  // level with the letters.
  const double middle = at.baseline - measure.ascent(kLabelSize) * 0.35;
  const double size = swatchWidth(entry.mark);
  switch (entry.mark) {
    case LegendMark::Line:
      drawLine(canvas, {at.x, middle}, {at.x + size, middle}, entry.colour, kMeanLineWidth);
      break;
    case LegendMark::Dot:
      // The swatch is about 26.7 pixels wide and the radius about 10.7, which leaves some space on
      // both sides of the dot.
      canvas.fillCircle({at.x + size / 2, middle}, size / 2.5, entry.colour, 1);
      break;
    case LegendMark::Shade:
      canvas.fillPolygon(corners({at.x, middle - size / 2, at.x + size, middle + size / 2}),
                         entry.colour, 1);
      break;
  }
}

}  // namespace

PageLayout pageLayout(const PageText& text, PlotSize size, const TextMeasure& measure,
                      AxisTitleRoom axisTitles) {
  PageLayout layout;
  layout.axisTitles = axisTitles;
  const double width = size.width - 2 * kGap;
  layout.titleLines = wrapped(measure, text.title, kLabelSize, width, kTitleLines);
  layout.captionLines = wrapped(measure, text.caption, kTickLabelSize, width, kCaptionLines);
  double top = kGap;
  top += static_cast<double>(layout.titleLines.size()) * lineSpacing(measure, kLabelSize);
  top += static_cast<double>(layout.captionLines.size()) * lineSpacing(measure, kTickLabelSize);
  // The legend gets the full width because placeLegend takes off the gaps itself, whereas the
  // title and caption are wrapped to a width already reduced by them.
  top = placeLegend(text.legend, top, size.width, measure, layout);

  const auto titleRoom = [&](const std::string& title, int lines) {
    if (title.empty()) return 0.0;
    // One line takes its ascent and descent, each further line a line spacing, and half a gap
    // parts the title from the panels.
    return measure.ascent(kLabelSize) + measure.descent(kLabelSize) +
           (lines - 1) * lineSpacing(measure, kLabelSize) + kGap / 2;
  };
  const double left = kGap + titleRoom(text.yTitle, axisTitles.y);
  const double bottom = size.height - kGap - titleRoom(text.xTitle, axisTitles.x);
  layout.body = {left, top + kGap, size.width - kGap, bottom};
  return layout;
}

// The y title runs upwards, so it wraps to the height of the panels while the x title wraps to
// their width. More lines shrink the body and with it these extents, which is why
// layoutWithAxisTitles asks again after each layout.
AxisTitleRoom axisTitleRoom(const PageText& text, const Box& panels, const TextMeasure& measure) {
  const auto lines = [&](const std::string& title, double extent) {
    return static_cast<int>(wrapped(measure, title, kLabelSize, extent, kAxisTitleLines).size());
  };
  return {lines(text.xTitle, panels.x2 - panels.x1), lines(text.yTitle, panels.y2 - panels.y1)};
}

void drawPage(Canvas& canvas, const PageText& text, const PageLayout& layout, const Box& panels,
              const TextMeasure& measure) {
  double baseline = kGap + measure.ascent(kLabelSize);
  for (const std::string& line : layout.titleLines) {
    canvas.text({kGap, baseline}, line, {kLabelSize});
    baseline += lineSpacing(measure, kLabelSize);
  }
  // The baseline was set for a line of label size. Exchanging the ascents keeps the line's top
  // where it was: with ascents of 25 and 22 the baseline moves up by 3.
  baseline += measure.ascent(kTickLabelSize) - measure.ascent(kLabelSize);
  for (const std::string& line : layout.captionLines) {
    canvas.text({kGap, baseline}, line, {kTickLabelSize});
    baseline += lineSpacing(measure, kTickLabelSize);
  }
  if (!text.legend.entries.empty() && !text.legend.title.empty()) {
    canvas.text({kGap, layout.legendTitleBaseline}, text.legend.title + ':', {kLabelSize});
  }
  // Placed entries match the legend's by index, so the text must be the one the layout was made
  // from.
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const LegendEntry& entry = text.legend.entries[i];
    drawSwatch(canvas, entry, layout.entries[i], measure);
    canvas.text({layout.entries[i].labelX, layout.entries[i].baseline}, entry.label, {kLabelSize});
  }
  const double spacing = lineSpacing(measure, kLabelSize);
  // Wrapping to the number of lines the layout reserved keeps the title from growing into the
  // panels.
  const std::vector<std::string> xLines =
      wrapped(measure, text.xTitle, kLabelSize, panels.x2 - panels.x1, layout.axisTitles.x);
  // The last line sits at the bottom.
  double xBaseline = canvas.Height() - kGap - measure.descent(kLabelSize) -
                     (static_cast<double>(xLines.size()) - 1) * spacing;
  for (const std::string& line : xLines) {
    canvas.text({(panels.x1 + panels.x2) / 2, xBaseline}, line, {kLabelSize, TextAnchor::Middle});
    xBaseline += spacing;
  }
  // The lines of the turned title stand side by side, the first nearest the picture's edge, so
  // each next one moves right by a line spacing.
  double x = kGap + measure.ascent(kLabelSize);
  for (const std::string& line :
       wrapped(measure, text.yTitle, kLabelSize, panels.y2 - panels.y1, layout.axisTitles.y)) {
    canvas.text({x, (panels.y1 + panels.y2) / 2}, line, {kLabelSize, TextAnchor::Middle, true});
    x += spacing;
  }
}

int panelColumns(int panels) {
  // At least one column is given even for no panels, because panelCells divides by the result.
  if (panels <= 3) return std::max(panels, 1);
  if (panels == 4) return 2;
  if (panels <= 9) return 3;
  return panels <= 16 ? 4 : 5;
}

std::vector<Box> panelCells(const Box& area, int panels) {
  const int columns = panelColumns(panels);
  // Rounds up, so a last row that is only partly filled still counts: 7 panels in 3 columns give
  // (7 + 2) / 3 = 3 rows. For no panels the single row avoids a division by zero, and no cells are
  // returned.
  const int rows = std::max((panels + columns - 1) / columns, 1);
  const double width = (area.x2 - area.x1) / columns;
  const double height = (area.y2 - area.y1) / rows;
  std::vector<Box> cells;
  for (int i = 0; i < panels; ++i) {
    // The remainder gives the column and the quotient the row: with 3 columns, panel 4 is in the
    // second column of the second row.
    const double x = area.x1 + (i % columns) * width;
    const double y = area.y1 + (i / columns) * height;
    cells.push_back({x, y, x + width, y + height});
  }
  return cells;
}

double centredBaseline(double y, double size, const TextMeasure& measure) {
  // y grows downwards, so the baseline lies below the centre. With an ascent of 30 and a descent
  // of 10 it is at y + 10, and the text spans y - 20 to y + 20.
  return y + (measure.ascent(size) - measure.descent(size)) / 2;
}

double panelTitleHeight(const TextMeasure& measure, int lines) {
  // Must be given the same number of lines as drawPanelTitle, or the title and the plotting area
  // below it no longer match.
  return measure.ascent(kLabelSize) + measure.descent(kLabelSize) +
         (lines - 1) * lineSpacing(measure, kLabelSize) + kGap / 2;
}

void drawPanelTitle(Canvas& canvas, const Box& cell, const std::string& title,
                    const TextMeasure& measure, int lines) {
  double baseline = cell.y1 + measure.ascent(kLabelSize);
  for (const std::string& line : wrapped(measure, title, kLabelSize, cell.x2 - cell.x1, lines)) {
    canvas.text({cell.x1, baseline}, line, {kLabelSize});
    baseline += lineSpacing(measure, kLabelSize);
  }
}

int panelTitleLines(const std::vector<std::string>& titles, double width,
                    const TextMeasure& measure) {
  // Starts at one, so a line is counted even when there are no titles. Taking the most over all
  // titles lets one height serve all panels.
  std::size_t most = 1;
  for (const std::string& title : titles) {
    most = std::max(most, wrapped(measure, title, kLabelSize, width, kPanelTitleLines).size());
  }
  return static_cast<int>(most);
}

}  // namespace quillmere
