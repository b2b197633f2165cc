// The frame of text every sweep plot has around its panels: a title and a caption on top,
// a legend under them, the axis titles at the bottom and on the left; and the grid of
// panels (small multiples) inside.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "charts/canvas/Canvas.h"
#include "charts/canvas/TextMeasure.h"
#include "charts/plots/PlotStyle.h"

namespace quillmere {

enum class LegendMark { Line, Dot, Shade };

struct LegendEntry {
  std::string label;
  Rgb colour;
  LegendMark mark;
};

// "conformism: • 1 • 3 • 5"; empty when there are no entries.
struct Legend {
  std::string title;
  std::vector<LegendEntry> entries;
};

struct PageText {
  std::string title;
  std::string caption;
  Legend legend;
  std::string xTitle;  // empty: none
  std::string yTitle;
};

// An entry of the legend, placed: its mark from x, its label from labelX, on a baseline.
struct PlacedEntry {
  double x;
  double labelX;
  double baseline;
};

// The lines the page leaves for each axis title.
struct AxisTitleRoom {
  int x = 1;
  int y = 1;
};

// An axis title wraps onto at most this many lines along its panels before it is shortened.
inline constexpr int kAxisTitleLines = 5;

struct PageLayout {
  AxisTitleRoom axisTitles;
  std::vector<std::string> titleLines;
  std::vector<std::string> captionLines;
  double legendTitleBaseline = 0;
  std::vector<PlacedEntry> entries;
  Box body;  // what the panels, and a colour bar, may take
};

// At most this many panels are laid out; more are refused before drawing.
inline constexpr int kMaxPanels = 25;

PageLayout pageLayout(const PageText& text, PlotSize size, const TextMeasure& measure,
                      AxisTitleRoom axisTitles = {});
// The lines the axis titles take, wrapped to the extent of the panels.
AxisTitleRoom axisTitleRoom(const PageText& text, const Box& panels, const TextMeasure& measure);

// A plot's layout whose page leaves the axis titles the lines they take along its panels:
// `layoutIn(page)` lays the plot out in the page's body, `panelsOf(layout)` gives the box
// around its panels. The room only grows, so this ends within kAxisTitleLines rounds.
template <typename LayoutIn, typename PanelsOf>
auto layoutWithAxisTitles(const PageText& text, PlotSize size, const TextMeasure& measure,
                          LayoutIn layoutIn, PanelsOf panelsOf) {
  AxisTitleRoom room;
  for (;;) {
    auto layout = layoutIn(pageLayout(text, size, measure, room));
    const AxisTitleRoom needed = axisTitleRoom(text, panelsOf(layout), measure);
    if (needed.x <= room.x && needed.y <= room.y) return layout;
    room = {std::max(room.x, needed.x), std::max(room.y, needed.y)};
  }
}

// The axis titles are centred on the panels, wrapped to their extent on the lines the
// layout leaves, and the last line shortened when they need more.
void drawPage(Canvas& canvas, const PageText& text, const PageLayout& layout, const Box& panels,
              const TextMeasure& measure);

// Columns for a number of panels: a row of up to three, then a square-ish grid.
int panelColumns(int panels);
// The area split into equal cells, row by row.
std::vector<Box> panelCells(const Box& area, int panels);

// The baseline that centres a text of this size on y.
double centredBaseline(double y, double size, const TextMeasure& measure);
// A panel's title along the top of its cell, wrapped onto `lines` lines of the cell's width
// and the last shortened when it needs more; the height they take.
double panelTitleHeight(const TextMeasure& measure, int lines = 1);
void drawPanelTitle(Canvas& canvas, const Box& cell, const std::string& title,
                    const TextMeasure& measure, int lines = 1);
// The lines the longest of the titles takes across a cell this wide, at most kPanelTitleLines.
inline constexpr int kPanelTitleLines = 4;
int panelTitleLines(const std::vector<std::string>& titles, double width,
                    const TextMeasure& measure);

}  // namespace quillmere
