// Writes the benchmark's scripted session to standard output:
//   tolmerand_script [EPOCHS]        (default 100000)
#include <cstdio>
#include <cstdlib>

#include "bench/script.h"

int main(int argc, char* argv[]) {
  const long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  if (n < 1) return 2;
  const std::string s = bench::Script(static_cast<std::size_t>(n));
  return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() ? 0 : 1;
}
