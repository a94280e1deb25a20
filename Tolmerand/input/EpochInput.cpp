#include "Tolmerand/input/EpochInput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "Tolmerand/calendar/CalendarGrid.h"
#include "Tolmerand/input/DateLayout.h"
#include "Tolmerand/input/DecimalInput.h"
#include "Tolmerand/record/EpochRecord.h"
#include "Tolmerand/Process.h"
#include "gdata/EpochText.h"
#include "gdata/GnssNames.h"

namespace tolmerand {

namespace {

constexpr std::int64_t kSecondsPerWeek = std::int64_t{kDaysPerWeek} * kSecondsPerDay;
constexpr std::int64_t kNoon = 12 * kNanosPerHour;
constexpr std::uint32_t kMinDecimals = 3;
constexpr std::uint32_t kMaxDecimals = kMaxSecondsDecimals;

// ---- Texts of messages ------------------------------------------------------

std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

std::string DateText(std::int32_t mjd) {
  const CivilDate d = mjd2civil(mjd);
  return Pad(d.year, 4) + "-" + Pad(d.month, 2) + "-" + Pad(d.day, 2);
}

// ISO 8601 with `decimals` decimals of the second, truncated.
std::string IsoText(const CivilTime& c, std::uint32_t decimals) {
  std::string s = Pad(c.year, 4) + "-" + Pad(c.month, 2) + "-" + Pad(c.day, 2) + "T" +
                  Pad(c.hour, 2) + ":" + Pad(c.minute, 2) + ":" + Pad(c.nanos / kNanosPerSecond, 2);
  if (decimals > 0) (s += '.') += Pad(c.nanos % kNanosPerSecond, 9).substr(0, decimals);
  return s;
}

std::string YearRange() { return std::to_string(kFirstYear) + ".." + std::to_string(kLastYear); }

std::string RangeText() {
  return IsoText(gps2civil(GpsTime{kFirstGpsTime}), kMaxDecimals) + " .. " +
         IsoText(gps2civil(GpsTime{kEndGpsTime - 1}), kMaxDecimals) + " GPS";
}

// ---- Fields -------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `n` digits at `pos` of `s`.
bool Fixed(std::string_view s, std::size_t pos, std::size_t n, std::int64_t& v) {
  if (pos + n > s.size()) return false;
  v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!IsDigit(s[i])) return false;
    v = v * 10 + (s[i] - '0');
  }
  return true;
}

bool YearInRange(std::int64_t y) { return y >= kFirstYear && y <= kLastYear; }

// A local date (a zone written) lies up to a day before or after its UTC
// date: its year may be one outside the range, whose bounds the instant then
// decides (ToGpsTime).
bool LocalYearPossible(std::int64_t y, bool zoned) {
  return zoned ? y >= kFirstYear - 1 && y <= kLastYear + 1 : YearInRange(y);
}

bool YearOutside(std::int64_t y, std::string& why) {
  return Fail(why, "year " + std::to_string(y) + " outside " + YearRange());
}

// Contract: `y` has at most 4 digits.
bool CheckMonthDay(std::int64_t y, std::int64_t m, std::int64_t d, std::string& why) {
  if (m < 1 || m > 12) return Fail(why, "month " + Pad(m, 2) + " outside 01..12");
  const std::int64_t length =
      DaysInMonth(static_cast<std::int32_t>(y), static_cast<std::uint32_t>(m));  // [28, 31]
  if (d >= 1 && d <= length) return true;
  return Fail(why, "day " + Pad(d, 2) + " outside 01.." + std::to_string(length) + " of " +
                       Pad(y, 4) + "-" + Pad(m, 2));
}

bool CheckDayOfYear(std::int64_t y, std::int64_t doy, std::string& why) {
  const std::int64_t length = DaysInYear(static_cast<std::int32_t>(y));  // [365, 366]
  if (doy >= 1 && doy <= length) return true;
  return Fail(why, "day of year " + Pad(doy, 3) + " outside 001.." + std::to_string(length) +
                       " of " + std::to_string(y));
}

