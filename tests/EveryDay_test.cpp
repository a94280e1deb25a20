// Every day of the converter's range, 1980-01-06 (GPS week 0) to 2199-12-31,
// entered at noon in each of the five input forms, gives the same five-line
// report, and that report is the one an independent calendar (std::chrono)
// gives for the day: date, day of year, MJD, GPS week and day of week exactly,
// and the decimal year of noon to its seven printed decimals.
//
// The decimal year is entered twice: as the exact double of noon, and as the
// report prints it (seven decimals), the value a user copies from a report.
//
// The conversions run in-process through one epoch record, as in a long
// interactive session, once with the values as command-line arguments and
// once as console lines.
//
// A decimal year also carries a time of day. The last double before each
// midnight, microseconds or less before it, still names its own day in all
// five forms.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Tolmerand/classic/Tolmerand.h"
#include "converter_texts.h"

namespace {

using namespace std::chrono;

constexpr sys_days kFirstDay = sys_days{year{1980} / January / 6};
constexpr sys_days kLastDay = sys_days{year{2199} / December / 31};
constexpr sys_days kMjdZero = sys_days{year{1858} / November / 17};

// One day at noon: the expected report and the five (six) inputs of it.
struct Day {
  std::string report;
  std::vector<std::string> inputs;  // "type values...", blank separated
};

Day NoonOf(sys_days date) {
  const year_month_day ymd{date};
  const int y = static_cast<int>(ymd.year());
  const unsigned m = static_cast<unsigned>(ymd.month());
  const unsigned d = static_cast<unsigned>(ymd.day());
  const unsigned doy =
      static_cast<unsigned>((date - sys_days{ymd.year() / January / 1}).count()) + 1;
  const unsigned len = ymd.year().is_leap() ? 366 : 365;
  const long mjd = (date - kMjdZero).count();
  const long gps = (date - kFirstDay).count();
  const long double ydec = y + (doy - 0.5L) / len;

  char line[200];
  Day day;
  day.report = converter_texts::ReportOf(date);
  std::snprintf(line, sizeof line, "1 %d %u %u", y, m, d);
  day.inputs.push_back(line);
  std::snprintf(line, sizeof line, "2 %d %u", y, doy);
  day.inputs.push_back(line);
  std::snprintf(line, sizeof line, "3 %.17g", static_cast<double>(ydec));
  day.inputs.push_back(line);
  std::snprintf(line, sizeof line, "3 %.7Lf", ydec);
  day.inputs.push_back(line);
  std::snprintf(line, sizeof line, "4 %ld", mjd);
  day.inputs.push_back(line);
  std::snprintf(line, sizeof line, "5 %ld %ld", gps / 7, gps % 7);
  day.inputs.push_back(line);
  return day;
}

std::vector<std::string> Split(const std::string& input) {
  std::vector<std::string> words;
  std::istringstream in(input);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Redirects std::cout into a string and restores the print settings that
// the report changes.
class EveryDay : public testing::Test {
 protected:
  void SetUp() override { oldOut_ = std::cout.rdbuf(captured_.rdbuf()); }
  void TearDown() override {
    std::cout.rdbuf(oldOut_);
    ymdhmsns::PrintFormat = savedYmdhms_;
    mjdns::PrintFormat = savedMjd_;
    gpswsns::PrintFormat = savedGpsws_;
  }
  // The text written to std::cout since the last call.
  std::string Take() {
    std::string s = captured_.str();
    captured_.str("");
    return s;
  }

  Tolmerand record_;

 private:
  std::ostringstream captured_;
  std::streambuf* oldOut_ = nullptr;
  std::uint16_t savedYmdhms_ = ymdhmsns::PrintFormat;
  std::uint16_t savedMjd_ = mjdns::PrintFormat;
  std::uint16_t savedGpsws_ = gpswsns::PrintFormat;
};

TEST_F(EveryDay, EveryFormOnTheCommandLineGivesTheCalendarReport) {
  for (sys_days date = kFirstDay; date <= kLastDay; date += days{1}) {
    const Day day = NoonOf(date);
    for (const std::string& input : day.inputs) {
      const std::vector<std::string> words = Split(input);
      std::vector<const char*> argv = {"tolmerand"};
      for (const auto& w : words) argv.push_back(w.c_str());
      argv.push_back(nullptr);
      ASSERT_TRUE(record_.GetInputData(static_cast<std::int32_t>(words.size() + 1), argv.data()))
          << input;
      record_.TranslateEpochs();
      record_.PrintEpochs();
      ASSERT_EQ(Take(), day.report) << "tolmerand " << input;
    }
  }
}

// Splits a report into its five lines.
std::vector<std::string> Lines(const std::string& report) {
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(EveryDay, DecimalYearJustBeforeMidnightStaysOnItsDay) {
  for (sys_days date = kFirstDay; date <= kLastDay; date += days{1}) {
    const year_month_day ymd{date};
    const int y = static_cast<int>(ymd.year());
    const long double len = ymd.year().is_leap() ? 366.0L : 365.0L;
    const long double doy = (date - sys_days{ymd.year() / January / 1}).count() + 1;
    // The largest double whose fraction of the year lies before the end of
    // the day; (ydec - y) * len is exact in extended precision.
    double ydec = static_cast<double>(y + doy / len);
    while ((ydec - y) * len >= doy) ydec = std::nextafter(ydec, 0.0);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", ydec);
    const char* argv[] = {"tolmerand", "3", text, nullptr};
    ASSERT_TRUE(record_.GetInputData(3, argv)) << text;
    record_.TranslateEpochs();
    record_.PrintEpochs();
    const std::vector<std::string> got = Lines(Take());
    const std::vector<std::string> want = Lines(NoonOf(date).report);
    ASSERT_EQ(got.size(), 5u) << text;
    for (std::size_t i : {0u, 1u, 3u, 4u}) ASSERT_EQ(got[i], want[i]) << "tolmerand 3 " << text;
    const double shown = std::strtod(got[2].c_str() + 2, nullptr);
    ASSERT_NEAR(shown, ydec, 0.6e-7) << "tolmerand 3 " << text;
  }
}

TEST_F(EveryDay, EveryFormOnTheConsoleGivesTheCalendarReport) {
  std::string lines;
  std::vector<std::string> reports;
  std::vector<std::string> inputs;
  for (sys_days date = kFirstDay; date <= kLastDay; date += days{1}) {
    const Day day = NoonOf(date);
    for (const std::string& input : day.inputs) {
      lines += input + "\n";
      inputs.push_back(input);
      reports.push_back(day.report);
    }
  }
  std::istringstream console(lines);
  std::streambuf* oldIn = std::cin.rdbuf(console.rdbuf());
  const char* argv[] = {"tolmerand", nullptr};
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const bool stored = record_.GetInputData(1, argv);
    if (stored) {
      record_.TranslateEpochs();
      record_.PrintEpochs();
    }
    const std::string out = Take();
    if (!stored || out != "Set EPOCH: " + reports[i]) {
      std::cin.rdbuf(oldIn);
      ASSERT_TRUE(stored) << inputs[i];
      ASSERT_EQ(out, "Set EPOCH: " + reports[i]) << "console: " << inputs[i];
    }
  }
  std::cin.rdbuf(oldIn);
}

}  // namespace
