// Per-generation sweep plot of the population's mean Punisher, Grabber and Sharer shares.
#pragma once

#include "charts/canvas/Canvas.h"
#include "model/PopulationStatistics.h"

namespace quillmere {

double strategyTimeSeriesYUnit(int height);
// Unshifted y of a curve; it is drawn one yUnit lower.
double strategyCurveY(double shareSum, int nGroups, double yUnit);

// Holds the sweep position, which lives for the whole program start and is
// re-seeded at generation 0 of every run.
class StrategyTimeSeries {
 public:
  // The sums are the ones the run log's row for this generation was written from.
  void draw(Canvas& canvas, const StrategySums& sums, int nGroups, int generation);

 private:
  double previousX_ = 0.0;
  double previousYPunisher_ = 0.0;
  double previousYGrabber_ = 0.0;
  double previousYSharer_ = 0.0;
};

}  // namespace quillmere