// Nanoseconds from 1980-01-06 00:00 to `c`, counted on c's own scale.
std::int64_t CountOf(const CivilTime& c) {
  return (civil2mjd(c.year, c.month, c.day) - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay +
         NanosOfDay(c);
}

void SetDayOfYear(std::int64_t y, std::int64_t doy, CivilTime& c) {
  const CivilDate d =
      mjd2civil(civil2mjd(static_cast<std::int32_t>(y), 1, 1) + static_cast<std::int32_t>(doy) - 1);
  c.year = d.year;
  c.month = d.month;
  c.day = d.day;
}

// A time of day "HH:MM[:SS[.fff]]": the second below 60, or 61 when UTC
// (where a leap second may hold a second 60).
struct Clock {
  std::int64_t hour = 0, minute = 0, second = 0;
  std::string_view fraction;
};

bool ParseClock(std::string_view s, bool utc, Clock& c, std::string& why) {
  const auto syntax = [&] {
    return Fail(why, "time of day '" + std::string(s) + "' not HH:MM[:SS[.fff]]");
  };
  if (!Fixed(s, 0, 2, c.hour) || s.size() < 5 || s[2] != ':' || !Fixed(s, 3, 2, c.minute))
    return syntax();
  if (s.size() > 5 && (s[5] != ':' || !Fixed(s, 6, 2, c.second))) return syntax();
  if (s.size() > 8) {
    if (s[8] != '.' || s.size() == 9) return syntax();
    c.fraction = s.substr(9);
    if (!std::all_of(c.fraction.begin(), c.fraction.end(), IsDigit)) return syntax();
  }
  if (c.hour > 23) return Fail(why, "hour " + Pad(c.hour, 2) + " outside 00..23");
  if (c.minute > 59) return Fail(why, "minute " + Pad(c.minute, 2) + " outside 00..59");
  if (c.second > (utc ? 60 : 59))
    return Fail(why, "second " + Pad(c.second, 2) +
                         (utc ? " outside 00..60 (60 in an inserted leap second only)"
                              : " outside 00..59"));
  return true;
}

// The calendar date `date` (year, month, day set) at the time of `clock`,
// rounded: the year in range unless the rounded time reaches into it; a
// local date (`zoned`) is left to the check of its instant.
bool SetCivil(const CivilTime& date, const Clock& clock, bool zoned, FormReading& r,
              std::string& why) {
  r.is_civil = true;
  r.civil = date;
  r.civil.hour = static_cast<std::uint32_t>(clock.hour);
  r.civil.minute = static_cast<std::uint32_t>(clock.minute);
  r.civil.nanos = clock.second * kNanosPerSecond + TruncatedNanos(clock.fraction);
  r.round_up = RoundsUp(clock.fraction);
  r.decimals = static_cast<std::int64_t>(clock.fraction.size());
  if (zoned) return LocalYearPossible(date.year, zoned) || YearOutside(date.year, why);
  // Only the last instant of the year before the range may round into it.
  if (!YearInRange(date.year) &&
      (date.year != kFirstYear - 1 || !IsValid(GpsTime{CountOf(r.civil) + (r.round_up ? 1 : 0)})))
    return YearOutside(date.year, why);
  return true;
}

// A date of `length` characters and its optional time "THH:MM..." or " HH:MM...".
// The date's syntax has been checked; `date_ok`/`date_why` tell its fields' check.
// A zone (`layout.zoned`) makes the time UTC and its date local.
bool ReadDateAndTime(std::string_view s, std::size_t length, const CivilTime& date, bool date_ok,
                     std::string date_why, bool utc, const DateLayout& layout, FormReading& r,
                     std::string& why) {
  Clock clock;
  std::string clock_why;
  const bool clock_ok =
      s.size() == length || ParseClock(s.substr(length + 1), utc || layout.zoned, clock, clock_why);
  if (!date_ok || !clock_ok) {
    if (!LocalYearPossible(date.year, layout.zoned)) return YearOutside(date.year, why);
    return Fail(why, date_ok ? clock_why : date_why);
  }
  return SetCivil(date, clock, layout.zoned, r, why);
}

// ---- Readers ----------------------------------------------------------------------

// A local time `offset` minutes east of UTC, read: the reading becomes UTC.
bool FromZone(const DateLayout& layout, FormReading& r) {
  if (!layout.zoned) return true;
  r.civil = LocalToUtc(r.civil, layout.offset_minutes);
  r.is_utc = true;
  r.zoned = true;
  r.offset_minutes = layout.offset_minutes;
  return true;
}

bool ReadDate(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
              std::string& why) {
  DateLayout layout;
  if (!ReadDateLayout(v[0], true, layout, why)) return false;
  const std::string_view s = layout.text;
  std::int64_t y = 0, m = 0, d = 0;
  if (!Fixed(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Fixed(s, 5, 2, m) || s[7] != '-' ||
      !Fixed(s, 8, 2, d) || (s.size() > 10 && s[10] != 'T' && s[10] != ' '))
    return Fail(why, "not a date " + std::string(form.values));
  std::string date_why;
  const bool date_ok = CheckMonthDay(y, m, d, date_why);
  const CivilTime date{static_cast<std::int32_t>(y),
                       static_cast<std::uint32_t>(m),
                       static_cast<std::uint32_t>(d),
                       0,
                       0,
                       0};
  return ReadDateAndTime(s, 10, date, date_ok, date_why, context.as_utc, layout, r, why) &&
         FromZone(layout, r);
}

bool ReadDoy(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
             std::string& why) {
  DateLayout layout;
  if (!ReadDateLayout(v[0], false, layout, why)) return false;
  const std::string_view s = layout.text;
  std::int64_t y = 0, doy = 0;
  if (!Fixed(s, 0, 4, y) || s.size() < 8 || s[4] != '-' || !Fixed(s, 5, 3, doy) ||
      (s.size() > 8 && s[8] != 'T' && s[8] != ' '))
    return Fail(why, "not a day of year " + std::string(form.values));
  std::string date_why;
  const bool date_ok = CheckDayOfYear(y, doy, date_why);
  CivilTime date{static_cast<std::int32_t>(y), 1, 1, 0, 0, 0};
  if (date_ok) SetDayOfYear(y, doy, date);
  return ReadDateAndTime(s, 8, date, date_ok, date_why, context.as_utc, layout, r, why) &&
         FromZone(layout, r);
}

bool ReadSinex(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
               std::string& why) {
  SinexRefusal refusal{};
  const std::optional<CivilTime> c = sinex2civil(v[0], &refusal);
  if (!c && refusal == SinexRefusal::kLayout)
    return Fail(why, "not a SINEX epoch " + std::string(form.values) + " or YYYY:DDD:SSSSS");
  if (!c) return Fail(why, Describe(refusal));
  if (!YearInRange(c->year)) return YearOutside(c->year, why);
  if (c->nanos >= 60 * kNanosPerSecond && !context.as_utc)
    return Fail(why, "second of day 86400 is 23:59:60, which only UTC has (--utc)");
  r.is_civil = true;
  r.civil = *c;
  return true;
}

bool ReadYdec(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
              std::string& why) {
  const std::optional<DecimalText> d = ScanDecimal(v[0], false);
  if (!d) return Fail(why, "not a decimal year " + std::string(form.values));
  if (d->whole < kFirstYear - 1 || d->whole > kLastYear) return YearOutside(d->whole, why);
  const auto y = static_cast<std::int32_t>(d->whole);
  const std::int32_t first = civil2mjd(y, 1, 1);
  const std::int64_t year_nanos = (civil2mjd(y + 1, 1, 1) - first) * kNanosPerDay;
  r.count =
      (first - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay + ScaleFraction(d->fraction, year_nanos);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 8;
  if (!YearInRange(y) && !IsValid(GpsTime{r.count})) return YearOutside(y, why);
  return true;
}

std::string MjdRange() {
  return " outside " + std::to_string(kMjdFirstDay) + ".." + std::to_string(kMjdLastDay) + " (" +
         DateText(kMjdFirstDay) + " .. " + DateText(kMjdLastDay) + ")";
}

bool ReadMjd(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
             std::string& why) {
  const std::optional<DecimalText> d = ScanDecimal(v[0], true);
  if (!d) return Fail(why, "not a Modified Julian Date " + std::string(form.values));
  const bool written_inside = !d->negative && d->whole >= kMjdFirstDay && d->whole <= kMjdLastDay;
  const bool may_round_in = !d->negative && d->whole == kMjdFirstDay - 1;
  if (!written_inside && !may_round_in) return Fail(why, "MJD " + std::string(v[0]) + MjdRange());
  r.count = (d->whole - kMjdGpsEpoch) * kNanosPerDay + ScaleFraction(d->fraction, kNanosPerDay);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 5;
  if (!written_inside && !IsValid(GpsTime{r.count}))
    return Fail(why, "MJD " + std::string(v[0]) + MjdRange());
  return true;
}

bool ReadJd(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
            std::string& why) {
  const std::optional<DecimalText> d = ScanDecimal(v[0], true);
  if (!d) return Fail(why, "not a Julian date " + std::string(form.values));
  // The range [first MJD, last MJD + 1) as JD, each + 0.5 (see kJdOfMjdZero).
  const std::int64_t first = kMjdFirstDay + kJdOfMjdZero;   // + .5
  const std::int64_t end = kMjdLastDay + 1 + kJdOfMjdZero;  // + .5
  const bool half_or_more = !d->fraction.empty() && d->fraction[0] >= '5';
  const bool below = d->negative || d->whole < first || (d->whole == first && !half_or_more);
  const bool above = !d->negative && (d->whole > end || (d->whole == end && half_or_more));
  const std::string range = "JD " + std::string(v[0]) + " outside [" + std::to_string(first) +
                            ".5, " + std::to_string(end) + ".5), " + DateText(kMjdFirstDay) +
                            " to " + DateText(kMjdLastDay);
  if (above || d->negative || d->whole < first - 1) return Fail(why, range);
  // MJD = (JD whole - kJdOfMjdZero - 1) + (fraction + 0.5) days.
  r.count = (d->whole - kJdOfMjdZero - 1 - kMjdGpsEpoch) * kNanosPerDay + kNanosPerDay / 2 +
            ScaleFraction(d->fraction, kNanosPerDay);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 5;
  if (below && !IsValid(GpsTime{r.count})) return Fail(why, range);
  return true;
}

// The last week of a numbering within the range, from the library.
std::int64_t LastWeek(const WeekNumberingRow& n) {
  return n.week_of(GpsTime{kEndGpsTime - 1}).week;
}

// The start of the week of `text`, or false and the reason. The library
// refuses exactly the weeks outside 0..LastWeek: every later week starts
// after the range.
bool WeekStart(const WeekNumberingRow& n, std::string_view text, GpsTime& start, std::string& why) {
  const std::optional<std::int64_t> week = ScanInteger(text);  // 9 digits at most
  if (!week)
    return Fail(why, std::string(n.name) + " week '" + std::string(text) + "' not a whole number");
  const std::optional<GpsTime> t =
      *week < 0 ? std::nullopt : n.start_of({static_cast<std::int32_t>(*week), 0});
  if (!t)
    return Fail(why, std::string(n.name) + " week " + std::to_string(*week) + " outside 0.." +
                         std::to_string(LastWeek(n)));
  start = *t;
  return true;
}

// "; with --sow-unit ms?" when `whole` seconds, written in `unit`, would be
// a second of week in the unit 1000 (10^6, 10^9) times smaller; else empty.
std::string SowUnitHint(std::int64_t whole, SecondsUnit unit) {
  std::int64_t scale = 1;
  for (int decimals = kSecondsUnits[static_cast<std::size_t>(unit)].decimals + 3;
       decimals <= kSecondsUnits.back().decimals; decimals += 3) {
    scale *= 1000;
    if (whole >= kSecondsPerWeek * scale) continue;
    for (const SecondsUnitInfo& u : kSecondsUnits)
      if (u.decimals == decimals) return "; with --sow-unit " + std::string(u.name) + "?";
  }
  return "";
}

// The second of week `text` in nanoseconds, or false and the reason.
bool SecondOfWeek(std::string_view text, SecondsUnit unit, std::int64_t& nanos,
                  std::int64_t& decimals, std::string& why) {
  const std::optional<DecimalText> sow = ScanDecimal(text, true);
  if (!sow) return Fail(why, "second of week '" + std::string(text) + "' not a number");
  const bool negative = sow->negative && !IsZero(*sow);
  if (negative || sow->whole >= kSecondsPerWeek)
    return Fail(why, "second of week " + std::string(text) + " outside [0, " +
                         std::to_string(kSecondsPerWeek) + ")" +
                         (negative ? "" : SowUnitHint(sow->whole, unit)));
  nanos = sow->whole * kNanosPerSecond + ScaleFraction(sow->fraction, kNanosPerSecond);
  decimals = static_cast<std::int64_t>(sow->fraction.size());
  return true;
}

// The library's name of a numbering: the program's numberings are the
// library's first three, in its order.
constexpr WeekSystem SystemOf(WeekNumbering n) { return static_cast<WeekSystem>(n); }
static_assert(SystemOf(WeekNumbering::kGps) == WeekSystem::kGps &&
              SystemOf(WeekNumbering::kGalileo) == WeekSystem::kGalileo &&
              SystemOf(WeekNumbering::kBeiDou) == WeekSystem::kBeiDou);

// The full week of a truncated week field (--week-bits) and its time of week.
bool TruncatedWeek(const WeekNumberingRow& n, std::string_view text, std::int64_t nanos,
                   const ReadContext& context, std::int64_t& count, std::string& why) {
  const std::optional<std::int64_t> field = ScanInteger(text);
  if (!field)
    return Fail(why, std::string(n.name) + " week '" + std::string(text) + "' not a whole number");
  const std::int64_t cycle = std::int64_t{1} << context.week_bits;
  const std::string bits = " (--week-bits " + std::to_string(context.week_bits) + ")";
  if (*field < 0 || *field >= cycle)
    return Fail(why, std::string(n.name) + " week " + std::to_string(*field) + " outside 0.." +
                         std::to_string(cycle - 1) + bits);
  WeekRefusal refusal{};
  const WeekTime truncated{static_cast<std::int32_t>(*field), nanos};
  const WeekSystem system = SystemOf(n.numbering);
  const std::optional<WeekTime> full =
      context.clock
          ? truncweek2pastweek(system, context.week_bits, truncated, context.near, &refusal)
          : truncweek2week(system, context.week_bits, truncated, context.near, &refusal);
  if (!full)
    return Fail(why, std::string(n.name) + " week " + std::to_string(*field) + bits + ": " +
                         Describe(refusal) + (context.clock ? ", by the clock " : ", near ") +
                         IsoText(gps2civil(context.near), 0) + " GPS");
  count = n.start_of(*full)->nanos;
  return true;
}

bool ReadWeek(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
              std::string& why) {
  std::int64_t nanos = 0;
  if (context.week_bits != 0) {
    return SecondOfWeek(v[1], context.sow_unit, nanos, r.decimals, why) &&
           TruncatedWeek(*form.weeks, v[0], nanos, context, r.count, why);
  }
  GpsTime start{};
  if (!WeekStart(*form.weeks, v[0], start, why) ||
      !SecondOfWeek(v[1], context.sow_unit, nanos, r.decimals, why))
    return false;
  r.count = start.nanos + nanos;
  return true;
}

// The decimals written after the point of a number, 0 without one.
std::int64_t WrittenDecimals(std::string_view text) {
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<std::int64_t>(text.size() - point - 1);
}

bool ReadGpsSeconds(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
                    std::string& why) {
  DecimalRefusal refusal{};
  const std::optional<GpsTime> t = gpsSeconds2gps(v[0], &refusal);
  if (!t && refusal == DecimalRefusal::kSyntax)
    return Fail(why, "not GPS seconds " + std::string(form.values));
  if (!t)
    return Fail(why, "GPS seconds " + std::string(v[0]) + " outside [" +
                         std::to_string(kFirstGpsTime / kNanosPerSecond) + ", " +
                         std::to_string(kEndGpsTime / kNanosPerSecond) + "), " + RangeText());
  r.count = t->nanos;
  r.decimals = WrittenDecimals(v[0]);
  return true;
}

bool ReadFileName(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                  std::string& why) {
  FileNameRefusal refusal{};
  const std::optional<FileNameEpoch> e = fileName2epoch(v[0], &refusal);
  if (!e) return Fail(why, Describe(refusal));
  r.count = e->start.nanos;
  r.file = {true, e->period_nanos, e->sampling_nanos};
  return true;
}

bool ReadUnix(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
              std::string& why) {
  const std::optional<DecimalText> d = ScanDecimal(v[0], true);
  if (!d) return Fail(why, "not a Unix time " + std::string(form.values));
  const LeapSecondList& leaps = context.leaps;
  const std::int64_t first =
      leaps.empty() ? 0 : (leaps[0].mjd - kMjdUnixEpoch) * std::int64_t{86400};
  const std::int64_t end = (kMjdLastDay + 1 - kMjdUnixEpoch) * std::int64_t{86400};
  const std::string range = "Unix time " + std::string(v[0]) + " outside [" +
                            std::to_string(first) + ", " + std::to_string(end) + "), " +
                            (leaps.empty() ? std::string("?") : DateText(leaps[0].mjd)) +
                            " (where UTC with leap seconds begins) to " + DateText(kMjdLastDay);
  const bool negative = d->negative && !IsZero(*d);
  if (negative || d->whole > end) return Fail(why, range);
  const std::int64_t n = d->whole * kNanosPerSecond + ScaleFraction(d->fraction, kNanosPerSecond);
  if (n < first * kNanosPerSecond || d->whole >= end) return Fail(why, range);
  r.is_civil = true;
  r.is_utc = true;
  r.civil = unixNanos2utc(n);
  r.decimals = static_cast<std::int64_t>(d->fraction.size());
  return true;
}

bool ReadNow(const InputForm&, FormValues, const ReadContext&, FormReading& r, std::string&) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  r.is_civil = true;
  r.is_utc = true;
  r.civil = unixNanos2utc(static_cast<std::int64_t>(now.time_since_epoch().count()));
  return true;
}

// The classic type codes: whole numbers, at noon.

bool Integer(std::string_view s, const char* what, std::int64_t& x, std::string& why) {
  const std::optional<std::int64_t> v = ScanInteger(s);
  if (!v) return Fail(why, std::string(what) + " '" + std::string(s) + "' not a whole number");
  x = *v;
  return true;
}

bool ReadClassicDate(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                     std::string& why) {
  std::int64_t y = 0, m = 0, d = 0;
  if (!Integer(v[0], "year", y, why) || !Integer(v[1], "month", m, why) ||
      !Integer(v[2], "day", d, why))
    return false;
  if (!YearInRange(y)) return YearOutside(y, why);
  if (!CheckMonthDay(y, m, d, why)) return false;
  r.is_civil = true;
  r.civil = {static_cast<std::int32_t>(y),
             static_cast<std::uint32_t>(m),
             static_cast<std::uint32_t>(d),
             12,
             0,
             0};
  return true;
}

bool ReadClassicDoy(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                    std::string& why) {
  std::int64_t y = 0, doy = 0;
  if (!Integer(v[0], "year", y, why) || !Integer(v[1], "day of year", doy, why)) return false;
  if (!YearInRange(y)) return YearOutside(y, why);
  if (!CheckDayOfYear(y, doy, why)) return false;
  r.is_civil = true;
  r.civil.hour = 12;
  SetDayOfYear(y, doy, r.civil);
  return true;
}

bool ReadClassicMjd(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                    std::string& why) {
  std::int64_t day = 0;
  if (!Integer(v[0], "MJD", day, why)) return false;
  if (day < kMjdFirstDay || day > kMjdLastDay)
    return Fail(why, "MJD " + std::to_string(day) + MjdRange());
  r.count = (day - kMjdGpsEpoch) * kNanosPerDay + kNoon;
  return true;
}

constexpr const WeekNumberingRow* kGpsWeeks = WeekNumberingRowOf("gps");
constexpr const WeekNumberingRow* kGalWeeks = WeekNumberingRowOf("gal");
constexpr const WeekNumberingRow* kBdsWeeks = WeekNumberingRowOf("bds");

bool ReadClassicWeekDay(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                        std::string& why) {
  GpsTime start{};
  std::int64_t week = 0, day = 0;
  if (!Integer(v[0], "GPS week", week, why) || !Integer(v[1], "day of week", day, why) ||
      !WeekStart(*kGpsWeeks, v[0], start, why))
    return false;
  if (day < 0 || day > 6) return Fail(why, "day of week " + std::to_string(day) + " outside 0..6");
  r.count = start.nanos + day * kNanosPerDay + kNoon;
  return true;
}

// ---- The table of forms ---------------------------------------------------------

constexpr InputForm kForms[] = {
    {"--date", "YYYY-MM-DD[THH:MM[:SS[.fff]]]",
     "calendar date and time (a blank may stand for T; also YYYYMMDD[THHMMSS] and YYYY/MM/DD)",
     "2018-06-15T13:45:30.5", UtcRule::kReadsUtc, nullptr, &ReadDate},
    {"--doy", "YYYY-DDD[THH:MM[:SS[.fff]]]", "year, day of year and time", "2018-166T13:45:30.5",
     UtcRule::kReadsUtc, nullptr, &ReadDoy},
    {"--sinex", "YY:DDD:SSSSS", "SINEX epoch (also YYYY:DDD:SSSSS; YY 00..50 is 20YY)",
     "18:166:49530", UtcRule::kReadsUtc, nullptr, &ReadSinex},
    {"--ydec", "YEAR[.FRACTION]", "decimal year", "2018.4536253964", UtcRule::kReadsUtc, nullptr,
     &ReadYdec},
    {"--mjd", "DAY[.FRACTION]", "Modified Julian Date", "58284.573269676", UtcRule::kReadsUtc,
     nullptr, &ReadMjd},
    {"--jd", "JD[.FRACTION]", "Julian date", "2458285.073269676", UtcRule::kReadsUtc, nullptr,
     &ReadJd},
    {"--gps", "WEEK SOW", "GPS week and second of week (QZSS too)", "2005 481530.5",
     UtcRule::kNeverUtc, kGpsWeeks, &ReadWeek},
    {"--gal", "WEEK SOW", "Galileo System Time week and second of week", "981 481530.5",
     UtcRule::kNeverUtc, kGalWeeks, &ReadWeek},
    {"--bds", "WEEK SOW", "BeiDou Time week and second of week", "649 481516.5", UtcRule::kNeverUtc,
     kBdsWeeks, &ReadWeek},
    {"--gps-seconds", "SECONDS[.FRACTION]", "seconds since 1980-01-06 00:00 GPS (astropy's gps)",
     "1213105530.5", UtcRule::kNeverUtc, nullptr, &ReadGpsSeconds},
    {"--unix", "SECONDS[.FRACTION]", "Unix time (UTC)", "1529070312.5", UtcRule::kIsUtc, nullptr,
     &ReadUnix},
    {"--file-name", "NAME", "the start of a RINEX 2, RINEX 3/4 or IGS product file name",
     "IGS0OPSFIN_20181660000_01D_15M_ORB.SP3", UtcRule::kNeverUtc, nullptr, &ReadFileName},
    {"--now", "", "the system clock (UTC)", "", UtcRule::kIsUtc, nullptr, &ReadNow},
    {"1", "YYYY MM DD", "calendar date", "2018 6 15", UtcRule::kReadsUtc, nullptr,
     &ReadClassicDate},
    {"2", "YYYY DOY", "year and day of year", "2018 166", UtcRule::kReadsUtc, nullptr,
     &ReadClassicDoy},
    {"3", "YYYY.DDDDDD", "decimal year", "2018.4534247", UtcRule::kReadsUtc, nullptr, &ReadYdec},
    {"4", "MJD", "Modified Julian Date", "58284", UtcRule::kReadsUtc, nullptr, &ReadClassicMjd},
    {"5", "WWWW DW", "GPS week and day of week", "2005 5", UtcRule::kNeverUtc, nullptr,
     &ReadClassicWeekDay},
};

constexpr bool OptionsBeforeTypeCodes() {
  bool codes = false;
  for (const InputForm& f : kForms) {
    const bool option = f.name.size() > 2 && f.name[0] == '-' && f.name[1] == '-';
    if (option && codes) return false;
    codes = codes || !option;
  }
  return true;
}
static_assert(OptionsBeforeTypeCodes());

// ---- From the reading to GPS time ---------------------------------------------------

// "+01:00": a zone's offset east of UTC.
std::string OffsetText(std::int32_t minutes) {
  const std::int32_t m = minutes < 0 ? -minutes : minutes;
  return (minutes < 0 ? "-" : "+") + Pad(m / 60, 2) + ":" + Pad(m % 60, 2);
}

// Why a second 60 of a local time (a zone `offset` minutes east of UTC)
// names no leap second; `utc` is that time in UTC. A leap second 23:59:60
// UTC falls at another local time: the one ending the written local day's
// UTC day is named, else one that falls on the written local day.
std::string NoLocalLeapSecond(const CivilTime& utc, std::int32_t offset,
                              const LeapSecondList& leaps) {
  const CivilTime local = LocalToUtc(utc, -offset);
  const std::int32_t day = civil2mjd(local.year, local.month, local.day);
  const std::string zone = OffsetText(offset);
  const auto local_leap = [&](std::int32_t d) {  // the local time of 23:59:60 UTC of day d
    const CivilDate date = mjd2civil(d);
    return LocalToUtc({date.year, date.month, date.day, 23, 59, 60 * kNanosPerSecond}, -offset);
  };
  const auto inserted = [&](std::int32_t d) {
    return !leaps.empty() && d >= leaps[0].mjd &&
           leaps.GpsMinusUtc(d + 1) == leaps.GpsMinusUtc(d) + 1;
  };
  for (const std::int32_t d : {day, day - 1, day + 1}) {
    const CivilTime at = local_leap(d);
    if (!inserted(d) || (d != day && civil2mjd(at.year, at.month, at.day) != day)) continue;
    return "second 60 outside 00..59: at " + zone + " the leap second ending " + DateText(d) +
           " UTC is " + IsoText(at, 0);
  }
  return "second 60 outside 00..59: no leap second at " + IsoText(local, 0) + zone;
}

std::string UtcRefusalText(UtcRefusal reason, const CivilTime& c, const FormReading& r,
                           const LeapSecondList& leaps, std::uint32_t decimals) {
  const std::string utc = "UTC " + IsoText(c, decimals);
  const std::string day = DateText(civil2mjd(c.year, c.month, c.day));
  switch (reason) {
    case UtcRefusal::kNoLeapSeconds:
    case UtcRefusal::kBeforeLeapData:
      return utc + " before " +
             (leaps.empty() ? std::string("the leap seconds") : DateText(leaps[0].mjd)) +
             ", where UTC with leap seconds begins";
    case UtcRefusal::kNoLeapSecond:
      if (r.zoned && r.offset_minutes != 0) return NoLocalLeapSecond(c, r.offset_minutes, leaps);
      return "second 60 outside 00..59: no leap second ends " + day;
    case UtcRefusal::kRemovedSecond:
      return utc + " does not exist: a leap second removed at the end of " + day +
             " skips 23:59:59";
    case UtcRefusal::kOutOfRange:
      return utc + " falls outside " + RangeText();
    case UtcRefusal::kInvalid:
      break;
  }
  return utc + " is no calendar time";
}

// GPS time of the UTC calendar time `c` of `reading`, rounded up by one
// nanosecond when the reading's digits round up. An existing UTC time rounds up to the instant 1 ns
// later; one refused for its range (before the leap seconds, after the range), where no leap second
// can lie, to its next nanosecond on the calendar.
bool UtcToGps(CivilTime c, const FormReading& reading, const LeapSecondList& leaps,
              std::uint32_t decimals, std::int64_t& count, std::string& why) {
  bool round_up = reading.is_civil && reading.round_up;
  UtcRefusal reason{};
  std::optional<GpsTime> t = utc2gps(c, leaps, reason);
  const bool range = reason == UtcRefusal::kBeforeLeapData || reason == UtcRefusal::kOutOfRange;
  if (!t && round_up && range && c.year >= kFirstYear - 1 && c.year <= kLastYear) {
    c = gps2civil(GpsTime{CountOf(c) + 1});
    round_up = false;
    t = utc2gps(c, leaps, reason);
  }
  if (!t) return Fail(why, UtcRefusalText(reason, c, reading, leaps, decimals));
  count = t->nanos + (round_up ? 1 : 0);
  return true;
}

// The GPS time of a reading, within the range.
bool ToGpsTime(const FormReading& r, bool utc, const LeapSecondList& leaps, std::uint32_t decimals,
               GpsTime& epoch, std::string& why) {
  std::int64_t count = r.count;
  if (utc) {
    const CivilTime c = r.is_civil ? r.civil : gps2civil(GpsTime{r.count});
    if (!UtcToGps(c, r, leaps, decimals, count, why)) return false;
  } else if (r.is_civil) {
    count = CountOf(r.civil) + (r.round_up ? 1 : 0);
  }
  if (!IsValid(GpsTime{count}))
    return Fail(why, "the epoch " + IsoText(gps2civil(GpsTime{count}), decimals) +
                         " GPS lies outside " + RangeText());
  epoch = GpsTime{count};
  return true;
}

std::uint32_t ClampDecimals(std::int64_t decimals) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(decimals, kMinDecimals, kMaxDecimals));
}

