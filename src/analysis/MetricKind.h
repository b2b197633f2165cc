// What kind of quantity a run metric is; its statistics over replicates follow from the kind.
#pragma once

namespace quillmere {

enum class MetricKind {
  Mean,               // a mean over the record window's generations
  StandardDeviation,  // a sample standard deviation over the record window's generations
  Proportion,         // a part of a whole: of the population, its groups or the window
  Indicator,          // 1 when what it names holds of the run, else 0: over runs, a proportion
  Generation,         // a generation number; absent when what it marks did not happen
};

}  // namespace quillmere
