// Fuzzes the library's readers of epochs written as text and in file names,
// and the resolution of truncated week fields.
//
// Input bytes: the first chooses the reader (modulo 4), the rest is its text
// or, for the week fields, its numbers. Each result is checked against an
// independent model:
// - decimal seconds and GPS seconds: the grammar [+-]digits[.digits] decides
//   acceptance (a magnitude of 9e9 s or more is refused; the range of GPS
//   seconds is that of the instant); an accepted value lies within 4 ns of
//   strtold's reading, and written with nine decimals it reads back the same;
// - SINEX epochs: the layout and the calendar of std::chrono decide
//   acceptance (day of year within the year, second of day to 86400, the
//   two-digit year 00..50 in 2000..2050 and 51..99 in 1951..1999); an
//   accepted epoch is the day and second chrono gives, and writing it again
//   and reading that back gives it again;
// - file names: an accepted name's start is an instant of the range, with a
//   period and a sampling not below 0, and the digits the name shows (year
//   and day of year and time, or GPS week and day) are those chrono gives for
//   that start; a directory before the name changes nothing;
// - truncated weeks: the candidates field + k 2^bits about the reference are
//   walked one by one;
//   the result is the one within [reference - half a cycle, reference + half
//   a cycle), and the refusals are those the inputs call for; read by a
//   clock (truncweek2pastweek), the latest candidate week not after the
//   clock's week.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/harness.h"
#include "gdata/EpochText.h"
#include "gdata/GnssNames.h"
#include "gdata/ScaleReadings.h"

namespace {

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = kNanosPerSecond;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// ---- Decimal seconds --------------------------------------------------------

bool DecimalGrammar(const std::string& s) {
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  std::size_t digits = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && Digit(s[i]); ++i) ++digits;
  return i == s.size() && digits > 0;
}

void CheckDecimal(const std::string& text) {
  const std::optional<std::int64_t> nanos = decimal2nanos(text);
  const std::optional<GpsTime> gps = gpsSeconds2gps(text);
  if (!DecimalGrammar(text)) {
    if (nanos || gps) fuzzing::Fail("a decimal outside the grammar read", text);
    return;
  }
  const long double model = std::strtold(text.c_str(), nullptr) * 1e9L;
  const long double limit = 9e18L;
  if (std::fabs(model) < limit - 1e3L && !nanos) fuzzing::Fail("a decimal refused", text);
  if (std::fabs(model) > limit + 1e3L && nanos) fuzzing::Fail("a decimal beyond 9e9 s read", text);
  if (!nanos) return;
  if (std::fabs(static_cast<long double>(*nanos) - model) > 4)
    fuzzing::Fail("decimal off strtold by more than 4 ns", text);
  const bool in_range = IsValid(GpsTime{*nanos});
  if (gps.has_value() != in_range) fuzzing::Fail("GPS seconds: range decided wrong", text);
  if (!gps) return;
  if (gps->nanos != *nanos) fuzzing::Fail("GPS seconds differ from the decimal", text);
  const auto written = gps2gpsSeconds(*gps, 9);
  const std::optional<GpsTime> back = gpsSeconds2gps(written.data());
  if (!back || back->nanos != gps->nanos) fuzzing::Fail("GPS seconds do not read back", text);
}

// ---- SINEX epochs -----------------------------------------------------------

std::optional<CivilTime> SinexModel(const std::string& s) {
  const std::size_t y = s.size() == 12 ? 2 : s.size() == 14 ? 4 : 0;
  if (y == 0) return std::nullopt;
  for (std::size_t k = 0; k < s.size(); ++k)
    if ((k == y || k == y + 4) ? s[k] != ':' : !Digit(s[k])) return std::nullopt;
  int yr = std::atoi(s.substr(0, y).c_str());
  const int doy = std::atoi(s.substr(y + 1, 3).c_str());
  const int sec = std::atoi(s.substr(y + 5, 5).c_str());
  if (y == 2) yr += yr <= 50 ? 2000 : 1900;
  if (yr == 0 || doy == 0 || sec > 86400) return std::nullopt;
  const year_month_day d{sys_days{year{yr} / January / 1} + days{doy - 1}};
  if (static_cast<int>(d.year()) != yr) return std::nullopt;
  const unsigned m = static_cast<unsigned>(d.month()), dd = static_cast<unsigned>(d.day());
  if (sec == 86400) return CivilTime{yr, m, dd, 23, 59, 60 * kSec};
  return CivilTime{yr,
                   m,
                   dd,
                   static_cast<unsigned>(sec / 3600),
                   static_cast<unsigned>(sec / 60 % 60),
                   (sec % 60) * kSec};
}

