// The columns of batch lines (Tolmerand/batch/Columns.h), per line: what reading
// the epoch's values out of a log's line costs on top of the conversion, for
// the four shapes of log the tests hold (tests/logs): a whitespace table, CSV
// with quotes and a header, tab-separated, milliseconds of week. Each line
// carries the epoch in two columns among others, as receivers write them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "Tolmerand/batch/Columns.h"

namespace {

using namespace tolmerand;

constexpr std::size_t kCount = 1024;  // a power of two

enum Shape { kBlanks, kCsv, kTab, kMillis };

// Lines of a log of the shape, epochs spread over GPS weeks 1024 to 2559.
struct Log {
  ColumnFormat format;
  std::string header;
  std::array<std::string, kCount> lines;

  explicit Log(Shape shape) {
    std::string error;
    std::uint64_t x = 88172645463325252u;
    for (std::size_t i = 0; i < kCount; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      const std::string week = std::to_string(1024 + x % 1536);
      const std::uint64_t millis = (x >> 20) % 604800000;
      const std::string second =
          std::to_string(millis / 1000) + "." + std::to_string(millis % 1000);
      const std::string lat = "45.95883" + std::to_string(x % 1000);
      switch (shape) {
        case kBlanks:
          lines[i] = week + "  " + second + "   " + lat + "  -78.071385306   201.9870   1   9";
          break;
        case kCsv:
          lines[i] = "\"ALGO\"," + week + "," + second + "," + lat + ",\"clear, dry\",OK";
          break;
        case kTab:
          lines[i] = week + "\t" + second + "\t9\t1.4\t" + lat;
          break;
        case kMillis:
          lines[i] = week + "  " + std::to_string(millis) + "  45.0";
          break;
      }
    }
    const char* list = "1,2";
    if (shape == kCsv) {
      format.delimiter = ',';
      format.header = true;
      header = "station,week,tow,lat,note,status";
      list = "week,tow";
    }
    if (shape == kTab) format.delimiter = '\t';
    if (shape == kMillis) format.units[1] = SecondsUnit::kMilli;
    ParseColumnList(list, format.columns, error);
  }
};

void BM_ColumnRead(benchmark::State& state) {
  const Log log(static_cast<Shape>(state.range(0)));
  ColumnReader reader(log.format);
  if (!log.header.empty()) reader.Read(log.header);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.Read(log.lines[i]));
    benchmark::DoNotOptimize(reader.values().data());
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_ColumnRead)->ArgName("blanks_csv_tab_ms")->DenseRange(kBlanks, kMillis);

// Reading the values and the end of the data, as --keep does.
void BM_ColumnReadToDataEnd(benchmark::State& state) {
  const Log log(static_cast<Shape>(state.range(0)));
  ColumnReader reader(log.format);
  if (!log.header.empty()) reader.Read(log.header);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.Read(log.lines[i]));
    benchmark::DoNotOptimize(reader.DataEnd());
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_ColumnReadToDataEnd)->ArgName("blanks_csv_tab_ms")->DenseRange(kBlanks, kMillis);

}  // namespace
