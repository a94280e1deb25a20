// Fuzzes the text input operators of GPSws, mjd and ymdhms.
//
// Input bytes: the first chooses the class (modulo 3: GPSws, mjd, ymdhms),
// the second the decimals of the seconds for the output pass (modulo 10), the
// rest is the text read with operator>>.
//
// The text is also read field by field with the same formatted extraction
// into plain variables that start at the default value's fields; that twin
// fixes the outcome: the first failing check's fatal report (status 1, the
// class's TestDatum frame and nothing else), or a value equal to the twin.
// A value read successfully is then written in every text form of its
// class, which must not change it.
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/harness.h"
#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace {

struct Expect {
  const char* error = nullptr;  // nullptr: a valid value
};

bool SecondIn(long double s, long double end) { return s >= 0 && s < end; }

template <typename Value>
void WriteAllForms(Value& v, unsigned ndec);

// Writes `v` in its five forms and one beyond, with a blank and a zero fill,
// through the print settings `ndec_setting` and `format_setting`.
template <typename Value>
void WriteFiveForms(Value& v, unsigned ndec, std::uint16_t& ndec_setting,
                    std::uint16_t& format_setting) {
  ndec_setting = static_cast<std::uint16_t>(ndec);
  for (std::uint16_t f = 0; f <= 5; ++f) {
    format_setting = f;
    std::ostringstream plain, filled;
    filled.fill('0');
    plain << v;
    filled << v;
  }
}

template <>
void WriteAllForms(GPSws& v, unsigned ndec) {
  WriteFiveForms(v, ndec, gpswsns::NDecSecond, gpswsns::PrintFormat);
}

template <>
void WriteAllForms(mjd& v, unsigned ndec) {
  WriteFiveForms(v, ndec, mjdns::NDecSecond, mjdns::PrintFormat);
}

template <>
void WriteAllForms(ymdhms& v, unsigned ndec) {
  ymdhmsns::NDecSecond = static_cast<std::uint16_t>(ndec);
  for (std::uint16_t t = 0; t <= 9; ++t) {
    ymdhmsns::PrintType = t;
    for (std::uint16_t f = 0; f <= (t == 9 ? 7 : 0); ++f) {
      ymdhmsns::PrintFormat = f;
      std::ostringstream plain, filled;
      filled.fill('*');
      plain << v;
      filled << v;
    }
  }
}

// Runs `read` (which reads the value from std::cin) as a fresh process would,
// and checks the outcome against `want`.
template <typename Value, typename Same>
void Check(const std::string& input, const std::string& text, const char* prog, Expect want,
           unsigned ndec, Same same) {
  int status = -1;
  std::string out, err;
  {
    fuzzing::Run run(text);
    try {
      Value v;
      std::cin >> v;
      status = 0;
      if (want.error == nullptr) {
        if (!same(v)) fuzzing::Fail("value read differs from its fields' extraction", input);
        WriteAllForms(v, ndec);
        if (!same(v)) fuzzing::Fail("writing the value changed it", input);
      }
    } catch (const fuzzing::ProcessExit& e) {
      status = e.status;
    }
    out = run.Out();
    err = run.Err();
  }
  if (want.error == nullptr) {
    if (status != 0 || !out.empty() || !err.empty())
      fuzzing::Fail("valid text ended in a report", input, out, err);
  } else if (status != 1 || !out.empty() || err != fuzzing::ErrorFrame(prog, want.error)) {
    fuzzing::Fail(std::string("expected the report ") + prog + " " + want.error, input, out, err);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string text = input.substr(2);
  const unsigned ndec = data[1] % 10;
  std::istringstream twin(text);

  switch (data[0] % 3) {
    case 0: {
      std::uint16_t w = 0;
      long double s = 0;
      twin >> w >> s;
      Expect want;
      if (w >= 12000)
        want.error = "Input GPS WEEK not valid!";
      else if (!SecondIn(s, 604800))
        want.error = "Input GPS SECOND not valid!";
      Check<GPSws>(input, text, "Function:   GPSws::TestDatum()", want, ndec,
                   [&](GPSws& v) { return v.GetWeek() == w && v.GetSecond() == s; });
      break;
    }
    case 1: {
      std::uint32_t d = 0;
      long double s = 0;
      twin >> d >> s;
      Expect want;
      if (d >= 200000)
        want.error = "Input MJ DAY not valid!";
      else if (!SecondIn(s, 86400))
        want.error = "Input SECOND not valid!";
      Check<mjd>(input, text, "Function:   mjd::TestDatum()", want, ndec,
                 [&](mjd& v) { return v.GetMJDay() == d && v.GetSecond() == s; });
      break;
    }
    default: {
      std::uint16_t y = 1980, m = 1, d = 1, h = 0, mn = 0;
      long double s = 0;
      twin >> y >> m >> d >> h >> mn >> s;
      if (y <= 99) y = static_cast<std::uint16_t>(y + (y <= 79 ? 2000 : 1900));
      using namespace std::chrono;
      Expect want;
      if (y < 1901 || y > 2199)
        want.error = "Input YEAR not valid!";
      else if (m < 1 || m > 12)
        want.error = "Input MONT not valid!";
      else if (d < 1 || d > 31 || !year_month_day{year{y}, month{m}, day{d}}.ok())
        want.error = "Input DAY not valid!";
      else if (h > 23)
        want.error = "Input HOUR not valid!";
      else if (mn > 59)
        want.error = "Input MINUTE not valid!";
      else if (!SecondIn(s, 60))
        want.error = "Input SECOND not valid!";
      Check<ymdhms>(input, text, "Function:   ymdhms::TestDatum()", want, ndec, [&](ymdhms& v) {
        return v.GetYear() == y && v.GetMonth() == m && v.GetDay() == d && v.GetHour() == h &&
               v.GetMinute() == mn && v.GetSecond() == s;
      });
      break;
    }
  }
  return 0;
}
