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
// A value read successfully is then written in every text form of its class
// (every print family of ymdhms), with a blank and with another fill on
// entry, and each text is compared with an independent model of the layout:
// field widths, fills, the second rounded as printf rounds it and carried
// into the minute, hour, day, week or date (std::chrono) when it would print
// as the end of its period. Derived quantities (day of week and second of
// day, hours and minutes, decimal MJD and year) may come out of the
// library's steps a few units in the last place off the exact value. A
// second of negative zero is written but its text not compared. Writing must
// not change the value.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace {

struct Expect {
  const char* error = nullptr;  // nullptr: a valid value
};

bool SecondIn(long double s, long double end) { return s >= 0 && s < end; }

// ---- The model of the text output ------------------------------------------------

std::string Pad(const std::string& text, std::size_t width, char fill) {
  return text.size() >= width ? text : std::string(width - text.size(), fill) + text;
}
std::string Num(std::uint64_t v) { return std::to_string(v); }
std::string Zero2(unsigned v) { return Pad(Num(v), 2, '0'); }

// `x` with `n` decimals, as printf rounds the exact binary value.
std::string Fixed(long double x, int n) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*Lf", n, x);
  return text;
}
// `x` with `n` decimals unless it would print as `limit` or more.
bool Below(long double x, int n, long double limit, std::string* text) {
  *text = Fixed(x, n);
  return std::strtold(text->c_str(), nullptr) < limit;
}

// The values a computed quantity may take: `x` and its neighbours within a
// few units in the last place and a few 1e-14 s (the rounding of the steps
// the library takes to it: the split of a second of week into days, of a
// second of day into hours and minutes, the decimal MJD and year).
std::vector<long double> Near(long double x) {
  std::vector<long double> near = {x};
  long double up = x, down = x;
  for (int k = 0; k < 8; ++k) {
    up = std::nextafter(up, 1e6L);
    down = std::nextafter(down, -1e6L);
    near.push_back(up);
    near.push_back(down);
  }
  for (const long double d : {2e-14L, 4e-14L, 8e-14L}) {
    near.push_back(x + d);
    near.push_back(x - d);
  }
  return near;
}

// hh:mm:ss of a second of day with `n` decimals, the second in width
// `secWidth`, all zero-filled; false when it would print as 24:00:00.
bool Clock(long double sod, int n, std::size_t secWidth, std::string* text) {
  std::string rounded;
  if (!Below(sod, n, 86400, &rounded)) return false;
  const std::size_t point = rounded.find('.');
  const auto whole = static_cast<unsigned>(std::stoul(rounded.substr(0, point)));
  const std::string fraction = point == std::string::npos ? "" : rounded.substr(point);
  *text = Zero2(whole / 3600) + ":" + Zero2(whole % 3600 / 60) + ":" +
          Pad(Num(whole % 60) + fraction, secWidth, '0');
  return true;
}

// Week and day of week, the day of week 7 carried into the week.
std::string WeekDay(std::uint32_t week, unsigned day, char fill) {
  if (day == 7) ++week, day = 0;
  return Pad(Num(week), 5, fill) + Pad(Num(day), 2, fill);
}

std::string GpsText(std::uint16_t form, std::uint32_t week, long double s, int n, char fill) {
  std::string t;
  unsigned day = 0;
  while (day < 6 && s >= 86400.0L * (day + 1)) ++day;
  const long double sod = s - 86400.0L * day;
  switch (form) {
    case gpswsns::GPSWS:
    case gpswsns::SP3: {
      const int decimals = form == gpswsns::SP3 ? 8 : n;
      if (!Below(s, decimals, 604800, &t)) ++week, t = Fixed(0, decimals);
      return Pad(Num(week), 5, fill) +
             Pad(t, static_cast<std::size_t>(form == gpswsns::SP3 ? 16 : n + 8), fill);
    }
    case gpswsns::GPSWDS:
      if (!Below(sod, n, 86400, &t)) ++day, t = Fixed(0, n);
      return WeekDay(week, day, fill) + Pad(t, static_cast<std::size_t>(n + 7), fill);
    case gpswsns::GPSWDHMS:
      if (!Clock(sod, n, static_cast<std::size_t>(n + 3), &t))
        ++day, Clock(0, n, static_cast<std::size_t>(n + 3), &t);
      return WeekDay(week, day, fill) + "  " + t;
    case gpswsns::GPSWD:
      return " " + Pad(Num(week), 4, '0') + Pad(Num(day), 2, ' ');
    default:
      return "";
  }
}

