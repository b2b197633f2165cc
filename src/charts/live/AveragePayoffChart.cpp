// Average payoff chart scale and drawing.
#include "charts/live/AveragePayoffChart.h"

#include "charts/live/TimeSeriesSweep.h"

namespace quillmere {

// Each call draws one segment of the curve, from the point kept by the previous call to the new
// average, and keeps the new point for the next. Calls must come in generation order, because
// generation 0 seeds the previous y. The canvas height is split into twelve units, ten of them for
// v from 0 to 10.
double averagePayoffYUnit(int height) { return height * (1 / 12.0); }

double averagePayoffY(double payoffSum, int nGroups, int gamesPerGeneration, double yUnit) {
  // In a double: the product of two accepted counts may exceed a 32-bit integer.
  const double divisor = static_cast<double>(nGroups) * gamesPerGeneration;
  // A sum of 600 over 4 groups and 300 games gives v = 6000 / 1200 = 5.
  const double v = payoffSum * 10 / divisor;
  return (10 - v) * yUnit;
}

void AveragePayoffChart::draw(Canvas& canvas, const GroupArray& groups, int nGroups, int generation,
                              int gamesPerGeneration) {
  const double xStep = sweepXStep(canvas.Width());
  const double yUnit = averagePayoffYUnit(canvas.Height());
  double sum = 0.0;
  for (int g = 0; g < nGroups; ++g) {
    sum = sum + groups[g].meanPayoff;
  }
  const double y = averagePayoffY(sum, nGroups, gamesPerGeneration, yUnit);

  double x = 0.0;
  if (!sweepRestarts(generation)) {
    x = previousX_ + xStep;
  } else {
    if (generation == 0) {
      previousY_ = y;
    }
    previousX_ = 0.0;
  }

  canvas.setPenWidth(1);
  canvas.setPenColor(Color::Blue);
  canvas.MoveTo(previousX_, previousY_ + yUnit);
  canvas.LineTo(x, y + yUnit);

  canvas.setPenColor(Color::White);
  canvas.Rectangle(x + 2, 0, x + 10, canvas.Height());

  previousX_ = x;
  previousY_ = y;
}

}  // namespace quillmere
