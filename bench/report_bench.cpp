// The five-line report of the converter, written into a string stream: the
// epoch record's PrintEpochs with std::cout's buffer swapped for a string
// buffer, the whole cycle of TranslateEpochs and PrintEpochs, and each line
// on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "Tolmerand/classic/Tolmerand.h"
#include "bench/epochs.h"
#include "bench/script.h"

namespace {

constexpr std::size_t kRecords = 64;

// Epoch records filled from the command-line forms, one per input line of
// the scripted session.
struct Records {
  std::array<Tolmerand, kRecords> records;
  Records() {
    for (std::size_t i = 0; i < kRecords; ++i) {
      std::string line = bench::EpochLine(i);
      char type[2] = {line[0], '\0'};
      std::array<std::string, 3> values;
      std::size_t n = 0;
      std::size_t pos = 2;
      while (pos <= line.size() && n < values.size()) {
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        values[n++] = line.substr(pos, end - pos);
        pos = end + 1;
      }
      const char* argv[6] = {"tolmerand", type};
      for (std::size_t k = 0; k < n; ++k) argv[2 + k] = values[k].c_str();
      records[i].GetInputData(static_cast<std::int32_t>(2 + n), argv);
      records[i].TranslateEpochs();
    }
  }
};

Records& GetRecords() {
  static Records r;
  return r;
}

// Sends std::cout to a string buffer for the lifetime of the object.
class CaptureCout {
 public:
  CaptureCout() : old_(std::cout.rdbuf(&buf_)) {}
  ~CaptureCout() { std::cout.rdbuf(old_); }
  void Rewind() { buf_.pubseekpos(0, std::ios::out); }
  std::string Text() const { return buf_.str(); }

 private:
  std::stringbuf buf_;
  std::streambuf* old_;
};

void BM_PrintEpochs(benchmark::State& state) {
  Records& r = GetRecords();
  CaptureCout capture;
  std::size_t i = 0;
  for (auto _ : state) {
    capture.Rewind();
    r.records[i].PrintEpochs();
    i = (i + 1) & (kRecords - 1);
  }
  benchmark::DoNotOptimize(capture.Text());
}

void BM_TranslateAndPrint(benchmark::State& state) {
  Records& r = GetRecords();
  CaptureCout capture;
  std::size_t i = 0;
  for (auto _ : state) {
    capture.Rewind();
    r.records[i].TranslateEpochs();
    r.records[i].PrintEpochs();
    i = (i + 1) & (kRecords - 1);
  }
  benchmark::DoNotOptimize(capture.Text());
}

// One line of the report at a time, by its tag 1..5: where the time goes.
void BM_ReportLine(benchmark::State& state) {
  const auto& s = bench::GetSamples();
  const auto tag = state.range(0);
  std::ostringstream out;
  ymdhmsns::PrintFormat = tag == 1 ? ymdhmsns::YMD : tag == 2 ? ymdhmsns::YD : ymdhmsns::YDEC;
  mjdns::PrintFormat = mjdns::MJD;
  gpswsns::PrintFormat = gpswsns::GPSWD;
  std::size_t i = 0;
  for (auto _ : state) {
    out.seekp(0);
    switch (tag) {
      case 4:
        out << "4 " << s.mjds[i] << '\n';
        break;
      case 5:
        out << "5 " << s.gps[i] << '\n';
        break;
      default:
        out << tag << ' ' << s.dates[i] << '\n';
        break;
    }
    i = (i + 1) & (bench::kSamples - 1);
  }
  benchmark::DoNotOptimize(out.str());
}

}  // namespace

BENCHMARK(BM_ReportLine)->Name("Report/line")->DenseRange(1, 5);
BENCHMARK(BM_PrintEpochs)->Name("Report/PrintEpochs");
BENCHMARK(BM_TranslateAndPrint)->Name("Report/TranslateEpochs+PrintEpochs");
