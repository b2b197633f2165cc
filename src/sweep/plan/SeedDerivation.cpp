// SplitMix64 (Steele, Lea and Flood 2014): a mixer whose nearby inputs give unrelated outputs.
#include "sweep/plan/SeedDerivation.h"

namespace quillmere {

std::uint64_t splitMix64(std::uint64_t x) {
  std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::int32_t deriveSeed(std::uint64_t baseSeed, std::uint64_t key, std::int64_t replicate,
                        bool commonRandomNumbers) {
  std::uint64_t s = splitMix64(baseSeed);
  if (!commonRandomNumbers) s = splitMix64(s ^ key);
  s = splitMix64(s ^ static_cast<std::uint64_t>(replicate));
  return static_cast<std::int32_t>(1 + s % 2147483646ULL);
}

}  // namespace quillmere
