// Filling the generator's block ahead of use: the same loops, compiled twice.
#include "model/Random.h"

#include <cmath>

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
// The same jumps in 256-bit lanes. The division becomes a multiply by the reciprocal and
// one correction by the exact remainder: for every state, 1 to 2^31 - 2, this gives the
// correctly rounded quotient, the same double as the division (checked for all of them).
[[gnu::target("avx2,fma")]] void fillAvx2(std::int32_t start, std::int32_t* ahead, double* uniforms,
                                          std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    ahead[k] = random_detail::multiplyMod(start, random_detail::kJumps[k + 1]);
  }
  constexpr double modulus = Random::kModulus;
  constexpr double reciprocal = 1.0 / modulus;
  for (std::int32_t k = 0; k < count; ++k) {
    const double state = ahead[k];
    const double estimate = state * reciprocal;
    const double remainder = std::fma(-estimate, modulus, state);
    uniforms[k] = std::fma(remainder, reciprocal, estimate);
  }
}
#endif

}  // namespace

bool Random::avx2Available() {
#ifdef QUILLMERE_HAS_AVX2_PATH
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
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
