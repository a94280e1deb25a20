// Writes the input of the batch benchmark: `tolmerand_batch_input N` prints N
// lines "WEEK SECOND", GPS weeks 1024 to 2559 and seconds of week with up to
// three decimals, spread by a fixed pseudo-random sequence (the same lines on
// every run).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 1000000;
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (long long i = 0; i < count; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const unsigned week = 1024 + static_cast<unsigned>((state >> 33) % 1536);
    const unsigned millis = static_cast<unsigned>((state >> 7) % 604800000u);
    const unsigned decimals = static_cast<unsigned>(i % 3);  // 0, 1 or 3 decimals
    if (decimals == 0)
      std::printf("%u %u\n", week, millis / 1000);
    else if (decimals == 1)
      std::printf("%u %u.%u\n", week, millis / 1000, millis % 1000 / 100);
    else
      std::printf("%u %u.%03u\n", week, millis / 1000, millis % 1000);
  }
  return 0;
}
