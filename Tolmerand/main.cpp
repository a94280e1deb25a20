#include <unistd.h>

#include <cstring>
#include <iostream>

#include "Tolmerand/Process.h"
#include "Tolmerand/cli/Modern.h"
#include "Tolmerand/classic/Tolmerand.h"

namespace {

// The classic converter: one conversion of the arguments, or the dialogue
// when there are none.
int RunClassic(int argc, char* argv[]) {
  Tolmerand epoch;
  if (argc == 1) {
    epoch.Title();
    for (;;) {
      if (!epoch.GetInputData(argc, argv)) {
        if (epoch.Ended()) break;
        continue;
      }
      epoch.TranslateEpochs();
      epoch.PrintEpochs();
      if (!epoch.IfContinue()) break;
    }
  } else if (epoch.GetInputData(argc, argv)) {
    epoch.TranslateEpochs();
    epoch.PrintEpochs();
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Standard input is read in blocks. Standard output goes out in blocks:
  // when the buffer is full, when the dialogue is about to wait for input,
  // before a message on standard error (std::cerr is tied to std::cout) and
  // at the end here. A fatal report ends the process through exit(), after
  // the tie has flushed the output. A reader that closes the pipe ends the
  // process with SIGPIPE, as usual.
  tolmerand::InputBuffer in(STDIN_FILENO);
  tolmerand::OutputBuffer out(STDOUT_FILENO);
  std::streambuf* const standardIn = std::cin.rdbuf(&in);
  std::streambuf* const standardOut = std::cout.rdbuf(&out);

  // The modern command line (argv[1] starting with "--", or "-h", "-V")
  // branches off here, before the classic converter.
  const bool modern = argc > 1 && ((argv[1][0] == '-' && argv[1][1] == '-') ||
                                   std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "-V") == 0);
  const int status = modern ? RunModern(argc, argv) : RunClassic(argc, argv);

  std::cout.flush();
  std::cout.rdbuf(standardOut);
  std::cin.rdbuf(standardIn);
  return tolmerand::CheckStandardStreams(status, out.Error(), in.Error());
}