// Up to `max` decimal digits from `s[i]` on into `v`; the number of digits read.
std::size_t Digits(std::string_view s, std::size_t& i, std::size_t max, std::int64_t& v) {
  const std::size_t start = i;
  while (i < s.size() && i - start < max && IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
  return i - start;
}

// A zone (Z, +HH:MM, +HHMM) ending a value that holds otherwise only the
// digits and marks of numbers and times, after a digit.
bool EndsWithZone(std::string_view v) {
  std::size_t end = 0;
  if (!v.empty() && (v.back() == 'Z' || v.back() == 'z')) {
    end = v.size() - 1;
  } else {
    const std::size_t sign = v.find_last_of("+-");
    if (sign == std::string_view::npos) return false;
    const std::string_view zone = v.substr(sign + 1);
    const bool hhmm = zone.size() == 4 && std::all_of(zone.begin(), zone.end(), IsDigit);
    const bool hh_mm = zone.size() == 5 && zone[2] == ':' && IsDigit(zone[0]) && IsDigit(zone[1]) &&
                       IsDigit(zone[3]) && IsDigit(zone[4]);
    if (!hhmm && !hh_mm) return false;
    end = sign;
  }
  if (end == 0 || !IsDigit(v[end - 1])) return false;
  const std::string_view before = v.substr(0, end);
  return std::all_of(before.begin(), before.end(), [](char c) {
    return IsDigit(c) || c == '.' || c == ':' || c == '-' || c == '+' || c == 'T' || c == ' ';
  });
}

// The most values a form takes (type 1: YYYY MM DD takes three).
constexpr std::size_t kMaxFormValues = 4;
// The words of `s`, a form's values as usage names them ("WEEK SOW": 2).
constexpr std::size_t CountWords(std::string_view s) {
  std::size_t words = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != ' ' && (i == 0 || s[i - 1] == ' ')) ++words;
  return words;
}
constexpr bool ValuesFit() {
  for (const InputForm& f : kForms)
    if (CountWords(f.values) > kMaxFormValues) return false;
  return true;
}
static_assert(ValuesFit());

