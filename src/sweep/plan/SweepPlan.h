// A sweep expanded: its points with every run-defining value, the replicates, the seeds and
// what each run records. Run r is replicate r mod replicates of point r / replicates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/RunParameters.h"
#include "sweep/plan/SamplingDesign.h"

namespace quillmere {

struct RecordSettings {
  enum class Groups { None, End, Every };

  std::int32_t every = 10;  // series: generations g with g mod every = 0
  Groups groups = Groups::End;
  std::int32_t groupsEvery = 0;  // with Groups::Every
  // Generations g with windowFrom <= g < windowTo feed the run metrics.
  std::int32_t windowFrom = 0;
  std::int32_t windowTo = 0;

  bool seriesDue(std::int32_t generation) const { return generation % every == 0; }
  // `last` is the run's last generation.
  bool groupsDue(std::int32_t generation, std::int32_t last) const;
  // The rows that a whole run of `generations` generations of `groups` groups records.
  std::int64_t seriesRows(std::int32_t generations) const;
  std::int64_t groupRows(std::int32_t generations, std::int32_t groups) const;
};

struct SweepPoint {
  RunParameters parameters;  // read and checked as the command line reads its options
};

struct RunIdentity {
  std::int32_t point;
  std::int32_t replicate;
};

struct SweepPlan {
  std::string sweepText;  // the file as read
  std::int32_t generations = 0;
  std::int32_t replicates = 1;
  std::uint64_t baseSeed = 1;
  bool commonRandomNumbers = false;
  RecordSettings record;
  SamplingDesign design;
  std::vector<std::string> swept;  // option names without "--", in file order (sampled ones)
  std::vector<SweepPoint> points;

  std::int64_t runCount() const { return static_cast<std::int64_t>(points.size()) * replicates; }
  RunIdentity identity(std::int64_t run) const {
    return {static_cast<std::int32_t>(run / replicates),
            static_cast<std::int32_t>(run % replicates)};
  }
  // FNV-1a of the point's parameter values: the same values give the same key in any file.
  std::uint64_t pointKey(std::int32_t point) const;
  // What the point's seeds derive from: its row of the design's seed column when the design
  // shares seeds, else its key.
  std::uint64_t seedKey(std::int32_t point) const;
  std::int32_t seed(std::int64_t run) const;
  // Hex digest of everything that decides the runs' results.
  std::string hash() const;
};

}  // namespace quillmere
