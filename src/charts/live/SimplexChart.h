// Per-generation simplex chart: every group as a disc in the triangle of strategy mixes.
#pragma once

#include "charts/canvas/Canvas.h"
#include "model/CGroup.h"

namespace quillmere {

// Plot units: gx, gy are the window size div 10; s is the triangle's height in
// units and l the y of its base.
struct SimplexUnits {
  double gx;
  double gy;
  double s;
  double l;
};

struct SimplexTriangle {
  Point punisher;  // apex
  Point sharer;    // bottom left
  Point grabber;   // bottom right
};

SimplexUnits simplexUnits(int width, int height);
SimplexTriangle simplexTriangle(const SimplexUnits& units);
Box simplexDisc(const SimplexUnits& units, double grabberShare, double punisherShare);

void drawSimplex(Canvas& canvas, const GroupArray& groups, int nGroups);

}  // namespace quillmere
