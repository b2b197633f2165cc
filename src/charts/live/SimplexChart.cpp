// Simplex chart geometry and drawing.
#include "charts/live/SimplexChart.h"

#include <cmath>

namespace quillmere {

// Maps each group's strategy mix to a disc in a triangle whose corners stand for pure strategies.
// Positions are worked out in plot units and scaled to pixels by gx and gy, so the triangle and
// the discs must use the same units. Each drawing clears the canvas first and keeps nothing
// between calls.
SimplexUnits simplexUnits(int width, int height) {
  // The height of an equilateral triangle of side 8: the root of 64 - 16.
  const double s = std::sqrt(48.0);
  return {static_cast<double>(width / 10), static_cast<double>(height / 10), s, 1.5 + s};
}

SimplexTriangle simplexTriangle(const SimplexUnits& units) {
  return {{5 * units.gx, 1.5 * units.gy},
          {1 * units.gx, units.l * units.gy},
          {9 * units.gx, units.l * units.gy}};
}

Box simplexDisc(const SimplexUnits& units, double grabberShare, double punisherShare) {
  // Half Grabbers and half Punishers give cx = 4 + 1 + 2 = 7, midway between the corners at 9 and
  // 5.
  const double cx = grabberShare * 8 + 1 + punisherShare * 4;
  const double cy = units.l - units.s * punisherShare;
  return {units.gx * (cx - 0.2), units.gy * (cy - 0.2), units.gx * (cx + 0.2),
          units.gy * (cy + 0.2)};
}

void drawSimplex(Canvas& canvas, const GroupArray& groups, int nGroups) {
  const SimplexUnits units = simplexUnits(canvas.Width(), canvas.Height());

  // The pen is left as it is: the clearing outline shows the previous call's pen.
  canvas.setBrushColor(Color::White);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());

  canvas.setPenWidth(2);
  canvas.setPenColor(Color::Blue);
  const SimplexTriangle t = simplexTriangle(units);
  canvas.MoveTo(t.punisher.x, t.punisher.y);
  canvas.LineTo(t.sharer.x, t.sharer.y);
  canvas.MoveTo(t.sharer.x, t.sharer.y);
  canvas.LineTo(t.grabber.x, t.grabber.y);
  canvas.MoveTo(t.grabber.x, t.grabber.y);
  canvas.LineTo(t.punisher.x, t.punisher.y);

  canvas.setBrushColor(Color::Red);
  for (int i = 0; i < nGroups; ++i) {
    const Box disc = simplexDisc(units, groups[i].freqGrabber, groups[i].freqPunisher);
    canvas.Ellipse(disc.x1, disc.y1, disc.x2, disc.y2);
  }
}

}  // namespace quillmere
