#include "Tolmerand/Tolmerand.h"

int main(int argc, char* argv[]) {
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
