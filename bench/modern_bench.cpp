// The modern command line's pieces, per epoch: parsing the values of --gps,
// computing every quantity, and writing one CSV row or JSON line. These are
// the steps a conversion of many epochs repeats.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/record/EpochRecord.h"

namespace {

using namespace tolmerand;

// A power of two, so every loop below wraps its index with a mask: 1023 + 1 = 1024, and 1024 &
// 1023 = 0.
constexpr std::size_t kCount = 1024;  // a power of two

// GPS week and second texts spread over 1980 to 2199.
struct Lines {
  // The strings own the texts that the string_views given to ParseEpoch point into, so they must
  // outlive every parse.
  std::array<std::string, kCount> week, second;
  // The epochs are parsed once here, so BM_ComputeRecord and BM_Write time no parsing.
  std::array<ParsedEpoch, kCount> epochs;
  Lines() {
    // Xorshift steps from a fixed seed give the same texts on every run.
    std::uint64_t x = 88172645463325252u;
    for (std::size_t i = 0; i < kCount; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      // Weeks come out from 0 to 11477.
      week[i] = std::to_string(x % 11478);
      // The fraction is printed without zero padding, so the number of decimals varies. For
      // example, (x >> 40) % 1000 = 45 gives ".45" with two decimals, and 7 gives ".7" with one.
      // The whole seconds lie from 0 to 604799.
      second[i] = std::to_string((x >> 20) % 604800) + "." + std::to_string((x >> 40) % 1000);
      const std::string_view v[] = {week[i], second[i]};
      std::string error;
      // If a text fails to parse, value_or stores GPS time 0 with 3 decimals, so every slot still
      // holds an epoch for the later benchmarks.
      epochs[i] = ParseEpoch(*FindInputForm("--gps"), v, false, LeapSecondList::BuiltIn(), error)
                      .value_or(ParsedEpoch{GpsTime{0}, 3});
    }
  }
};

// The texts are built on the first call, which each benchmark makes before its timed loop.
const Lines& GetLines() {
  static const Lines lines;
  return lines;
}

// The form lookup and the leap list are fetched outside the loop, and the error string is reused,
// so the loop times the parse alone.
void BM_ParseGpsWeekSecond(benchmark::State& state) {
  const Lines& l = GetLines();
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  const InputForm& gps = *FindInputForm("--gps");
  std::string error;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view v[] = {l.week[i], l.second[i]};
    benchmark::DoNotOptimize(ParseEpoch(gps, v, false, leaps, error));
    i = (i + 1) & (kCount - 1);
  }
}

// Each record is computed from a pre-parsed time and its decimal count.
void BM_ComputeRecord(benchmark::State& state) {
  const Lines& l = GetLines();
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  std::size_t i = 0;
  for (auto _ : state) {
    EpochRecord r = ComputeRecord(l.epochs[i].time, leaps, l.epochs[i].decimals);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kCount - 1);
  }
}

// The writer is a template argument, so each instantiation calls its writer directly, not through
// a runtime pointer.
template <void (*Write)(std::ostream&, const EpochRecord&)>
void BM_Write(benchmark::State& state) {
  const Lines& l = GetLines();
  // The records are computed before the loop, so only the writing is timed.
  std::array<EpochRecord, kCount> records;
  for (std::size_t k = 0; k < kCount; ++k)
    records[k] = ComputeRecord(l.epochs[k].time, LeapSecondList::BuiltIn(), l.epochs[k].decimals);
  std::ostringstream out;
  std::size_t i = 0;
  for (auto _ : state) {
    Write(out, records[i]);
    i = (i + 1) & (kCount - 1);
    // Each time the index wraps, every 1024 writes, the stream is emptied. This keeps it from
    // growing for the whole run, and the cost of the reset is spread over 1024 iterations.
    if (i == 0) out.str(std::string());
  }
}

// The whole step of one "WEEK SOW" line to one CSV row.
void BM_GpsLineToCsv(benchmark::State& state) {
  const Lines& l = GetLines();
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  const InputForm& gps = *FindInputForm("--gps");
  std::ostringstream out;
  std::string error;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view v[] = {l.week[i], l.second[i]};
    // A line that fails to parse writes nothing, but its iteration still counts.
    if (const std::optional<ParsedEpoch> t = ParseEpoch(gps, v, false, leaps, error))
      WriteCsvRecord(out, ComputeRecord(t->time, leaps, t->decimals));
    i = (i + 1) & (kCount - 1);
    if (i == 0) out.str(std::string());
  }
}

BENCHMARK(BM_ParseGpsWeekSecond);
BENCHMARK(BM_ComputeRecord);
// Name replaces the template text in the report with a plain name.
BENCHMARK(BM_Write<WriteCsvRecord>)->Name("BM_WriteCsvRecord");
BENCHMARK(BM_Write<WriteJsonRecord>)->Name("BM_WriteJsonRecord");
BENCHMARK(BM_GpsLineToCsv);

}  // namespace