// The value of `form` that a unit option gives in its unit, and that unit:
// the second of week of a week form (--sow-unit), the seconds of --unix
// (--unix-unit); nullopt for the other forms.
struct UnitValue {
  std::size_t index;
  SecondsUnit unit;
};
std::optional<UnitValue> UnitValueOf(const InputForm& form, const ReadOptions& options) {
  if (const std::optional<std::size_t> i = SowUnitValue(form))
    return UnitValue{*i, options.sow_unit};
  if (const std::optional<std::size_t> i = UnixUnitValue(form))
    return UnitValue{*i, options.unix_unit};
  return std::nullopt;
}

// `values` into `out`, the one written in a unit rewritten as seconds into
// `storage`; false and the reason for a value that is no decimal number of
// its unit. Contract: values.size() == form.ValueCount().
bool InSeconds(const InputForm& form, FormValues values, const ReadOptions& options,
               std::string& storage, std::array<std::string_view, kMaxFormValues>& out,
               std::string& why) {
  std::copy(values.begin(), values.end(), out.begin());
  const std::optional<UnitValue> u = UnitValueOf(form, options);
  if (options.in_seconds || !u || u->unit == SecondsUnit::kSecond) return true;
  const std::string_view value = values[u->index];
  storage.resize(value.size() + kUnitTextGrowth);
  if (UnitToSeconds(value, u->unit, storage.data(), out[u->index])) return true;
  return Fail(why, "'" + std::string(value) + "' is no decimal number of " +
                       std::string(SecondsUnitName(u->unit)));
}

}  // namespace

