// Common ground of the libFuzzer harnesses: running converter code in-process
// as if it were a fresh tolmerand process, and the invariants every run must
// keep.
//
// The converter ends the process through exit() (status 1 after a fatal
// report, status 0 after type code 0 or at the end of console input). The
// harnesses are linked with -Wl,--wrap=exit: inside a run, __wrap_exit throws
// ProcessExit, which the run catches and records as the exit status; outside a
// run (libFuzzer itself) exit() behaves as usual.
//
// A broken invariant is reported with Fail(), which prints what broke and
// aborts: libFuzzer then keeps the input as a crash artifact.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"
#include "tests/converter_texts.h"
#include "tests/report_frames.h"

namespace fuzzing {

// The arguments of a command line from fuzzer bytes: the parts between NUL
// bytes, at most 8 (the bytes after the eighth part are dropped).
inline std::vector<std::string> SplitArguments(const std::string& input) {
  std::vector<std::string> args;
  for (std::size_t start = 0;;) {
    const std::size_t nul = input.find('\0', start);
    args.push_back(input.substr(start, nul == std::string::npos ? nul : nul - start));
    if (nul == std::string::npos || args.size() == 8) break;
    start = nul + 1;
  }
  return args;
}

// Thrown by __wrap_exit inside a run.
struct ProcessExit {
  int status;
};

inline bool& InsideRun() {
  static bool inside = false;
  return inside;
}

[[noreturn]] inline void Fail(const std::string& what, std::string_view input = {},
                              std::string_view out = {}, std::string_view err = {}) {
  std::fprintf(stderr, "\n==== invariant broken: %s\n", what.c_str());
  auto dump = [](const char* name, std::string_view s) {
    if (s.empty()) return;
    std::fprintf(stderr, "---- %s (%zu bytes):\n", name, s.size());
    std::fwrite(s.data(), 1, s.size() > 4000 ? 4000 : s.size(), stderr);
    std::fprintf(stderr, "\n");
  };
  dump("input", input);
  dump("stdout", out);
  dump("stderr", err);
  std::abort();
}

// The standard streams of one run: std::cin reads `input`, std::cout and
// std::cerr write into strings, and the print settings start at their
// initial values, as in a new process. Everything is put back on destruction.
class Run {
 public:
  explicit Run(const std::string& input) : in_(input) {
    ResetSettings();
    for (std::ios* s : {static_cast<std::ios*>(&std::cin), static_cast<std::ios*>(&std::cout),
                        static_cast<std::ios*>(&std::cerr)}) {
      s->clear();
    }
    std::cin.copyfmt(Fresh(0));
    std::cout.copyfmt(Fresh(1));
    std::cerr.copyfmt(Fresh(2));
    oldIn_ = std::cin.rdbuf(in_.rdbuf());
    oldOut_ = std::cout.rdbuf(out_.rdbuf());
    oldErr_ = std::cerr.rdbuf(err_.rdbuf());
    InsideRun() = true;
  }
  ~Run() {
    InsideRun() = false;
    std::cin.rdbuf(oldIn_);
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
    ResetSettings();
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  static void ResetSettings() {
    gpswsns::NDecSecond = 1;
    gpswsns::PrintFormat = 0;
    mjdns::NDecSecond = 1;
    mjdns::PrintFormat = 0;
    ymdhmsns::NDecSecond = 1;
    ymdhmsns::PrintFormat = 0;
    ymdhmsns::PrintType = 9;
  }

 private:
  // The format state the three streams had when the process started.
  static const std::ios& Fresh(int which) {
    static std::ios* saved[3] = {nullptr, nullptr, nullptr};
    if (saved[0] == nullptr) {
      std::ios* streams[3] = {&std::cin, &std::cout, &std::cerr};
      for (int i = 0; i < 3; ++i) {
        saved[i] = new std::ios(nullptr);
        saved[i]->copyfmt(*streams[i]);
      }
    }
    return *saved[which];
  }

  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::streambuf* oldIn_ = nullptr;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};

// ---- Report frames ------------------------------------------------------------

using ::ErrorFrame;
using ::WarningFrame;

// The converter's warnings, the type code's first, then W1 to W8.
inline const std::vector<std::string>& ConverterWarnings() {
  using namespace converter_texts;
  static const std::vector<std::string> all = {kTypeWarning, kW1, kW2, kW3, kW4,
                                               kW5,          kW6, kW7, kW8};
  return all;
}

// The fatal reports a value's validation can give.
struct Fatal {
  const char* prog;
  const char* error;
};
inline const std::vector<Fatal>& ClassErrors() {
  static const std::vector<Fatal> all = {
      {"Function:   GPSws::TestDatum()", "Input GPS WEEK not valid!"},
      {"Function:   GPSws::TestDatum()", "Input GPS SECOND not valid!"},
      {"Function:   mjd::TestDatum()", "Input MJ DAY not valid!"},
      {"Function:   mjd::TestDatum()", "Input SECOND not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input YEAR not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input MONT not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input DAY not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input HOUR not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input MINUTE not valid!"},
      {"Function:   ymdhms::TestDatum()", "Input SECOND not valid!"}};
  return all;
}

// Splits standard error into its frames: zero or more converter warnings,
// then, exactly when `status` is 1, one fatal report. Returns the number of
// warnings; `fatal` receives the error frame (empty when there is none).
inline std::size_t CheckErrorStream(std::string_view err, int status, std::string* fatal,
                                    std::string_view input, std::string_view out) {
  std::size_t pos = 0, warnings = 0;
  for (;;) {
    bool matched = false;
    for (const auto& w : ConverterWarnings()) {
      const std::string frame = WarningFrame("Tolmerand", w);
      if (err.substr(pos, frame.size()) == frame) {
        pos += frame.size();
        ++warnings;
        matched = true;
        break;
      }
    }
    if (!matched) break;
  }
  std::string_view rest = err.substr(pos);
  fatal->clear();
  if (status == 1) {
    for (const auto& f : ClassErrors()) {
      if (rest == ErrorFrame(f.prog, f.error)) *fatal = std::string(rest);
    }
    if (fatal->empty())
      Fail("status 1 without exactly one known error frame last", input, out, err);
  } else if (!rest.empty()) {
    Fail("standard error holds more than warnings", input, out, err);
  }
  return warnings;
}

// ---- The five-line report -----------------------------------------------------

struct ReportDay {
  std::chrono::year_month_day date;
  unsigned doy = 0;
  double ydec = 0;
  std::uint32_t mjday = 0;
  unsigned week = 0, weekday = 0;
};

inline std::chrono::sys_days MjdZero() { return converter_texts::kMjdZero; }

// The five lines a noon epoch of `day` gives, built from the calendar alone.
inline std::string ExpectedReport(std::chrono::sys_days day) {
  return converter_texts::ReportOf(day);
}

// Parses one report (five lines, each with its end-of-line) starting at
// `text`; checks the shape of every line and that the five forms name one
// day (any time of that day for the decimal year). Returns the bytes used.
inline std::size_t CheckReport(std::string_view text, ReportDay* parsed, std::string_view input,
                               std::string_view out) {
  using namespace std::chrono;
  std::string lines[5];
  std::size_t pos = 0;
  for (auto& line : lines) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) Fail("report cut short", input, out);
    line = std::string(text.substr(pos, end - pos));
    pos = end + 1;
  }
  int y1 = 0, y2 = 0;
  unsigned m = 0, d = 0, doy = 0, week = 0, wd = 0;
  std::uint32_t mjday = 0;
  double ydec = 0;
  char buf[96];
  bool shaped = std::sscanf(lines[0].c_str(), "1 %d-%u-%u", &y1, &m, &d) == 3 &&
                std::sscanf(lines[1].c_str(), "2 %d-%u", &y2, &doy) == 2 &&
                std::sscanf(lines[2].c_str(), "3 %lf", &ydec) == 1 &&
                std::sscanf(lines[3].c_str(), "4 %u", &mjday) == 1 &&
                std::sscanf(lines[4].c_str(), "5 %u %u", &week, &wd) == 2;
  if (shaped) {
    // Each line must read back exactly as its own form writes it.
    std::snprintf(buf, sizeof buf, "1 %5d-%02u-%02u", y1, m, d);
    shaped = lines[0] == buf;
    std::snprintf(buf, sizeof buf, "2 %5d-%03u", y2, doy);
    shaped = shaped && lines[1] == buf;
    std::snprintf(buf, sizeof buf, "3 %13.7f", ydec);
    shaped = shaped && lines[2] == buf;
    std::snprintf(buf, sizeof buf, "4 %6u", mjday);
    shaped = shaped && lines[3] == buf;
    std::snprintf(buf, sizeof buf, "5  %04u%2u", week, wd);
    shaped = shaped && lines[4] == buf;
  }
  if (!shaped) Fail("report lines out of shape", input, out);