std::string MjdText(std::uint16_t form, std::uint64_t day, long double s, long double value, int n,
                    char fill) {
  std::string t;
  switch (form) {
    case mjdns::MJDSEC:
      if (!Below(s, n, 86400, &t)) ++day, t = Fixed(0, n);
      return Pad(Num(day), 6, fill) + Pad(t, static_cast<std::size_t>(n + 7), fill);
    case mjdns::MJDDEC:  // `value` is the decimal MJD
      return Pad(Fixed(value, n), static_cast<std::size_t>(n + 7), fill);
    case mjdns::MJDHMS:
      if (!Clock(s, n, static_cast<std::size_t>(n + 3), &t))
        ++day, Clock(0, n, static_cast<std::size_t>(n + 3), &t);
      return Pad(Num(day), 6, fill) + "  " + t;
    case mjdns::MJD:
      return Pad(Num(day), 6, fill);
    case mjdns::SP3:  // `value` is the fraction of the day
      if (!Below(value, 13, 1, &t)) ++day, t = Fixed(0, 13);
      return Pad(Num(day), 6, fill) + Pad(t, 16, fill);
    default:
      return "";
  }
}

// A calendar epoch as fields.
struct Fields {
  unsigned y, m, d, h, mn;
  long double s;
};

Fields Later(const Fields& f, std::chrono::minutes by) {
  using namespace std::chrono;
  const sys_days day{year{static_cast<int>(f.y)} / static_cast<int>(f.m) / static_cast<int>(f.d)};
  const sys_time<minutes> at = day + hours{f.h} + minutes{f.mn} + by;
  const sys_days newDay = floor<days>(at);
  const year_month_day ymd{newDay};
  const auto inDay = duration_cast<minutes>(at - newDay).count();
  return {static_cast<unsigned>(static_cast<int>(ymd.year())),
          static_cast<unsigned>(ymd.month()),
          static_cast<unsigned>(ymd.day()),
          static_cast<unsigned>(inDay / 60),
          static_cast<unsigned>(inDay % 60),
          0};
}

unsigned DayOfYear(const Fields& f) {
  using namespace std::chrono;
  const year y{static_cast<int>(f.y)};
  return static_cast<unsigned>(
             (sys_days{y / static_cast<int>(f.m) / static_cast<int>(f.d)} - sys_days{y / 1 / 1})
                 .count()) +
         1;
}

// The second of `f` with `n` decimals; carried into the next minute when it
// would print as 60.
std::string Second(Fields& f, int n) {
  std::string t;
  if (!Below(f.s, n, 60, &t)) {
    f = Later(f, std::chrono::minutes{1});
    t = Fixed(0, n);
  }
  return t;
}

