// How much work a process test gives the programs it starts. A build whose programs run many
// times slower than a release build (under the sanitizers) says so at configure time, and the
// tests shrink their sweeps by that factor: every build then runs them in about the same time,
// and the bounds on waiting stay guards against a hang.
#pragma once

namespace quillmere::test {

// How many times slower than a release build this build's programs run.
int slowdown();

// A count of generations sized for a release build, divided by the build's slowdown; at least
// `least`, where the test's point needs that many.
int scaledGenerations(int generations, int least = 10);

}  // namespace quillmere::test
