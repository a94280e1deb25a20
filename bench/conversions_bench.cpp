// The six conversions of gdata/TimeConverse, each over the same sample epochs.
#include <benchmark/benchmark.h>

#include "bench/epochs.h"

namespace {

using bench::GetSamples;
using bench::kSamples;

// Each benchmark fetches the shared samples before its timed loop, so building them on first use
// is never counted. It then does one conversion per iteration, walking the 4096 samples in turn.
void BM_ymdhms2mjd(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    mjd r = ymdhms2mjd(s.dates[i]);
    // DoNotOptimize keeps the result alive, so the compiler cannot drop the conversion as dead
    // code.
    benchmark::DoNotOptimize(r);
    // kSamples is a power of two, so the mask wraps the index without a division: 4095 + 1 = 4096,
    // and 4096 & 4095 = 0.
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_ymdhms2GPSws(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    GPSws r = ymdhms2GPSws(s.dates[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_mjd2ymdhms(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    ymdhms r = mjd2ymdhms(s.mjds[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_mjd2GPSws(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    GPSws r = mjd2GPSws(s.mjds[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_GPSws2mjd(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    mjd r = GPSws2mjd(s.gps[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_GPSws2ymdhms(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    ymdhms r = GPSws2ymdhms(s.gps[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

// LeapSecond takes the MJD samples, whose days are spread over 1981 to 2099 by a stride of 7919.
// Successive calls therefore land on epochs far apart, not on one period.
void BM_LeapSecond(benchmark::State& state) {
  const auto& s = GetSamples();
  std::size_t i = 0;
  for (auto _ : state) {
    std::int32_t r = LeapSecond(s.mjds[i]);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

}  // namespace

// The Tolmerand/ prefix sets these results beside the RTKLIB/ results of rtklib_bench.cpp, which
// time the same seven operations on the same samples.
BENCHMARK(BM_ymdhms2mjd)->Name("Tolmerand/ymdhms2mjd");
BENCHMARK(BM_ymdhms2GPSws)->Name("Tolmerand/ymdhms2GPSws");
BENCHMARK(BM_mjd2ymdhms)->Name("Tolmerand/mjd2ymdhms");
BENCHMARK(BM_mjd2GPSws)->Name("Tolmerand/mjd2GPSws");
BENCHMARK(BM_GPSws2mjd)->Name("Tolmerand/GPSws2mjd");
BENCHMARK(BM_GPSws2ymdhms)->Name("Tolmerand/GPSws2ymdhms");
BENCHMARK(BM_LeapSecond)->Name("Tolmerand/LeapSecond");
