// Keeps what quillmere.run returns of every generation: the population's shares and average
// payoff per game, and when asked every group's shares and mean payoff. Ctrl-C ends the run
// between two generations.
#pragma once

#include <cstdint>
#include <vector>

#include "python/SignalPoll.h"
#include "run/RunLoop.h"

namespace quillmere::python {

class GenerationRecorder : public GenerationObserver {
 public:
  GenerationRecorder(std::int32_t generations, std::int32_t nGroups, bool groups,
                     SignalPoll& signals);

  bool proceed(std::int32_t) override { return !signals_.raised(); }
  void generationDone(const Simulation& simulation, std::int32_t generation) override;

  // Generations x 3, generations, generations x groups x 3, generations x groups; the group
  // arrays are empty unless asked for.
  std::vector<double> shares, payoff, groupShares, groupPayoff;

 private:
  bool groups_;
  SignalPoll& signals_;
};

}  // namespace quillmere::python
