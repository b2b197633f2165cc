// Filling the generator's block ahead of use: a portable loop, and the same with AVX2 or
// AVX-512.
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

// The AVX2 fill's steps eight lanes at a time, with two AVX-512 instructions that shorten
// them: the last correction as an unsigned minimum (a fold result below the modulus is
// kept, one at or above it is the smaller after subtracting it), and the conversion to
// double in one instruction (exact, as every state is below 2^53). The multiplies, folds
// and the rounding of the quotient are the AVX2 fill's, so each lane gives the same double.
// A count that is a multiple of 4 but not of 8 ends with a masked group of four.
// (GCC 12 takes the undefined source that its AVX-512 intrinsics pass to the unmasked
// instructions for an uninitialised read.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
[[gnu::target("avx512f,avx512dq")]] void fillAvx512(std::int32_t start, double* uniforms,
                                                    std::int32_t count) {
  const __m512i state = _mm512_set1_epi64(start);
  const __m512i modulus = _mm512_set1_epi64(Random::kModulus);
  const __m512d modulusAsDouble = _mm512_set1_pd(Random::kModulus);
  const __m512d reciprocal = _mm512_set1_pd(1.0 / Random::kModulus);
  for (std::int32_t k = 0; k < count; k += 8) {
    const __mmask8 lanes = count - k >= 8 ? 0xFF : 0x0F;
    const __m512i jumps = _mm512_maskz_loadu_epi64(lanes, &random_detail::kJumps[k + 1]);
    const __m512i product = _mm512_mul_epu32(jumps, state);
    __m512i folded =
        _mm512_add_epi64(_mm512_and_si512(product, modulus), _mm512_srli_epi64(product, 31));
    folded = _mm512_add_epi64(_mm512_and_si512(folded, modulus), _mm512_srli_epi64(folded, 31));
    const __m512i next = _mm512_min_epu64(folded, _mm512_sub_epi64(folded, modulus));

    const __m512d asDouble = _mm512_cvtepu64_pd(next);
    const __m512d estimate = _mm512_mul_pd(asDouble, reciprocal);
    const __m512d remainder = _mm512_fnmadd_pd(estimate, modulusAsDouble, asDouble);
    _mm512_mask_storeu_pd(uniforms + k, lanes, _mm512_fmadd_pd(remainder, reciprocal, estimate));
  }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

bool Random::avx512Available() {
#ifdef QUILLMERE_HAS_AVX2_PATH
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
  return false;
#endif
}

Random::Fill Random::fastestFill() {
#ifdef QUILLMERE_HAS_AVX2_PATH
  // 512-bit work lowers the clock of the whole core for a while on some Intel server
  // processors, and the rest of a run would pay for it; AMD's run it at full speed.
  if (avx512Available() && __builtin_cpu_is("amd")) return Fill::Avx512;
#endif
  return avx2Available() ? Fill::Avx2 : Fill::Portable;
}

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
  // From the last whole group of four kept: the vector fills work in groups of four, and
  // entries filled again get the values they held.
  fillFrom(left / 4 * 4);
}

void Random::fillFrom(std::int32_t from) {
  const std::int32_t start = from == 0 ? blockStart_ : stateOf(uniforms_[from - 1]);
  double* const first = uniforms_ + from;
  const std::int32_t count = kBlock - from;
#ifdef QUILLMERE_HAS_AVX2_PATH
  if (fill_ == Fill::Avx512) return fillAvx512(start, first, count);
  if (fill_ == Fill::Avx2) return fillAvx2(start, first, count);
#endif
  fill(start, first, count);
}

}  // namespace quillmere
