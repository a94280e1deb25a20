// Fuzzes the command line: the input bytes, split at NUL bytes, are the
// arguments of a one-shot tolmerand run.
//
// Each run is compared with an independent model of the command line: the
// type code is the first character of the first argument; integers read as
// C's atoi does (blanks, a sign, digits) reduced modulo 2^32, and modulo 2^16
// for the 16-bit fields; a missing value, or an integer without digits, fails
// its own check; checks in the
// order of the input form; dates from the Gregorian calendar (std::chrono).
// The model fixes the whole outcome: the exact report, the exact warning, or
// the exact fatal report with status 1.
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Tolmerand/classic/Tolmerand.h"
#include "fuzz/harness.h"

namespace {

using namespace std::chrono;

using fuzzing::NoonOf;
using fuzzing::Outcome;
using fuzzing::Warned;

// True when `arg` holds an integer: blanks, a sign, then at least one digit.
bool HasDigits(const std::string& arg) {
  const char* p = arg.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p >= '0' && *p <= '9';
}

std::uint32_t Integer(const std::string* arg) {
  if (arg == nullptr) return 0;
  const char* p = arg->c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::uint32_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) v = v * 10u + static_cast<std::uint32_t>(*p - '0');
  return negative ? 0u - v : v;
}

// The longest leading decimal number: blanks, sign, digits with at most one
// point, an exponent only when digits follow it.
double Decimal(const std::string* arg) {
  if (arg == nullptr) return 0.0;
  const char* s = arg->c_str();
  const char* p = s;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  std::string text;
  if (*p == '+' || *p == '-') text += *p++;
  bool digits = false;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) text += *p, digits = true;
  if (*p == '.') {
    text += *p++;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) text += *p, digits = true;
  }
  if (!digits) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      text.append(p, q);
      for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) text += *q;
    }
  }
  return std::strtod(text.c_str(), nullptr);
}

bool Leap(unsigned y) { return year{static_cast<int>(y)}.is_leap(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = fuzzing::SplitArguments(input);

  std::vector<const char*> argv = {"tolmerand"};
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size()) + 1;

  Outcome got;
  got.status = -1;
  {
    fuzzing::Run run("");
    try {
      Tolmerand record;
      if (record.GetInputData(argc, argv.data())) {
        record.TranslateEpochs();
        record.PrintEpochs();
      }
      got.status = 0;
    } catch (const fuzzing::ProcessExit& e) {
      got.status = e.status;
    }
    got.out = run.Out();
    got.err = run.Err();
  }

  // The model.
  const char type = args[0].empty() ? '\0' : args[0][0];
  auto value = [&](std::size_t i) -> const std::string* {
    return i + 1 < args.size() ? &args[i + 1] : nullptr;
  };
  // An integer value: missing when not given or without digits.
  auto number = [&](std::size_t i) -> const std::string* {
    return value(i) && HasDigits(*value(i)) ? value(i) : nullptr;
  };
  const auto& w = fuzzing::ConverterWarnings();
  std::optional<Outcome> want;
  switch (type) {
    case '0':
      want = Outcome{"", "", 0};
      break;
    case '1': {
      const auto y = static_cast<std::uint16_t>(Integer(number(0)));
      const auto m = static_cast<std::uint16_t>(Integer(number(1)));
      const auto d = static_cast<std::uint16_t>(Integer(number(2)));
      if (!number(0) || y < 1901 || y > 2199) {
        want = Warned(w[1]);
      } else if (!number(1) || m < 1 || m > 12) {
        want = Warned(w[2]);
      } else {
        const year_month_day date{year{y}, month{m}, day{d > 31 ? 0u : d}};
        if (!number(2) || !date.ok())
          want = Warned(w[3]);
        else
          want = NoonOf(sys_days{date});
      }
      break;
    }
    case '2': {
      const auto y = static_cast<std::uint16_t>(Integer(number(0)));
      const auto doy = static_cast<std::uint16_t>(Integer(number(1)));
      if (!number(0) || y < 1901 || y > 2199)
        want = Warned(w[1]);
      else if (!number(1) || doy < 1 || doy > (Leap(y) ? 366 : 365))
        want = Warned(w[4]);
      else
        want = NoonOf(sys_days{year{y} / January / 1} + days{doy - 1});
      break;
    }
    case '3': {
      const double ydec = Decimal(value(0));
      if (!value(0) || !std::isfinite(ydec) || std::trunc(ydec) < 1901 || std::trunc(ydec) > 2199)
        want = Warned(w[5]);
      // Otherwise the time of day comes from the fraction: checked below.
      break;
    }
    case '4': {
      const std::uint32_t mday = Integer(number(0));
      if (!number(0) || mday >= 200000)
        want = Warned(w[6]);
      else if (mday >= 15385)
        want = NoonOf(fuzzing::MjdZero() + days{mday});
      // Before 1901 a calendar report: checked below.
      break;
    }
    case '5': {
      const auto wk = static_cast<std::uint16_t>(Integer(number(0)));
      const auto dw = static_cast<std::uint16_t>(Integer(number(1)));
      if (!number(0) || wk >= 12000)
        want = Warned(w[7]);
      else if (!number(1) || dw > 6)
        want = Warned(w[8]);
      else
        want = NoonOf(sys_days{year{1980} / January / 6} + days{7 * wk + dw});
      break;
    }
    default:
      want = Warned(w[0]);
  }

  if (want) {
    if (got.out != want->out || got.err != want->err || got.status != want->status)
      fuzzing::Fail("outcome differs from the model; expected status " +
                        std::to_string(want->status) + " and:\n" + want->out + want->err,
                    input, got.out, got.err);
    return 0;
  }

  // MJD before 1901: a calendar report, whichever field it names.
  if (type == '4') {
    std::string fatal;
    fuzzing::CheckErrorStream(got.err, got.status, &fatal, input, got.out);
    if (got.status != 1 || !got.out.empty() || fatal.find(fuzzing::kCalDatum) == std::string::npos)
      fuzzing::Fail("MJD before 1901 without a calendar report", input, got.out, got.err);
    return 0;
  }

  // Decimal year of 1901 .. 2199: a report of the day it falls on, or a GPS
  // report for a day before 1980-01-06.
  if (got.status == 1) {
    std::string fatal;
    fuzzing::CheckErrorStream(got.err, got.status, &fatal, input, got.out);
  } else if (got.status != 0 || !got.err.empty()) {
    fuzzing::Fail("decimal year: unexpected status or message", input, got.out, got.err);
  }
  if (fuzzing::CheckDecimalYear(Decimal(value(0)), got.out, got.err, got.status, input) !=
      got.out.size())
    fuzzing::Fail("more than one report", input, got.out);
  return 0;
}
