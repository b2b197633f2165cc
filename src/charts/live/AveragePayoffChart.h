// Per-generation sweep plot of the population's average payoff per game.
#pragma once

#include "charts/canvas/Canvas.h"
#include "model/CGroup.h"

namespace quillmere {

double averagePayoffYUnit(int height);
// Unshifted y of the curve for a sum of the groups' mean payoffs; it is drawn one yUnit lower.
double averagePayoffY(double payoffSum, int nGroups, int gamesPerGeneration, double yUnit);

// Holds its own sweep position, separate from the strategy time series.
class AveragePayoffChart {
 public:
  void draw(Canvas& canvas, const GroupArray& groups, int nGroups, int generation,
            int gamesPerGeneration);

 private:
  double previousX_ = 0.0;
  double previousY_ = 0.0;
};

}  // namespace quillmere
