// Reference: RTKLIB's equivalents of the six conversions, over the same
// sample epochs as conversions_bench.cpp. RTKLIB keeps every epoch as a
// gtime_t; it has no MJD type, so an MJD is reached the way RTKLIB users
// reach it, through timeadd/timediff from GPS week 0 (MJD 44244).
#include <benchmark/benchmark.h>

#if TOLMERAND_HAVE_RTKLIB

#include <array>
#include <cmath>
#include <cstdint>

#include "bench/epochs.h"
#include "bench/rtklib.h"

// RTKLIB's progress hooks, unused here.
extern "C" {
// The library calls these hooks, so the benchmark defines them to link. Doing nothing, they add no
// cost to the timings.
int showmsg(const char*, ...) { return 0; }
void settspan(gtime_t, gtime_t) {}
void settime(gtime_t) {}
}

namespace {

using bench::kSamples;

// The MJD form used on RTKLIB's side: a whole day number and the seconds of that day as a double.
struct MjdValue {
  std::int32_t day;
  double sec;
};

// The shared samples are copied into the plain ints and doubles that RTKLIB's functions take. This
// is done before timing, so each loop times only the RTKLIB calls and the MJD arithmetic.
struct RtkSamples {
  std::array<std::array<double, 6>, kSamples> epochs;  // y m d h mn s
  std::array<MjdValue, kSamples> mjds;
  std::array<int, kSamples> weeks;
  std::array<double, kSamples> secs;
  gtime_t gps0;

  RtkSamples() {
    const auto& s = bench::GetSamples();
    // gps0 is computed once as the start of GPS week 0. TimeToMjd and MjdToTime both measure from
    // it.
    gps0 = gpst2time(0, 0.0);
    for (std::size_t i = 0; i < kSamples; ++i) {
      const ymdhms& d = s.dates[i];
      // The calendar fields go in RTKLIB's ep order: year, month, day, hour, minute, second.
      epochs[i] = {double(d.GetYear()), double(d.GetMonth()),  double(d.GetDay()),
                   double(d.GetHour()), double(d.GetMinute()), double(d.GetSecond())};
      // The long double second is narrowed to double, the precision RTKLIB works in.
      mjds[i] = {static_cast<std::int32_t>(s.mjds[i].GetMJDay()),
                 static_cast<double>(s.mjds[i].GetSecond())};
      weeks[i] = s.gps[i].GetWeek();
      secs[i] = static_cast<double>(s.gps[i].GetSecond());
    }
  }
};

const RtkSamples& Rtk() {
  static const RtkSamples samples;
  return samples;
}

// The seconds since gps0 are split into whole days, offset by 44244. Example: dt = 100000 gives
// days = 1, so MJD 44245 with 13600 s. The floor keeps times before week 0 right: dt = -10 gives
// MJD 44243 with 86390 s.
inline MjdValue TimeToMjd(gtime_t t, gtime_t gps0) {
  const double dt = timediff(t, gps0);
  const double days = std::floor(dt / 86400.0);
  return {44244 + static_cast<std::int32_t>(days), dt - days * 86400.0};
}

// This is the inverse of TimeToMjd. For example, day 44245 with 13600 s adds 1 × 86400 + 13600 =
// 100000 s to gps0.
inline gtime_t MjdToTime(const MjdValue& m, gtime_t gps0) {
  return timeadd(gps0, (m.day - 44244) * 86400.0 + m.sec);
}

void BM_rtk_ymdhms2mjd(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    // Calendar to gtime_t, then to MJD, so the timing includes one timediff and one floor.
    MjdValue r = TimeToMjd(epoch2time(s.epochs[i].data()), s.gps0);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_rtk_ymdhms2GPSws(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    int week;
    // time2gpst returns the second of week and writes the week through the pointer.
    double sec = time2gpst(epoch2time(s.epochs[i].data()), &week);
    benchmark::DoNotOptimize(week);
    benchmark::DoNotOptimize(sec);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_rtk_mjd2ymdhms(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    double ep[6];
    // The MJD is first turned into a gtime_t, so timeadd is part of every timed conversion.
    time2epoch(MjdToTime(s.mjds[i], s.gps0), ep);
    benchmark::DoNotOptimize(ep);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_rtk_mjd2GPSws(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    int week;
    double sec = time2gpst(MjdToTime(s.mjds[i], s.gps0), &week);
    benchmark::DoNotOptimize(week);
    benchmark::DoNotOptimize(sec);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_rtk_GPSws2mjd(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    MjdValue r = TimeToMjd(gpst2time(s.weeks[i], s.secs[i]), s.gps0);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kSamples - 1);
  }
}

void BM_rtk_GPSws2ymdhms(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    double ep[6];
    time2epoch(gpst2time(s.weeks[i], s.secs[i]), ep);
    benchmark::DoNotOptimize(ep);
    i = (i + 1) & (kSamples - 1);
  }
}

// Leap seconds are timed by converting each MJD sample, taken as GPS time, to UTC with gpst2utc.
// The cost includes MjdToTime.
void BM_rtk_LeapSecond(benchmark::State& state) {
  const auto& s = Rtk();
  std::size_t i = 0;
  for (auto _ : state) {
    gtime_t t = gpst2utc(MjdToTime(s.mjds[i], s.gps0));
    benchmark::DoNotOptimize(t);
    i = (i + 1) & (kSamples - 1);
  }
}

}  // namespace

// The RTKLIB/ prefix pairs each result with the Tolmerand/ benchmark of the same name. All of
// these benchmarks exist only when TOLMERAND_HAVE_RTKLIB is set.
BENCHMARK(BM_rtk_ymdhms2mjd)->Name("RTKLIB/ymdhms2mjd");
BENCHMARK(BM_rtk_ymdhms2GPSws)->Name("RTKLIB/ymdhms2GPSws");
BENCHMARK(BM_rtk_mjd2ymdhms)->Name("RTKLIB/mjd2ymdhms");
BENCHMARK(BM_rtk_mjd2GPSws)->Name("RTKLIB/mjd2GPSws");
BENCHMARK(BM_rtk_GPSws2mjd)->Name("RTKLIB/GPSws2mjd");
BENCHMARK(BM_rtk_GPSws2ymdhms)->Name("RTKLIB/GPSws2ymdhms");
BENCHMARK(BM_rtk_LeapSecond)->Name("RTKLIB/LeapSecond");

#endif  // TOLMERAND_HAVE_RTKLIB
