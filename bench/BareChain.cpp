// The bare chain as a whole process: N steps of the minimal standard generator by
// Schrage's method, each step waiting for the one before and converted to a double, as
// the reference that a headless run of N draws is timed against. No dependencies; the
// sum of the draws is printed so that no step can be left out.
//
//   bare_chain N    (N defaults to 51292066, the draws of a default headless run)
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int32_t schrageStep(std::int32_t s) {
  const std::int32_t hi = s / 44488;
  const std::int32_t lo = s % 44488;
  const std::int32_t t = 48271 * lo - 3399 * hi;
  return t > 0 ? t : t + 2147483647;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t n = 51292066;
  if (argc == 2) {
    char* end = nullptr;
    errno = 0;
    n = std::strtoll(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || errno != 0) n = 0;
  }
  if (argc > 2 || n <= 0) {
    std::fprintf(stderr, "bare_chain: N must be a positive whole number of steps\n");
    return 2;
  }
  std::int32_t s = 1;
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    s = schrageStep(s);
    sum += static_cast<double>(s) / 2147483647;
  }
  std::printf("%d %.17g\n", s, sum);
  return 0;
}
