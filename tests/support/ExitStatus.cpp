// ExitStatus in test messages: "exit 130" or "killed by signal 9 (Killed)".
#include "support/ExitStatus.h"

#include <cstring>

namespace quillmere::test {

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
  if (status.signal == 0) return out << "exit " << status.code;
  return out << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

}  // namespace quillmere::test
