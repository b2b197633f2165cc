// Strategy time series scale and drawing.
#include "charts/live/StrategyTimeSeries.h"

#include "charts/live/TimeSeriesSweep.h"

namespace quillmere {

double strategyTimeSeriesYUnit(int height) { return height * (1 / 120.0); }

double strategyCurveY(double shareSum, int nGroups, double yUnit) {
  const double pct = shareSum * 100 / nGroups;
  return (100 - pct) * yUnit;
}

void StrategyTimeSeries::draw(Canvas& canvas, const StrategySums& sums, int nGroups,
                              int generation) {
  const double xStep = sweepXStep(canvas.Width());
  const double yUnit = strategyTimeSeriesYUnit(canvas.Height());
  const double yPunisher = strategyCurveY(sums.punisher, nGroups, yUnit);
  const double yGrabber = strategyCurveY(sums.grabber, nGroups, yUnit);
  const double ySharer = strategyCurveY(sums.sharer, nGroups, yUnit);

  double x = 0.0;
  if (!sweepRestarts(generation)) {
    x = previousX_ + xStep;
  } else {
    // Only a new run starts from its own values; a later restart draws a
    // vertical stroke from the last point.
    if (generation == 0) {
      previousYPunisher_ = yPunisher;
      previousYGrabber_ = yGrabber;
      previousYSharer_ = ySharer;
    }
    previousX_ = 0.0;
  }

  canvas.setPenWidth(1);
  canvas.setPenColor(Color::Blue);
  canvas.MoveTo(previousX_, previousYPunisher_ + yUnit);
  canvas.LineTo(x, yPunisher + yUnit);
  canvas.setPenColor(Color::Green);
  canvas.MoveTo(previousX_, previousYGrabber_ + yUnit);
  canvas.LineTo(x, yGrabber + yUnit);
  canvas.setPenColor(Color::Red);
  canvas.MoveTo(previousX_, previousYSharer_ + yUnit);
  canvas.LineTo(x, ySharer + yUnit);

  // The white bar just ahead of the pen erases the previous sweep.
  canvas.setPenColor(Color::White);
  canvas.Rectangle(x + 2, 0, x + 10, canvas.Height());

  previousX_ = x;
  previousYPunisher_ = yPunisher;
  previousYGrabber_ = yGrabber;
  previousYSharer_ = ySharer;
}

}  // namespace quillmere
