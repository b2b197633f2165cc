// The horizontal sweep shared by the two time-series charts.
#pragma once

namespace quillmere {

// Generations that span the window's width before the sweep restarts at the left edge.
inline constexpr int kSweepGenerations = 5000;

inline double sweepXStep(int width) { return width * 0.0002; }

inline bool sweepRestarts(int generation) { return generation % kSweepGenerations == 0; }

}  // namespace quillmere
