#include <cstring>
#include <iostream>

#include "Tolmerand/Modern.h"
#include "Tolmerand/Tolmerand.h"

int main(int argc, char* argv[]) {
  // The modern interface: a first argument "--..." or -h / -V.
  if (argc > 1 && ((argv[1][0] == '-' && argv[1][1] == '-') || std::strcmp(argv[1], "-h") == 0 ||
                   std::strcmp(argv[1], "-V") == 0))
    return RunModern(argc, argv);
  // A dialogue runs faster when the C++ streams buffer on their own instead
  // of passing each character through C stdio. std::cin stays tied to
  // std::cout, so every prompt is flushed before the program waits for
  // input, and only then; std::cerr is tied to std::cout too and flushes it
  // before a warning. A one-shot run writes five lines: it keeps the default
  // streams and spares the start-up the allocation of the stream buffers.
  if (argc == 1) std::ios::sync_with_stdio(false);
  Tolmerand epoch;
  if (argc == 1) {
    epoch.Title();
    for (;;) {
      if (!epoch.GetInputData(argc, argv)) continue;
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
