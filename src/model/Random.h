// The one random source of a run: the minimal standard generator (multiplier 48271).
#pragma once

#include <cstdint>

namespace quillmere {

class Random {
 public:
  static constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
  static constexpr std::int32_t kMultiplier = 48271;
  static constexpr std::int32_t kStartState = 1;

  explicit Random(std::int32_t state = kStartState) : state_(state) {}

  // Advances one step and returns state / (2^31 - 1), strictly between 0 and 1.
  double Uniform01() {
    state_ = nextState(state_);
    return static_cast<double>(state_) / kModulus;
  }

  // trunc(Uniform01() * n): one step, a value in 0 .. n-1 for n >= 1.
  std::int32_t RandomInt(std::int32_t n) { return static_cast<std::int32_t>(Uniform01() * n); }

  std::int32_t state() const { return state_; }
  void setState(std::int32_t state) { state_ = state; }

  // One step of Schrage's method: (48271 * s) mod (2^31 - 1) without overflow.
  static constexpr std::int32_t nextState(std::int32_t s) {
    constexpr std::int32_t quotient = kModulus / kMultiplier;   // 44488
    constexpr std::int32_t remainder = kModulus % kMultiplier;  // 3399
    const std::int32_t hi = s / quotient;
    const std::int32_t lo = s % quotient;
    const std::int32_t t = kMultiplier * lo - remainder * hi;
    return t > 0 ? t : t + kModulus;
  }

 private:
  std::int32_t state_;
};

}  // namespace quillmere
