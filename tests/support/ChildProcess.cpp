// fork and exec rather than posix_spawn, so that a test may prepare the child (limits,
// blocked signals). Output goes to memory files: no pipe can fill up and stall the child,
// and the test's folder holds only what the program wrote.
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace quillmere::test {

namespace {

// Closed on exec, so the program sees the file only under the standard numbers that dup2 gives it.
// The name is a label and need not be unique.
int memoryFile(const char* name) {
  const int file = memfd_create(name, MFD_CLOEXEC);
  if (file < 0) throw std::system_error(errno, std::generic_category(), "memfd_create");
  return file;
}

// Reads at explicit offsets, because the child shares this descriptor's file position: a plain
// read would move the place where the child writes next. This also lets the output be read
// repeatedly while the child runs.
std::string contentOf(int file) {
  std::string content;
  char buffer[65536];
  for (ssize_t got; (got = pread(file, buffer, sizeof buffer, content.size())) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category(), "reading output");
    content.append(buffer, got);
  }
  return content;
}

// The test's environment with `changes` (NAME=value) added or put in place.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** variable = environ; *variable != nullptr; ++variable) result.push_back(*variable);
  for (const std::string& change : changes) {
    // The '=' is kept in the prefix, so a change to PATH= leaves a variable such as PATHS= alone.
    // If a name occurs twice in the changes, the later one replaces the earlier.
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(result, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    result.push_back(change);
  }
  return result;
}

// The pointers go into the strings themselves, so texts must stay alive and unchanged until the
// exec. The closing null marks the end of the list, as exec requires.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

ExitStatus statusFrom(int raw) {
  return WIFSIGNALED(raw) ? ExitStatus::killedBy(WTERMSIG(raw))
                          : ExitStatus::exited(WEXITSTATUS(raw));
}

// In the child: the folder and the standard files put in place, then the program; on
// failure the reason goes through `report` to the parent.
[[noreturn]] void becomeProgram(const Launch& launch, const int (&standard)[3], int report,
                                char* const argv[], char* const envp[]) {
  // The steps stop at the first failure, which keeps its errno for the report below. The copies
  // made by dup2 stay open across exec, unlike their originals.
  const bool ready = (launch.folder.empty() || chdir(launch.folder.c_str()) == 0) &&
                     dup2(standard[0], STDIN_FILENO) >= 0 &&
                     dup2(standard[1], STDOUT_FILENO) >= 0 && dup2(standard[2], STDERR_FILENO) >= 0;
  if (ready) {
    if (launch.inChild) launch.inChild();
    // Returns only on failure, so reaching the lines below means that the program did not start.
    execvpe(argv[0], argv, envp);
  }
  // Saved first, since write may change errno.
  const int error = errno;
  [[maybe_unused]] const ssize_t sent = write(report, &error, sizeof error);
  // _exit skips the exit handlers and buffered output copied from the test program, which would
  // otherwise run or appear a second time.
  _exit(127);
}

// The reason the child sent for not starting, 0 when exec closed the pipe unused.
int startErrorFrom(int report) {
  int error = 0;
  ssize_t got;
  while ((got = read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  // End of file gives 0 bytes and so the result 0; a full int is the child's errno.
  return got == sizeof error ? error : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Launch& launch)
    : program_(program) {
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  // Texts and pointer lists are made before the fork, so becomeProgram need not allocate memory in
  // the child, where a lock copied from another thread could block it for good.
  std::vector<std::string> environment = environmentWith(launch.environment);
  const std::vector<char*> argv = pointersTo(argumentTexts);
  const std::vector<char*> envp = pointersTo(environment);

  const int input = memoryFile("input");
  output_ = memoryFile("output");
  errors_ = memoryFile("errors");
  int report[2];
  // pwrite leaves the file position at 0, so the child reads its input from the start.
  const bool prepared = pwrite(input, launch.input.data(), launch.input.size(), 0) ==
                            static_cast<ssize_t>(launch.input.size()) &&
                        pipe2(report, O_CLOEXEC) == 0;
  pid_ = prepared ? fork() : -1;
  if (pid_ == 0) {
    becomeProgram(launch, {input, output_, errors_}, report[1], argv.data(), envp.data());
  }
  // Keeps the reason when the preparation or the fork failed. With a child running, the value is
  // replaced by the child's report.
  int error = errno;
  close(input);
  if (prepared) {
    // The parent's writing end has to be closed before reading; otherwise the pipe would never
    // reach its end and the read would wait forever.
    close(report[1]);
    if (pid_ > 0) error = startErrorFrom(report[0]);
    close(report[0]);
  }
  if (pid_ > 0 && error == 0) return;
  // A child that reported an error is about to exit and is collected here. The files are closed by
  // hand because the destructor does not run when a constructor throws.
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
  close(output_);
  close(errors_);
  const std::string where = launch.folder.empty() ? "" : " in " + launch.folder.string();
  throw std::system_error(error, std::generic_category(), "cannot start " + program + where);
}

ChildProcess::~ChildProcess() {
  // Once status_ is set the child has been collected and its number may belong to another process,
  // so it must not be signalled. Waiting after the kill leaves no zombie.
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(output_);
  close(errors_);
}

void ChildProcess::signal(int number) const {
  if (!status_) kill(pid_, number);
}

bool ChildProcess::exited() {
  if (status_) return true;
  int raw = 0;
  // With WNOHANG the call gives 0 while the child runs. Collecting works once, so the status is
  // stored and later calls answer from it.
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
  status_ = statusFrom(raw);
  return true;
}

ExitStatus ChildProcess::wait(std::chrono::milliseconds bound) {
  if (!waitUntil([this] { return exited(); }, bound)) {
    // The child may have ended since the last look, but its number stays reserved until waitpid
    // collects it, so the signal cannot hit another process. Storing the status before throwing
    // keeps the destructor from killing or waiting again.
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    status_ = statusFrom(raw);
    std::ostringstream message;
    message << program_ << " (process " << pid_ << ") was still running after "
            << std::chrono::duration<double>(bound).count() << " s and was killed";
    throw std::runtime_error(message.str());
  }
  return *status_;
}

std::chrono::nanoseconds ChildProcess::cpuTime() const {
  clockid_t clock;
  timespec time{};
  if (const int error = clock_getcpuclockid(pid_, &clock); error != 0) {
    throw std::system_error(error, std::generic_category(), "clock_getcpuclockid");
  }
  if (clock_gettime(clock, &time) != 0) {
    throw std::system_error(errno, std::generic_category(), "clock_gettime");
  }
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

std::string ChildProcess::output() const { return contentOf(output_); }

std::string ChildProcess::errors() const { return contentOf(errors_); }

Finished run(const std::string& program, const std::vector<std::string>& arguments,
             const Launch& launch) {
  // Output is read after the child has ended, so nothing it wrote is missed. If wait throws, the
  // destructor still closes the files.
  ChildProcess child(program, arguments, launch);
  const ExitStatus status = child.wait();
  return {status, child.output(), child.errors()};
}

std::vector<std::string> argumentsOf(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::istringstream words(commandLine);
  for (std::string word; words >> word;) arguments.push_back(word);
  return arguments;
}

}  // namespace quillmere::test
