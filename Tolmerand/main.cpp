#include <iostream>

#include "Tolmerand/Tolmerand.h"

int main(int argc, char* argv[]) {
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