  const year_month_day ymd{year{y1}, month{m}, day{d}};
  if (!ymd.ok()) Fail("report shows no calendar date", input, out);
  const sys_days date{ymd};
  if (date < sys_days{year{1980} / January / 6} || date > sys_days{year{2199} / December / 31})
    Fail("report day outside 1980-01-06 .. 2199-12-31", input, out);
  const unsigned wantDoy =
      static_cast<unsigned>((date - sys_days{ymd.year() / January / 1}).count()) + 1;
  const long wantMjd = (date - MjdZero()).count();
  const long gps = (date - sys_days{year{1980} / January / 6}).count();
  if (y2 != y1 || doy != wantDoy) Fail("day of year disagrees with the date", input, out);
  if (mjday != static_cast<std::uint32_t>(wantMjd)) Fail("MJD disagrees with the date", input, out);
  if (week != static_cast<unsigned>(gps / 7) || wd != static_cast<unsigned>(gps % 7))
    Fail("GPS week and day disagree with the date", input, out);
  const double len = ymd.year().is_leap() ? 366.0 : 365.0;
  const double start = y1 + (wantDoy - 1) / len, end = y1 + wantDoy / len;
  if (!(ydec >= start - 1e-7 && ydec <= end + 1e-7))
    Fail("decimal year outside the reported day", input, out);
  if (parsed != nullptr) {
    parsed->date = ymd;
    parsed->doy = doy;
    parsed->ydec = ydec;
    parsed->mjday = mjday;
    parsed->week = week;
    parsed->weekday = wd;
  }
  return pos;
}

