// The frame of text every sweep plot has around its panels: a title and a caption on top,
// a legend under them, the axis titles at the bottom and on the left; and the grid of
// panels (small multiples) inside.
#pragma once

#include <string>
#include <vector>

#include "charts/Canvas.h"
#include "charts/PlotStyle.h"
#include "charts/TextMeasure.h"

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

struct PageLayout {
  std::vector<std::string> titleLines;
  std::vector<std::string> captionLines;
  double legendTitleBaseline = 0;
  std::vector<PlacedEntry> entries;
  Box body;  // what the panels, and a colour bar, may take
};

// At most this many panels are laid out; more are refused before drawing.
inline constexpr int kMaxPanels = 25;

PageLayout pageLayout(const PageText& text, PlotSize size, const TextMeasure& measure);
// The axis titles are centred on the panels and shortened to their extent.
void drawPage(Canvas& canvas, const PageText& text, const PageLayout& layout, const Box& panels,
              const TextMeasure& measure);

// Columns for a number of panels: a row of up to three, then a square-ish grid.
int panelColumns(int panels);
// The area split into equal cells, row by row.
std::vector<Box> panelCells(const Box& area, int panels);

// The baseline that centres a text of this size on y.
double centredBaseline(double y, double size, const TextMeasure& measure);
// A panel's title along the top of its cell, shortened to the cell's width; the height it takes.
double panelTitleHeight(const TextMeasure& measure);
void drawPanelTitle(Canvas& canvas, const Box& cell, const std::string& title,
                    const TextMeasure& measure);

}  // namespace quillmere
