// The floor of the scripted benchmark: a program that holds the dialogue of
// tolmerand's interactive mode - the same prompts, read at the same places,
// and a report of the same length after each epoch - but neither parses nor
// converts nor formats anything. Its run time is the cost of the I/O alone.
//
// Like tolmerand, it writes through a buffered std::cout that is flushed
// only where it waits for input (std::cin is tied to std::cout).
#include <iostream>
#include <string>

#include "tests/converter_texts.h"

namespace {

// A report of the length of every report from 1981 to 2099.
const char kReport[] =
    "1  2018-06-15\n"
    "2  2018-166\n"
    "3  2018.4534247\n"
    "4  58284\n"
    "5  2005 5\n";

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::cout << converter_texts::kBanner;
  std::string line;
  for (;;) {
    std::cout << converter_texts::kPrompt;
    if (!std::getline(std::cin, line)) break;
    std::cout.write(kReport, sizeof kReport - 1);
    std::cout << converter_texts::kContinue;
    if (!std::getline(std::cin, line)) break;
    std::cout << '\n';
    if (line.find_first_not_of(' ') != std::string::npos) return 0;
  }
  std::cout << '\n';
  return 0;
}