// `type` is ymdhmsns::PrintType, `form` ymdhmsns::PrintFormat; `sod` the
// second of day, `ydec` the decimal year.
std::string CalendarText(unsigned type, unsigned form, Fields f, long double sod, long double ydec,
                         int n, char fill) {
  const auto w = [](unsigned v, std::size_t width, char c) { return Pad(Num(v), width, c); };
  const auto year2 = [](unsigned y) { return y >= 2000 ? y - 2000 : y - 1900; };
  std::string sec;
  if (type < ymdhmsns::NORINEX) {
    struct Layout {
      int decimals;
      std::size_t year, fields, second;
      bool twoDigitYear;
    };
    static const Layout rinex[] = {{7, 6, 6, 13, false}, {7, 3, 3, 11, true},
                                   {7, 5, 3, 11, false}, {0, 5, 3, 3, false},
                                   {6, 5, 3, 10, false}, {8, 4, 3, 12, false}};
    if (type <= ymdhmsns::SP3) {
      const Layout& l = rinex[type];
      sec = Second(f, l.decimals);
      return w(l.twoDigitYear ? year2(f.y) : f.y, l.year, fill) + w(f.m, l.fields, fill) +
             w(f.d, l.fields, fill) + w(f.h, l.fields, fill) + w(f.mn, l.fields, fill) +
             Pad(sec, l.second, fill);
    }
    if (type == ymdhmsns::SINEX) {
      std::string t;
      if (!Below(sod, 0, 86400, &t)) {
        f = Later(Fields{f.y, f.m, f.d, 0, 0, 0}, std::chrono::minutes{1440});
        t = "0";
      }
      return Zero2(year2(f.y)) + ":" + w(DayOfYear(f), 3, '0') + ":" + Pad(t, 5, '0');
    }
    sec = Pad(Second(f, 0), 2, '0');
    if (type == ymdhmsns::GNSSLOG)
      return w(f.y, 4, fill) + "-" + Zero2(f.m) + "-" + Zero2(f.d) + " " + Zero2(f.h) + ":" +
             Zero2(f.mn) + ":" + sec;
    return w(f.y, 6, fill) + " " + Zero2(f.m) + " " + Zero2(f.d) + " " + Zero2(f.h) + " " +
           Zero2(f.mn) + " " + sec;  // BERNSTA
  }
  const auto width = static_cast<std::size_t>(n + 3);
  switch (form) {
    case ymdhmsns::YMDHMS:
      sec = Pad(Second(f, n), n != 0 ? width : 2, '0');
      return w(f.y, 5, fill) + "-" + Zero2(f.m) + "-" + Zero2(f.d) + " " + Zero2(f.h) + ":" +
             Zero2(f.mn) + ":" + sec;
    case ymdhmsns::YDHMS:
      sec = Pad(Second(f, n), width, '0');
      return w(f.y, 5, fill) + "-" + w(DayOfYear(f), 3, '0') + " " + Zero2(f.h) + ":" +
             Zero2(f.mn) + ":" + sec;
    case ymdhmsns::YDSEC: {
      std::string t;
      if (!Below(sod, n, 86400, &t)) {
        f = Later(Fields{f.y, f.m, f.d, 0, 0, 0}, std::chrono::minutes{1440});
        t = Fixed(0, n);
      }
      return w(f.y, 5, fill) + "-" + w(DayOfYear(f), 3, '0') + " " +
             Pad(t, static_cast<std::size_t>(n + 7), ' ');
    }
    case ymdhmsns::YMD:
      return w(f.y, 5, fill) + "-" + Zero2(f.m) + "-" + Zero2(f.d);
    case ymdhmsns::YDEC:
      return Pad(Fixed(ydec, n + 6), static_cast<std::size_t>(n + 12), fill);
    case ymdhmsns::YD:
      return w(f.y, 5, fill) + "-" + w(DayOfYear(f), 3, '0');
    case ymdhmsns::HMS:
      sec = Pad(Second(f, n), width, '0');
      return " " + Zero2(f.h) + ":" + Zero2(f.mn) + ":" + sec;
    default:
      return "";
  }
}

// The library's text of `v` with the fill `fill` on entry.
template <typename Value>
std::string Written(Value& v, char fill) {
  std::ostringstream out;
  out.fill(fill);
  out << v;
  return out.str();
}

// Fails unless some value of `candidates` gives the library's text.
template <typename Model>
void ExpectText(const std::string& input, const std::string& got,
                const std::vector<long double>& candidates, Model model, const char* what) {
  std::string first;
  for (const long double c : candidates) {
    const std::string want = model(c);
    if (want == got) return;
    if (first.empty()) first = want;
  }
  fuzzing::Fail(std::string(what) + ": written\n[" + got + "]\nexpected\n[" + first + "]", input);
}