// ---- The model's outcomes -------------------------------------------------------

inline const std::string kGpsDatum = "Function:   GPSws::TestDatum()";
inline const std::string kCalDatum = "Function:   ymdhms::TestDatum()";

struct Outcome {
  std::string out, err;
  int status = 0;
};

inline Outcome Warned(const std::string& warning) {
  return {"", WarningFrame("Tolmerand", warning), 0};
}

// The outcome of a noon epoch on `date` that passed the input checks: its
// report, or the fatal report of the conversion that cannot hold it.
inline Outcome NoonOf(std::chrono::sys_days date) {
  using namespace std::chrono;
  if (date < sys_days{year{1979} / December / 31})
    return {"", ErrorFrame(kGpsDatum, "Input GPS WEEK not valid!"), 1};
  if (date < sys_days{year{1980} / January / 6})
    return {"", ErrorFrame(kGpsDatum, "Input GPS SECOND not valid!"), 1};
  if (date > sys_days{year{2199} / December / 31})
    return {"", ErrorFrame(kCalDatum, "Input YEAR not valid!"), 1};
  return {ExpectedReport(date), "", 0};
}

// The day a decimal year of 1901 .. 2199 falls on; within a millionth of a
// day of midnight either neighbouring day will do.
struct DecimalDay {
  std::chrono::sys_days day;
  bool nearMidnight = false;
};
inline DecimalDay DayOfDecimalYear(double ydec) {
  using namespace std::chrono;
  const int y = static_cast<int>(std::trunc(ydec));
  const long double len = year{y}.is_leap() ? 366.0L : 365.0L;
  const long double at = std::fmod(static_cast<long double>(ydec), 1.0L) * len;
  const long double whole = std::floor(at);
  DecimalDay d;
  d.nearMidnight = at - whole < 1e-6L || whole + 1 - at < 1e-6L;
  d.day = sys_days{year{y} / January / 1} + days{static_cast<int>(whole)};
  return d;
}

// Checks the outcome of an accepted decimal year `ydec`: either the report
// that starts `out` (returns its length), or, with `status` 1, a GPS report
// for a day before 1980-01-06 and nothing in `out` (returns 0).
inline std::size_t CheckDecimalYear(double ydec, std::string_view out, std::string_view err,
                                    int status, std::string_view input) {
  using namespace std::chrono;
  const DecimalDay at = DayOfDecimalYear(ydec);
  if (status == 1 && out.empty()) {
    const bool early = at.day < sys_days{year{1980} / January / 6} ||
                       (at.nearMidnight && at.day == sys_days{year{1980} / January / 6});
    if (!early || err.find("**** " + kGpsDatum) == std::string_view::npos)
      Fail("decimal year ends with a fatal report: " + NoonOf(at.day).out, input, out, err);
    return 0;
  }
  ReportDay shown;
  const std::size_t used = CheckReport(out, &shown, input, out);
  const sys_days shownDay{shown.date};
  if (!(shownDay == at.day ||
        (at.nearMidnight && (shownDay == at.day + days{1} || shownDay == at.day - days{1}))))
    Fail("decimal year reported on another day", input, out);
  if (std::fabs(shown.ydec - ydec) > 0.6e-7)
    Fail("decimal year line differs from the input", input, out);
  return used;
}

}  // namespace fuzzing

// Defined in harness_exit.cpp; libFuzzer's own exit() calls pass through.
extern "C" [[noreturn]] void __wrap_exit(int status);