bool Same(const CivilTime& a, const CivilTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.nanos == b.nanos;
}

void CheckSinex(const std::string& text) {
  const std::optional<CivilTime> got = sinex2civil(text);
  const std::optional<CivilTime> want = SinexModel(text);
  if (got.has_value() != want.has_value()) fuzzing::Fail("SINEX: acceptance differs", text);
  if (!got) return;
  if (!Same(*got, *want)) fuzzing::Fail("SINEX: another epoch than chrono's", text);
  const std::optional<CivilTime> again = sinex2civil(civil2sinex(*got).data());
  if (!again || !Same(*again, *got)) fuzzing::Fail("SINEX: does not read back", text);
}

// ---- File names ---------------------------------------------------------------

std::string Zeros(long long v, int width) {
  std::string s = std::to_string(v);
  const auto w = static_cast<std::size_t>(width);
  return std::string(s.size() < w ? w - s.size() : 0, '0') + s;
}

void CheckFileName(const std::string& text) {
  const std::optional<FileNameEpoch> e = fileName2epoch(text);
  const std::optional<FileNameEpoch> in_dir = fileName2epoch("/data/2018/" + text);
  if (text.find('/') == std::string::npos &&
      (e.has_value() != in_dir.has_value() || (e && e->start.nanos != in_dir->start.nanos)))
    fuzzing::Fail("a directory changes the reading", text);
  if (!e) return;
  if (!IsValid(e->start) || e->period_nanos < 0 || e->sampling_nanos < 0)
    fuzzing::Fail("a file name outside the range or with a negative span", text);
  const std::string name =
      text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
  const auto days_since = static_cast<int>(e->start.nanos / (86400 * kSec) -
                                           (e->start.nanos % (86400 * kSec) < 0 ? 1 : 0));
  const sys_days day = sys_days{1980y / January / 6} + std::chrono::days{days_since};
  const year_month_day ymd{day};
  const int doy = static_cast<int>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
  const long long of_day = e->start.nanos - days_since * 86400LL * kSec;
  const int hour = static_cast<int>(of_day / (3600 * kSec));
  const int minute = static_cast<int>(of_day / (60 * kSec) % 60);
  const int y = static_cast<int>(ymd.year());
  std::string shown;  // the digits the name must show, and where
  std::size_t at = 0;
  switch (e->form) {
    case FileNameForm::kRinexLong:
      shown = Zeros(y, 4) + Zeros(doy, 3) + Zeros(hour, 2) + Zeros(minute, 2);
      at = 12;
      break;
    case FileNameForm::kIgsLong:
      shown = Zeros(y, 4) + Zeros(doy, 3) + Zeros(hour, 2) + Zeros(minute, 2);
      at = 11;
      break;
    case FileNameForm::kRinex2:
    case FileNameForm::kRinex2HighRate:
      shown = Zeros(doy, 3);
      at = 4;
      if (name.substr(e->form == FileNameForm::kRinex2 ? 9 : 11, 2) != Zeros(y % 100, 2))
        fuzzing::Fail("RINEX 2: another year", text);
      break;
    case FileNameForm::kIgsShort: {
      const long long week = (day - sys_days{1980y / January / 6}).count() / 7;
      shown = Zeros(week, 4);
      at = 3;
      break;
    }
  }
  if (name.substr(at, shown.size()) != shown) fuzzing::Fail("the name shows another start", text);
}

// ---- Truncated weeks ----------------------------------------------------------

// The refusals a candidate week `found` calls for, else nullopt.
std::optional<WeekRefusal> FoundRefusal(WeekSystem system, std::int64_t found, std::int64_t nanos) {
  if (found < 0) return WeekRefusal::kBeforeZero;
  if (!week2gps(system, {static_cast<std::int32_t>(found), nanos})) return WeekRefusal::kOutOfRange;
  return std::nullopt;
}

