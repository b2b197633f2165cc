// A program started by a test: arguments, environment, folder and standard input chosen;
// standard output and errors captured; waited for with a bound, signalled, killed if left.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ExitStatus.h"
#include "support/Waiting.h"

namespace quillmere::test {

struct Launch {
  std::filesystem::path folder{};          // the working folder; the test program's when empty
  std::vector<std::string> environment{};  // NAME=value, added to the test's or replacing
  std::string input{};                     // all of standard input
  // Runs in the child just before the program replaces it: async-signal-safe calls only.
  std::function<void()> inChild{};
};

class ChildProcess {
 public:
  // Starts `program` (looked up on PATH when it has no '/'); throws if it cannot start.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const Launch& launch = {});
  // A child still running is killed, so that a failed test leaves no process behind.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Whether the child has ended; does not block.
  bool exited();
  // How the child ended. Past `bound` it is killed and an exception names it.
  ExitStatus wait(std::chrono::milliseconds bound = kPatience);
  // The processor time the child has used so far, its own measure of progress.
  std::chrono::nanoseconds cpuTime() const;
  // What the child wrote so far.
  std::string output() const;
  std::string errors() const;

 private:
  std::string program_;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  int output_ = -1;
  int errors_ = -1;
};

struct Finished {
  ExitStatus status;
  std::string output;
  std::string errors;
};

// Runs a program to its end, within kPatience.
Finished run(const std::string& program, const std::vector<std::string>& arguments,
             const Launch& launch = {});

// The words of a command line parted by white space; no quoting.
std::vector<std::string> argumentsOf(const std::string& commandLine);

}  // namespace quillmere::test
