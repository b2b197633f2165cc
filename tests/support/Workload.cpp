/*
 * Divides a generation count by the build's slowdown, but keeps a least count.
 */
#include "support/Workload.h"

#include <algorithm>

namespace quillmere::test {

int slowdown() { return QUILLMERE_TEST_SLOWDOWN; }

int scaledGenerations(int generations, int least) {
  return std::max(least, generations / slowdown());
}

}  // namespace quillmere::test
