// Filling the generator's block ahead of use: a portable loop, and the same with AVX2.
#include "model/Random.h"

#include <algorithm>
#include <cmath>

#include "model/InstructionPaths.h"

#ifdef QUILLMERE_X86_PATHS
#include <immintrin.h>
#endif

namespace quillmere {

namespace {

// A plain loop: the jumps from the start, each state divided by the modulus.
[[gnu::always_inline]] inline void fill(std::int32_t start, double* uniforms, std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t state = random_detail::multiplyMod(
        start, static_cast<std::uint32_t>(random_detail::kJumps[k + 1]));
    uniforms[k] = static_cast<double>(state) / Random::kModulus;
  }
}

#ifdef QUILLMERE_X86_PATHS
#define QUILLMERE_HAS_AVX2_PATH 1
static_assert(random_detail::kBlock % 4 == 0);
// The same jumps four lanes at a time: one 32 x 32-bit multiply per lane, the two folds,
// and the last correction as an add of the carry out of bit 31 (a fold result is at most
// 2^31, and 2^31 - 1 and 2^31 stand for 0 and 1). The division becomes a multiply by the
// reciprocal and one correction by the exact remainder: for every state, 1 to 2^31 - 2,
// this gives the correctly rounded quotient, the same double as the division (checked for
// all of them).
[[gnu::target("avx2,fma")]] void fillAvx2(std::int32_t start, double* uniforms,
                                          std::int32_t count) {
  const __m256i state = _mm256_set1_epi64x(start);
  const __m256i modulus = _mm256_set1_epi64x(Random::kModulus);
  const __m256i one = _mm256_set1_epi64x(1);
  // A 64-bit integer below 2^52 read as a double: OR-ed into the bits of 2^52, minus 2^52.
  const __m256i twoTo52Bits = _mm256_set1_epi64x(0x4330000000000000);
  const __m256d twoTo52 = _mm256_set1_pd(4503599627370496.0);
  const __m256d modulusAsDouble = _mm256_set1_pd(Random::kModulus);
  const __m256d reciprocal = _mm256_set1_pd(1.0 / Random::kModulus);
  for (std::int32_t k = 0; k < count; k += 4) {
    const __m256i jumps =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&random_detail::kJumps[k + 1]));
    const __m256i product = _mm256_mul_epu32(jumps, state);
    __m256i folded =
        _mm256_add_epi64(_mm256_and_si256(product, modulus), _mm256_srli_epi64(product, 31));
    folded = _mm256_add_epi64(_mm256_and_si256(folded, modulus), _mm256_srli_epi64(folded, 31));
    const __m256i carry = _mm256_srli_epi64(_mm256_add_epi64(folded, one), 31);
    const __m256i next = _mm256_and_si256(_mm256_add_epi64(folded, carry), modulus);

    const __m256d asDouble =
        _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(next, twoTo52Bits)), twoTo52);
    const __m256d estimate = _mm256_mul_pd(asDouble, reciprocal);
    const __m256d remainder = _mm256_fnmadd_pd(estimate, modulusAsDouble, asDouble);
    _mm256_storeu_pd(uniforms + k, _mm256_fmadd_pd(remainder, reciprocal, estimate));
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

void Random::nextBlock() {
  const std::int32_t left = kBlock - next_;
  const std::int32_t before = state();
  std::copy(uniforms_ + next_, uniforms_ + kBlock, uniforms_);
  blockStart_ = before;
  next_ = 0;
  // From the last whole group of four kept: the AVX2 fill works four at a time, and
  // entries filled again get the values they held.
  fillFrom(left / 4 * 4);
}

void Random::fillFrom(std::int32_t from) {
  const std::int32_t start = from == 0 ? blockStart_ : stateOf(uniforms_[from - 1]);
#ifdef QUILLMERE_HAS_AVX2_PATH
  if (fill_ == Fill::Avx2) {
    fillAvx2(start, uniforms_ + from, kBlock - from);
    return;
  }
#endif
  fill(start, uniforms_ + from, kBlock - from);
}

}  // namespace quillmere
