// Output templates, per epoch: a RINEX 3 long name rendered from a compiled
// template, beside the same name written by snprintf (the floor a hand-made
// name costs); a record's --format line and --fields line beside its whole
// CSV row; and the stepping of a range.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Tolmerand/batch/EpochRange.h"
#include "Tolmerand/record/EpochRecord.h"
#include "Tolmerand/record/Template.h"
#include "gdata/TimeScale.h"

namespace {

using namespace tolmerand;

constexpr const char* kLongName = "ALGO00CAN_R_{year}{doy}{hour}{minute}_01H_30S_MO.crx.gz";

// One epoch per hour from 2018-06-15 on.
GpsTime Epoch(std::int64_t i) {
  return GpsTime{gpsweek2gps({2005, 432000 * kNanosPerSecond})->nanos + i * 3600 * kNanosPerSecond};
}

void BM_TemplateRinexLongName(benchmark::State& state) {
  std::string error;
  const Template t = *Template::Compile(kLongName, kNamePartFields, error);
  std::string out;
  std::int64_t i = 0;
  for (auto _ : state) {
    const GpsTime e = Epoch(i++ & 1023);
    out.clear();
    t.Render(NameParts(gps2civil(e), gps2gpsweek(e)), out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_SnprintfRinexLongName(benchmark::State& state) {
  char out[64];
  std::int64_t i = 0;
  for (auto _ : state) {
    const GpsTime e = Epoch(i++ & 1023);
    const CivilTime c = gps2civil(e);
    std::snprintf(out, sizeof out, "ALGO00CAN_R_%04d%03u%02u%02u_01H_30S_MO.crx.gz", c.year,
                  DayOfYear({c.year, c.month, c.day}), c.hour, c.minute);
    benchmark::DoNotOptimize(out);
  }
}

// A whole --format line of a record: the record, then its template.
void BM_RecordFormatLine(benchmark::State& state) {
  std::string error;
  RecordOutput output;
  output.line = Template::Compile("ALGO00CAN_R_{rinex_hour_start}_01H_30S_MO.crx.gz {utc}",
                                  RecordTemplateFields(), error);
  std::string out;
  std::int64_t i = 0;
  for (auto _ : state) {
    out.clear();
    AppendRecord(out, ComputeRecord(Epoch(i++ & 1023), LeapSecondList::BuiltIn(), 3), output);
    benchmark::DoNotOptimize(out.data());
  }
}

// A --fields line of three keys, and the whole CSV row beside it.
void BM_RecordFieldsLine(benchmark::State& state) {
  std::string error;
  RecordOutput output;
  output.format = RecordFormat::kCsv;
  output.keys = *ParseRecordKeys("gps_week,gps_second_of_week,utc", error);
  std::string out;
  std::int64_t i = 0;
  for (auto _ : state) {
    out.clear();
    AppendRecord(out, ComputeRecord(Epoch(i++ & 1023), LeapSecondList::BuiltIn(), 3), output);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_RecordCsvRow(benchmark::State& state) {
  const RecordOutput output{RecordFormat::kCsv, {}, std::nullopt};
  std::string out;
  std::int64_t i = 0;
  for (auto _ : state) {
    out.clear();
    AppendRecord(out, ComputeRecord(Epoch(i++ & 1023), LeapSecondList::BuiltIn(), 3), output);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_RangeStepOneSecond(benchmark::State& state) {
  std::string error;
  const GpsTime first = Epoch(0);
  const GpsTime end{first.nanos + 1000000000 * kNanosPerSecond};
  std::optional<EpochRange> r = EpochRange::Make(first, end, {0, kNanosPerSecond}, nullptr, error);
  GpsTime t{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(r->Next(t));
    benchmark::DoNotOptimize(t);
  }
}

void BM_RangeStepOneMonth(benchmark::State& state) {
  std::string error;
  const GpsTime first = Epoch(0);
  std::optional<EpochRange> r;
  GpsTime t{};
  for (auto _ : state) {
    if (!r || !r->Next(t)) {
      r = EpochRange::Make(first, GpsTime{kEndGpsTime - 1}, {1, 0}, nullptr, error);
      r->Next(t);
    }
    benchmark::DoNotOptimize(t);
  }
}

}  // namespace

BENCHMARK(BM_TemplateRinexLongName);
BENCHMARK(BM_SnprintfRinexLongName);
BENCHMARK(BM_RecordFormatLine);
BENCHMARK(BM_RecordFieldsLine);
BENCHMARK(BM_RecordCsvRow);
BENCHMARK(BM_RangeStepOneSecond);
BENCHMARK(BM_RangeStepOneMonth);