// truncweek2pastweek on valid inputs: the candidates walked, the latest not
// after the clock's week.
void CheckPastWeek(WeekSystem system, std::int32_t bits, std::int32_t field, std::int64_t nanos,
                   GpsTime clock) {
  WeekRefusal why{};
  const std::optional<WeekTime> got = truncweek2pastweek(system, bits, {field, nanos}, clock, &why);
  const std::int64_t now = gps2week(system, clock).week;
  const std::int64_t m = std::int64_t{1} << bits;
  std::int64_t found = field - 20000 * m;  // below every week of the range
  while (found + m <= now) found += m;
  if (found > now || found + m <= now) fuzzing::Fail("past week: the model walked wrong");
  if (const std::optional<WeekRefusal> refusal = FoundRefusal(system, found, nanos)) {
    if (got || why != *refusal) fuzzing::Fail("past week: wrong refusal");
    return;
  }
  if (!got || got->week != found || got->nanos != nanos)
    fuzzing::Fail("past week: another week than the model's");
}

void CheckTruncatedWeek(FuzzedDataProvider& in) {
  const auto system = static_cast<WeekSystem>(in.ConsumeIntegralInRange<int>(0, 3));
  const std::int32_t bits = in.ConsumeIntegralInRange<std::int32_t>(6, 15);
  const std::int32_t field = in.ConsumeIntegralInRange<std::int32_t>(-2, 9000);
  const std::int64_t nanos = in.ConsumeBool()
                                 ? in.ConsumeIntegralInRange<std::int64_t>(0, 604800) * kSec
                                 : in.ConsumeIntegralInRange<std::int64_t>(-1, kNanosPerWeek);
  const GpsTime reference{in.ConsumeIntegralInRange<std::int64_t>(kFirstGpsTime, kEndGpsTime - 1)};
  WeekRefusal why{};
  const std::optional<WeekTime> got = truncweek2week(system, bits, {field, nanos}, reference, &why);
  std::optional<WeekRefusal> want_refusal;
  if (bits < 8 || bits > 13)
    want_refusal = WeekRefusal::kBits;
  else if (field < 0 || field >= (1 << bits))
    want_refusal = WeekRefusal::kWeek;
  else if (nanos < 0 || nanos >= kNanosPerWeek)
    want_refusal = WeekRefusal::kTimeOfWeek;
  if (want_refusal) {
    if (got || why != *want_refusal) fuzzing::Fail("truncated week: wrong refusal");
    WeekRefusal past{};
    if (truncweek2pastweek(system, bits, {field, nanos}, reference, &past) || past != *want_refusal)
      fuzzing::Fail("past week: wrong refusal of the inputs");
    return;
  }
  CheckPastWeek(system, bits, field, nanos, reference);
  // The candidates, walked from far below: the one in the window.
  const WeekTime ref = gps2week(system, reference);
  const __int128 cycle = static_cast<__int128>(1 << bits) * kNanosPerWeek;
  const __int128 r = static_cast<__int128>(ref.week) * kNanosPerWeek + ref.nanos;
  std::int64_t found = 0;
  int count = 0;
  const std::int64_t m = std::int64_t{1} << bits;
  const std::int64_t k = (ref.week - field) / m;  // about the reference's cycle
  for (std::int64_t w = field + (k - 3) * m; w <= field + (k + 3) * m; w += m) {
    const __int128 c = static_cast<__int128>(w) * kNanosPerWeek + nanos;
    if (c >= r - cycle / 2 && c < r + cycle / 2) {
      found = w;
      ++count;
    }
  }
  if (count != 1) fuzzing::Fail("truncated week: the model finds no single candidate");
  if (found < 0) {
    if (got || why != WeekRefusal::kBeforeZero) fuzzing::Fail("truncated week: before week 0");
    return;
  }
  const bool in_range = week2gps(system, {static_cast<std::int32_t>(found), nanos}).has_value();
  if (!in_range) {
    if (got || why != WeekRefusal::kOutOfRange) fuzzing::Fail("truncated week: out of range");
    return;
  }
  if (!got || got->week != found || got->nanos != nanos)
    fuzzing::Fail("truncated week: another week than the model's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      CheckDecimal(text);
      break;
    case 1:
      CheckSinex(text);
      break;
    case 2:
      CheckFileName(text);
      break;
    default: {
      FuzzedDataProvider in(data + 1, size - 1);
      CheckTruncatedWeek(in);
    }
  }
  return 0;
}
