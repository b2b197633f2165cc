// A sweep run from Python: the C++ runner works on a thread of its own while the calling
// thread, the GIL released, waits in short slices and lets Python handle its signals.
#pragma once

#include <cstdint>
#include <string>

namespace quillmere::python {

// With the GIL held on entry. Gives the number of failed runs. On Ctrl-C no further run
// starts, the runs under way are abandoned, every finished run is in the database, and then
// KeyboardInterrupt is raised. Errors of the file or the database are thrown as the runner
// throws them.
std::int64_t runSweepInterruptibly(const std::string& sweepFile, const std::string& database,
                                   int jobs);

}  // namespace quillmere::python
