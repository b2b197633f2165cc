// Waiting for a condition with a bound, so that a test that goes wrong fails instead of hanging.
#pragma once

#include <chrono>
#include <functional>

namespace quillmere::test {

// Far longer than anything a test waits for takes, even on a loaded machine under the
// sanitizers: reaching it means the awaited thing will not happen.
inline constexpr std::chrono::seconds kPatience{120};

// Checks `holds` until it is true or `bound` has passed; tells whether it came true.
[[nodiscard]] bool waitUntil(const std::function<bool()>& holds,
                             std::chrono::milliseconds bound = kPatience);

}  // namespace quillmere::test