void CheckText(const std::string& input, GPSws& v, unsigned ndec) {
  const int n = static_cast<int>(ndec);
  gpswsns::NDecSecond = static_cast<std::uint16_t>(ndec);
  for (std::uint16_t form = 0; form <= 5; ++form) {
    gpswsns::PrintFormat = form;
    for (const char fill : {' ', '0'}) {
      std::vector<long double> near;
      for (const long double c : Near(v.GetSecond()))
        if (c >= 0 && c < 604800) near.push_back(c);
      ExpectText(
          input, Written(v, fill), near,
          [&](long double s) { return GpsText(form, v.GetWeek(), s, n, fill); }, "GPSws");
    }
  }
}

void CheckText(const std::string& input, mjd& v, unsigned ndec) {
  const int n = static_cast<int>(ndec);
  mjdns::NDecSecond = static_cast<std::uint16_t>(ndec);
  using Quad = __float128;
  const long double dec = static_cast<long double>(static_cast<Quad>(v.GetMJDay()) +
                                                   static_cast<Quad>(v.GetSecond()) / 86400);
  const long double frac = static_cast<long double>(static_cast<Quad>(v.GetSecond()) / 86400);
  for (std::uint16_t form = 0; form <= 5; ++form) {
    mjdns::PrintFormat = form;
    for (const char fill : {' ', '0'}) {
      const bool decimal = form == mjdns::MJDDEC;
      const bool fraction = form == mjdns::SP3;
      std::vector<long double> near;
      for (const long double c : Near(decimal ? dec : fraction ? frac : v.GetSecond()))
        if (c >= 0 && (decimal || fraction || c < 86400)) near.push_back(c);
      ExpectText(
          input, Written(v, fill), near,
          [&](long double x) { return MjdText(form, v.GetMJDay(), x, x, n, fill); }, "mjd");
    }
  }
}

void CheckText(const std::string& input, ymdhms& v, unsigned ndec) {
  using namespace std::chrono;
  using Quad = __float128;
  const int n = static_cast<int>(ndec);
  ymdhmsns::NDecSecond = static_cast<std::uint16_t>(ndec);
  const Fields f{v.GetYear(), v.GetMonth(), v.GetDay(), v.GetHour(), v.GetMinute(), v.GetSecond()};
  const Quad sodQ = static_cast<Quad>(f.h * 3600 + f.mn * 60) + static_cast<Quad>(f.s);
  const long double sod = static_cast<long double>(sodQ);
  const unsigned length = year{static_cast<int>(f.y)}.is_leap() ? 366 : 365;
  const long double ydec = static_cast<long double>(
      static_cast<Quad>(f.y) + (static_cast<Quad>(DayOfYear(f) - 1) + sodQ / 86400) / length);
  for (unsigned type = 0; type <= ymdhmsns::NORINEX; ++type) {
    ymdhmsns::PrintType = static_cast<std::uint16_t>(type);
    for (unsigned form = 0; form <= (type == ymdhmsns::NORINEX ? 7u : 0u); ++form) {
      ymdhmsns::PrintFormat = static_cast<std::uint16_t>(form);
      for (const char fill : {' ', '*'}) {
        const bool byDay =
            type == ymdhmsns::SINEX || (type == ymdhmsns::NORINEX && form == ymdhmsns::YDSEC);
        const bool byYear = type == ymdhmsns::NORINEX && form == ymdhmsns::YDEC;
        std::vector<long double> near;
        for (const long double c : Near(byDay ? sod : byYear ? ydec : f.s))
          if (c >= 0 && (byDay || byYear || c < 60)) near.push_back(c);
        ExpectText(
            input, Written(v, fill), near,
            [&](long double x) {
              Fields g = f;
              if (!byDay && !byYear) g.s = x;
              return CalendarText(type, form, g, x, x, n, fill);
            },
            "ymdhms");
      }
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
        // A second of negative zero is only written, not compared.
        if (!(v.GetSecond() == 0 && std::signbit(v.GetSecond())))
          CheckText(input, v, ndec);
        else {
          std::ostringstream sink;
          sink << v;
        }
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
