// What Python reads of a population after a generation: the shares of the three strategies
// and the average payoff per game, population-wide and per group.
#pragma once

#include <array>
#include <vector>

#include "model/Simulation.h"

namespace quillmere::python {

// The shares as the run log shows them.
std::array<double, 3> shares(const Simulation& simulation);
// The groups' mean payoffs summed in group order, divided by the groups and the games per
// generation, as a sweep's series holds it.
double payoffPerGame(const Simulation& simulation);
// Every group's Grabber, Sharer and Punisher shares, group by group, appended.
void appendGroupShares(const Simulation& simulation, std::vector<double>& values);
// Every group's mean payoff, appended.
void appendGroupPayoffs(const Simulation& simulation, std::vector<double>& values);

}  // namespace quillmere::python