std::size_t InputForm::ValueCount() const { return CountWords(values); }

std::optional<std::size_t> SowUnitValue(const InputForm& form) {
  return form.weeks != nullptr ? std::optional<std::size_t>(1) : std::nullopt;
}

std::optional<std::size_t> UnixUnitValue(const InputForm& form) {
  return form.name == "--unix" ? std::optional<std::size_t>(0) : std::nullopt;
}

std::string InputForm::Display() const {
  return IsOption() ? std::string(name) : "type " + std::string(name);
}

std::span<const InputForm> InputForms() { return kForms; }

const InputForm* FindInputForm(std::string_view name) {
  for (const InputForm& f : kForms)
    if (f.name == name) return &f;
  return nullptr;
}

bool CheckUtcRule(const InputForm& form, bool utc, std::string& why) {
  if (!utc || form.utc != UtcRule::kNeverUtc) return true;
  return Fail(why, "--utc does not apply to " + form.Display() + " (its values are never UTC)");
}

bool ReadsUtc(const InputForm& form, bool utc) {
  return form.utc == UtcRule::kIsUtc || (utc && form.utc == UtcRule::kReadsUtc);
}

std::optional<ParsedEpoch> ShiftEpoch(const ParsedEpoch& epoch, const Duration& d,
                                      const InputForm& form, bool utc, const LeapSecondList& leaps,
                                      std::string& why) {
  const bool on_utc = d.months != 0 && ReadsUtc(form, utc);
  const GpsTime from = epoch.time;
  const std::optional<GpsTime> t = on_utc ? AddDuration(from, d, leaps) : AddDuration(from, d);
  if (t) return ParsedEpoch{*t, epoch.decimals, FileSpans{}};
  if (on_utc && AddDuration(from, d))
    Fail(why, "it moves the epoch to a second 60 of a UTC day without a leap second");
  else
    Fail(why, "it moves the epoch out of " + RangeText());
  return std::nullopt;
}

