// Per-generation group bar chart: one cell per group with its Grabber, Sharer and Punisher bars.
#pragma once

#include "charts/canvas/Canvas.h"
#include "model/CGroup.h"

namespace quillmere {

// Grid side, cell width and height, and the bar unit (a tenth of a cell's width).
struct GroupBarGrid {
  int gridSide;
  double cw;
  double ch;
  double u;
};

struct GroupBarBoxes {
  Box cell;
  Box grabber;
  Box sharer;
  Box punisher;
};

GroupBarGrid groupBarGrid(int width, int height, int nGroups);
GroupBarBoxes groupBarBoxes(const GroupBarGrid& grid, int group, double grabberShare,
                            double punisherShare);

void drawGroupBars(Canvas& canvas, const GroupArray& groups, int nGroups);

}  // namespace quillmere
