// Each run's seed from the sweep's base seed and the run's identity alone, so that no
// schedule, resume or shard can change it.
#pragma once

#include <cstdint>

namespace quillmere {

// The output function of SplitMix64 applied to x + 0x9E3779B97F4A7C15.
std::uint64_t splitMix64(std::uint64_t x);

// s = splitMix64(base); unless common: s = splitMix64(s ^ key); s = splitMix64(s ^ replicate);
// seed = 1 + s mod 2147483646, a start state of the generator (1 .. 2^31 - 2). In a grid (and
// an lhs design) the key is the point's key from its parameter values (SweepPlan::pointKey),
// not its place in the file, so a sweep can grow without changing the seeds of its runs. In a
// sobol or morris design with the seed as a factor the key is the point's row of the seed
// column (SweepPlan::seedKey), which growing the design leaves alone too. With common random
// numbers every point gets the same seed for the same replicate.
std::int32_t deriveSeed(std::uint64_t baseSeed, std::uint64_t key, std::int64_t replicate,
                        bool commonRandomNumbers);

}  // namespace quillmere
