// exit() of a harness binary (linked with -Wl,--wrap=exit): inside a run it
// becomes a ProcessExit exception carrying the status; otherwise the real
// exit() runs.
#include "fuzz/harness.h"

extern "C" [[noreturn]] void __real_exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status) {
  if (fuzzing::InsideRun()) throw fuzzing::ProcessExit{status};
  __real_exit(status);
}
