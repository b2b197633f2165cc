// Group bar chart geometry and drawing.
#include "charts/live/GroupBarChart.h"

#include <cmath>

namespace quillmere {

// Places the groups row by row in a square grid and shows each group's three shares as bars rising
// from the bottom of its cell. The grid is worked out once per drawing from the canvas size, and
// each group's index and shares then give its boxes. Integer division keeps cell sizes to whole
// pixels, and 20 pixels of the height stay outside the grid.
GroupBarGrid groupBarGrid(int width, int height, int nGroups) {
  const int gridSide = static_cast<int>(std::sqrt(static_cast<double>(nGroups)));
  const double cw = static_cast<double>(width / gridSide);
  const double ch = static_cast<double>((height - 20) / gridSide);
  return {gridSide, cw, ch, cw * 0.1};
}

GroupBarBoxes groupBarBoxes(const GroupBarGrid& grid, int group, double grabberShare,
                            double punisherShare) {
  const int c = group % grid.gridSide;
  const int r = group / grid.gridSide;
  const double left = c * grid.cw;
  const double top = r * grid.ch;
  const double bottom = r * grid.ch + grid.ch;
  // The Sharer bar is the remainder, whatever freqSharer holds.
  const double sharerShare = 1 - punisherShare - grabberShare;
  // In a cell 200 wide, u is 20, so the bars span 20 to 60, 80 to 120 and 140 to 180. A share of
  // 0.25 starts its bar at 0.75 of the cell's height.
  return {
      {left, top, left + grid.cw, bottom},
      {left + grid.u, (1 - grabberShare) * grid.ch + top, left + 3 * grid.u, bottom},
      {left + 4 * grid.u, (1 - sharerShare) * grid.ch + top, left + 6 * grid.u, bottom},
      {left + 7 * grid.u, (1 - punisherShare) * grid.ch + top, left + 9 * grid.u, bottom},
  };
}

void drawGroupBars(Canvas& canvas, const GroupArray& groups, int nGroups) {
  const GroupBarGrid grid = groupBarGrid(canvas.Width(), canvas.Height(), nGroups);

  // The pen is never set here; it stays the canvas's thin black one.
  canvas.setBrushColor(Color::Aqua);
  for (int i = 0; i < nGroups; ++i) {
    const Box cell = groupBarBoxes(grid, i, groups[i].freqGrabber, groups[i].freqPunisher).cell;
    canvas.Rectangle(cell.x1, cell.y1, cell.x2, cell.y2);
  }

  // Bars follow in a second pass, since the filled cells would cover them.
  for (int i = 0; i < nGroups; ++i) {
    const GroupBarBoxes b = groupBarBoxes(grid, i, groups[i].freqGrabber, groups[i].freqPunisher);
    canvas.setBrushColor(Color::Green);
    canvas.Rectangle(b.grabber.x1, b.grabber.y1, b.grabber.x2, b.grabber.y2);
    canvas.setBrushColor(Color::Red);
    canvas.Rectangle(b.sharer.x1, b.sharer.y1, b.sharer.x2, b.sharer.y2);
    canvas.setBrushColor(Color::Blue);
    canvas.Rectangle(b.punisher.x1, b.punisher.y1, b.punisher.x2, b.punisher.y2);
  }
}

}  // namespace quillmere