std::string WeekFormNames() {
  std::vector<std::string_view> names;
  for (const InputForm& f : kForms)
    if (f.weeks != nullptr) names.push_back(f.name);
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    (list += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") += names[i];
  return list;
}

bool CheckZoneRule(const InputForm& form, FormValues values, std::string& why) {
  if (form.utc != UtcRule::kNeverUtc || std::none_of(values.begin(), values.end(), EndsWithZone))
    return true;
  return Fail(why,
              "a time zone does not apply to " + form.Display() + " (its values are never UTC)");
}

std::optional<ParsedEpoch> ParseEpoch(const InputForm& form, FormValues values, bool utc,
                                      const LeapSecondList& leaps, std::string& why) {
  return ParseEpoch(form, values, ReadOptions{utc}, leaps, why);
}

std::optional<ParsedEpoch> ParseEpoch(const InputForm& form, FormValues values,
                                      const ReadOptions& options, const LeapSecondList& leaps,
                                      std::string& why) {
  const bool utc = options.utc;
  if (!CheckUtcRule(form, utc, why) || !CheckZoneRule(form, values, why)) return std::nullopt;
  if (options.week_bits != 0 && form.weeks == nullptr) {
    why = "--week-bits applies to " + WeekFormNames() + ", not to " + form.Display();
    return std::nullopt;
  }
  std::string reason;
  const auto fail = [&] {
    why = form.name;
    for (std::string_view v : values) (why += ' ') += v;
    (why += ": ") += reason;
    return std::nullopt;
  };
  if (values.size() != form.ValueCount()) {
    reason = "needs " + std::to_string(form.ValueCount()) + " values";
    return fail();
  }
  std::array<std::string_view, kMaxFormValues> seconds{};
  std::string storage;
  if (!InSeconds(form, values, options, storage, seconds, reason)) return fail();
  const ReadContext context{utc && form.utc == UtcRule::kReadsUtc,
                            leaps,
                            options.week_bits,
                            options.near,
                            options.clock,
                            options.sow_unit};
  FormReading r;
  if (!form.read(form, FormValues(seconds.data(), values.size()), context, r, reason))
    return fail();
  const std::uint32_t decimals = ClampDecimals(r.decimals);
  GpsTime epoch{};
  if (!ToGpsTime(r, context.as_utc || r.is_utc, leaps, decimals, epoch, reason)) return fail();
  return ParsedEpoch{epoch, decimals, r.file};
}

// Fast path of ReadWeek; PlainWeekLine.* in tests/EpochInput_test.cpp proves the two equal.
std::optional<ParsedEpoch> ParsePlainWeekLine(const InputForm& form, std::string_view line) {
  if (form.weeks == nullptr) return std::nullopt;
  std::int64_t week = 0, whole = 0, fraction = 0;
  std::size_t i = 0;
  if (Digits(line, i, 5, week) == 0 || i == line.size() || line[i++] != ' ') return std::nullopt;
  if (Digits(line, i, 6, whole) == 0) return std::nullopt;
  std::size_t decimals = 0;
  if (i < line.size() && line[i] == '.') {
    ++i;
    decimals = Digits(line, i, kMaxDecimals, fraction);
  }
  if (i != line.size() || whole >= kSecondsPerWeek) return std::nullopt;
  constexpr std::array<std::int64_t, 10> kPowersOf10{
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const std::int64_t nanos = whole * kNanosPerSecond + fraction * kPowersOf10[9 - decimals];
  const std::optional<GpsTime> t = form.weeks->start_of({static_cast<std::int32_t>(week), nanos});
  if (!t) return std::nullopt;
  return ParsedEpoch{*t, ClampDecimals(static_cast<std::int64_t>(decimals))};
}

}  // namespace tolmerand
