// Choosing between two values on a random condition without a branch.
#pragma once

#include <concepts>

namespace quillmere {

// ifTrue when condition holds, else ifFalse, by masking: a branch on a random outcome is
// guessed wrong about as often as right, and a compiler may turn a plain ?: into one.
template <std::integral T>
constexpr T selectIf(bool condition, T ifTrue, T ifFalse) {
  const T mask = static_cast<T>(-static_cast<T>(condition));
  return static_cast<T>(ifFalse ^ ((ifTrue ^ ifFalse) & mask));
}

}  // namespace quillmere
