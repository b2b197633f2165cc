// Filling the generator's block ahead of use: the same loops, compiled twice.
#include "model/Random.h"

namespace quillmere {

namespace {

// Plain loops the compiler vectorises: the jumps, then the divisions.
[[gnu::always_inline]] inline void fill(std::int32_t start, std::int32_t* ahead, double* uniforms,
                                        std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    ahead[k] = random_detail::multiplyMod(start, random_detail::kJumps[k + 1]);
  }
  for (std::int32_t k = 0; k < count; ++k) {
    uniforms[k] = static_cast<double>(ahead[k]) / Random::kModulus;
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLMERE_HAS_AVX2_PATH 1
[[gnu::target("avx2")]] void fillAvx2(std::int32_t start, std::int32_t* ahead, double* uniforms,
                                      std::int32_t count) {
  fill(start, ahead, uniforms, count);
}
#endif

}  // namespace

bool Random::avx2Available() {
#ifdef QUILLMERE_HAS_AVX2_PATH
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

void Random::fillBlock() {
#ifdef QUILLMERE_HAS_AVX2_PATH
  if (fill_ == Fill::Avx2) {
    fillAvx2(blockStart_, ahead_, uniforms_, kBlock);
    next_ = 0;
    return;
  }
#endif
  fill(blockStart_, ahead_, uniforms_, kBlock);
  next_ = 0;
}

}  // namespace quillmere
