/*
 * Turns the values of one command-line input form into a GPS time. kForms pairs each option or
 * classic type code with its usage layout, its UTC rule, an optional week numbering and a reader.
 * ParseEpoch first checks the --utc, time-zone and --week-bits rules. It then checks the value
 * count, rewrites a value given in a unit option into seconds, and has the form's reader fill a
 * FormReading. reading2gps then makes the epoch. ShiftEpoch moves a parsed epoch by a Duration,
 * and ParsePlainWeekLine reads a bare "WEEK SOW" line without the general machinery.
 */
#include "Tolmerand/input/EpochInput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "Tolmerand/Process.h"
#include "Tolmerand/record/EpochRecord.h"
#include "gdata/DateText.h"
#include "gdata/EpochText.h"
#include "gdata/GnssNames.h"

namespace tolmerand {

namespace {

// 7 × 86400 = 604800 seconds; the exclusive upper bound of a second of week and the base of the
// --sow-unit hint.
constexpr std::int64_t kSecondsPerWeek = std::int64_t{kDaysPerWeek} * kSecondsPerDay;
// The classic type codes give whole days and read them at 12:00, so this offset is added to their
// day starts.
constexpr std::int64_t kNoon = 12 * kNanosPerHour;
// ParsePlainWeekLine indexes a table of ten powers with 9 − decimals, so the decimals it reads
// must stay at most 9.
constexpr std::uint32_t kMaxDecimals = kMaxShownDecimals;
static_assert(kMaxShownDecimals == kMaxSecondsDecimals);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- Texts of messages ------------------------------------------------------

// The library's words for a refusal.
std::string ReasonText(const EpochRefusal& r) {
  // Describe is called twice: with no buffer it returns the text's length, then it writes into a
  // string of that length, with room for the terminator.
  std::string text(Describe(r, nullptr, 0), '\0');
  Describe(r, text.data(), text.size() + 1);
  return text;
}

// Callers write `return !r || Refused(*r, why)`, so the check's result is Refused's whenever the
// library returned a refusal.
bool Refused(const EpochRefusal& r, std::string& why) { return Fail(why, ReasonText(r)); }

std::string IsoText(const CivilTime& c, std::uint32_t decimals) {
  // Copies the library's character buffer into an owned string.
  return civil2iso(c, decimals).data();
}

// Uses the ISO text of midnight and keeps only its first ten characters, the date.
std::string DateText(std::int32_t mjd) {
  const CivilDate d = mjd2civil(mjd);
  return IsoText({d.year, d.month, d.day, 0, 0, 0}, 0).substr(0, 10);
}

std::string RangeText() {
  // Same measure-then-write pattern as ReasonText.
  std::string text(WriteRangeText(nullptr, 0), '\0');
  WriteRangeText(text.data(), text.size() + 1);
  return text;
}

// Both bounds are inclusive.
bool YearInRange(std::int64_t y) { return y >= kFirstYear && y <= kLastYear; }

bool YearOutside(std::int64_t y, std::string& why) {
  // Builds a year refusal so that an out-of-range year gets the library's own wording.
  EpochRefusal r{};
  r.what = EpochTextRefusal::kYear;
  r.value = y;
  return Refused(r, why);
}

bool CheckMonthDay(std::int64_t y, std::int64_t m, std::int64_t d, std::string& why) {
  const std::optional<EpochRefusal> r = CheckCalendarDate(y, m, d);
  return !r || Refused(*r, why);
}

bool CheckDayOfYear(std::int64_t y, std::int64_t doy, std::string& why) {
  const std::optional<EpochRefusal> r = CheckYearDay(y, doy);
  return !r || Refused(*r, why);
}

// The MJD of January 1 plus doy − 1 gives the date, e.g. doy 32 gives February 1. Only year, month
// and day are set, and doy must already be checked.
void SetDayOfYear(std::int64_t y, std::int64_t doy, CivilTime& c) {
  const CivilDate d =
      mjd2civil(civil2mjd(static_cast<std::int32_t>(y), 1, 1) + static_cast<std::int32_t>(doy) - 1);
  c.year = d.year;
  c.month = d.month;
  c.day = d.day;
}

// ---- Readers ----------------------------------------------------------------------

// A reading of the library, or its refusal in its words; `form` names the
// layout a "not a ..." refusal gives (type 3's YYYY.DDDDDD).
bool Take(const InputForm& form, std::optional<EpochReading> reading, EpochRefusal refusal,
          FormReading& r, std::string& why) {
  // A layout refusal is given the layout of this form, so type 3, which shares ReadYdec with
  // --ydec, names YYYY.DDDDDD.
  if (!reading && refusal.what == EpochTextRefusal::kLayout) refusal.layout = form.values;
  if (!reading) return Refused(refusal, why);
  // Copies only the EpochReading part; the other fields of r keep what they held.
  static_cast<EpochReading&>(r) = *reading;
  return true;
}

bool ReadDate(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
              std::string& why) {
  EpochRefusal refusal{};
  // The `false` asks for the calendar layout; ReadDoy passes `true` for year and day of year.
  return Take(form, dateText2reading(v[0], false, context.as_utc, &refusal), refusal, r, why);
}

bool ReadDoy(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
             std::string& why) {
  EpochRefusal refusal{};
  return Take(form, dateText2reading(v[0], true, context.as_utc, &refusal), refusal, r, why);
}

bool ReadSinex(const InputForm&, FormValues v, const ReadContext& context, FormReading& r,
               std::string& why) {
  EpochRefusal refusal{};
  const std::optional<EpochReading> reading = sinexText2reading(v[0], context.as_utc, &refusal);
  // A SINEX leap-second refusal gets " (--utc)" appended to point at the option. Other refusals
  // keep the library's layout, since `form` is unused here.
  if (!reading && refusal.what == EpochTextRefusal::kSinexLeapSecond)
    return Fail(why, ReasonText(refusal) + " (--utc)");
  if (!reading) return Refused(refusal, why);
  static_cast<EpochReading&>(r) = *reading;
  return true;
}

bool ReadYdec(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
              std::string& why) {
  EpochRefusal refusal{};
  return Take(form, decimalYear2reading(v[0], &refusal), refusal, r, why);
}

bool ReadMjd(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
             std::string& why) {
  EpochRefusal refusal{};
  return Take(form, mjdText2reading(v[0], &refusal), refusal, r, why);
}

bool ReadJd(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
            std::string& why) {
  EpochRefusal refusal{};
  return Take(form, jdText2reading(v[0], &refusal), refusal, r, why);
}

// The start of the week of `text`, or false and the reason. The library
// refuses exactly the weeks outside 0..LastWeek: every later week starts
// after the range.
bool WeekStart(const WeekNumberingRow& n, std::string_view text, GpsTime& start, std::string& why) {
  // At most nine digits, below 10^9 < 2^31, so the int32 cast below cannot overflow.
  const std::optional<std::int64_t> week = ScanInteger(text);  // 9 digits at most
  if (!week)
    return Fail(why, std::string(n.name) + " week '" + std::string(text) + "' not a whole number");
  // A negative week is refused here without calling start_of; otherwise start_of gives the start
  // of the week at second 0.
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
  // Each step moves three decimals finer and scales by 1000, up to the decimals of the last unit
  // in kSecondsUnits. Take whole = 481530500: the first step gives 604800 × 1000 > 481530500, so
  // it suggests the unit three decimals finer.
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
  // A sign is accepted so that "-0" and "-0.000" read as zero; any other negative value is out of
  // range.
  const bool negative = sow->negative && !IsZero(*sow);
  if (negative || sow->whole >= kSecondsPerWeek)
    return Fail(why, "second of week " + std::string(text) + " outside [0, " +
                         std::to_string(kSecondsPerWeek) + ")" +
                         (negative ? "" : SowUnitHint(sow->whole, unit)));
  // ScaleFraction rounds the fraction to the nearest nanosecond, a tie up. "481530.5" gives 481530
  // × 10^9 + 500000000.
  nanos = sow->whole * kNanosPerSecond + ScaleFraction(sow->fraction, kNanosPerSecond);
  // Counts every digit written after the point, including those past the ninth.
  decimals = static_cast<std::int64_t>(sow->fraction.size());
  return true;
}

// The full week of a truncated week field (--week-bits) and its time of week.
bool TruncatedWeek(const WeekNumberingRow& n, std::string_view text, std::int64_t nanos,
                   const ReadContext& context, std::int64_t& count, std::string& why) {
  const std::optional<std::int64_t> field = ScanInteger(text);
  if (!field)
    return Fail(why, std::string(n.name) + " week '" + std::string(text) + "' not a whole number");
  // With --week-bits 10 the field must lie in 0..1023.
  const std::int64_t cycle = std::int64_t{1} << context.week_bits;
  const std::string bits = " (--week-bits " + std::to_string(context.week_bits) + ")";
  if (*field < 0 || *field >= cycle)
    return Fail(why, std::string(n.name) + " week " + std::to_string(*field) + " outside 0.." +
                         std::to_string(cycle - 1) + bits);
  WeekRefusal refusal{};
  const WeekTime truncated{static_cast<std::int32_t>(*field), nanos};
  const WeekSystem system = n.system;
  // With context.clock the truncweek2pastweek variant is used, otherwise truncweek2week. Both
  // resolve the field relative to context.near, and the message says which was used.
  const std::optional<WeekTime> full =
      context.clock
          ? truncweek2pastweek(system, context.week_bits, truncated, context.near, &refusal)
          : truncweek2week(system, context.week_bits, truncated, context.near, &refusal);
  if (!full)
    return Fail(why, std::string(n.name) + " week " + std::to_string(*field) + bits + ": " +
                         Describe(refusal) + (context.clock ? ", by the clock " : ", near ") +
                         IsoText(gps2civil(context.near), 0) + " GPS");
  // `full` already carries the time of week, so start_of gives the epoch itself, not the start of
  // its week.
  count = n.start_of(*full)->nanos;
  return true;
}

bool ReadWeek(const InputForm& form, FormValues v, const ReadContext& context, FormReading& r,
              std::string& why) {
  std::int64_t nanos = 0;
  // The truncated path reads the second of week first because resolving the week needs that time.
  // The plain path reads the week first, so a bad week is reported before a bad second.
  if (context.week_bits != 0) {
    return SecondOfWeek(v[1], context.sow_unit, nanos, r.decimals, why) &&
           TruncatedWeek(*form.weeks, v[0], nanos, context, r.count, why);
  }
  GpsTime start{};
  if (!WeekStart(*form.weeks, v[0], start, why) ||
      !SecondOfWeek(v[1], context.sow_unit, nanos, r.decimals, why))
    return false;
  // The epoch is the week start plus the nanoseconds into the week.
  r.count = start.nanos + nanos;
  return true;
}

// The decimals written after the point of a number, 0 without one.
std::int64_t WrittenDecimals(std::string_view text) {
  const std::size_t point = text.find('.');
  // Counts the characters after the first point: "1213105530.5" gives 1, "12." gives 0.
  return point == std::string_view::npos ? 0 : static_cast<std::int64_t>(text.size() - point - 1);
}

bool ReadGpsSeconds(const InputForm& form, FormValues v, const ReadContext&, FormReading& r,
                    std::string& why) {
  DecimalRefusal refusal{};
  const std::optional<GpsTime> t = gpsSeconds2gps(v[0], &refusal);
  // gpsSeconds2gps tells syntax apart from range. Syntax errors name the form's layout; range
  // errors give the half-open range in whole seconds.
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
  // The file name gives the start and the period and sampling of the file; decimals stay at their
  // default.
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
  // `first` is the Unix second of midnight on the first leap-second entry's day, or 0 with "?" in
  // the message when the list is empty. `end` is the Unix second of midnight after kMjdLastDay.
  const std::int64_t first =
      leaps.empty() ? 0 : (leaps[0].mjd - kMjdUnixEpoch) * std::int64_t{86400};
  const std::int64_t end = (kMjdLastDay + 1 - kMjdUnixEpoch) * std::int64_t{86400};
  const std::string range = "Unix time " + std::string(v[0]) + " outside [" +
                            std::to_string(first) + ", " + std::to_string(end) + "), " +
                            (leaps.empty() ? std::string("?") : DateText(leaps[0].mjd)) +
                            " (where UTC with leap seconds begins) to " + DateText(kMjdLastDay);
  const bool negative = d->negative && !IsZero(*d);
  // Rejecting whole > end before the multiplication below bounds the product by the range,
  // although ScanDecimal allows up to 15 whole digits.
  if (negative || d->whole > end) return Fail(why, range);
  const std::int64_t n = d->whole * kNanosPerSecond + ScaleFraction(d->fraction, kNanosPerSecond);
  // The second test catches whole == end, which passes the first test, and any time before `first`
  // once the fraction is rounded in.
  if (n < first * kNanosPerSecond || d->whole >= end) return Fail(why, range);
  r.is_civil = true;
  r.is_utc = true;
  // The nanoseconds become a UTC civil time, and is_utc marks it so for reading2gps.
  r.civil = unixNanos2utc(n);
  r.decimals = static_cast<std::int64_t>(d->fraction.size());
  return true;
}

bool ReadNow(const InputForm&, FormValues, const ReadContext&, FormReading& r, std::string&) {
  // The system clock's time since its epoch, cast to nanoseconds; the values are ignored and
  // decimals keep their default.
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  r.is_civil = true;
  r.is_utc = true;
  r.civil = unixNanos2utc(static_cast<std::int64_t>(now.time_since_epoch().count()));
  return true;
}

// The classic type codes: whole numbers, at noon.

bool Integer(std::string_view s, const char* what, std::int64_t& x, std::string& why) {
  // `what` names the field in the message, e.g. "month 'x' not a whole number".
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
  // The year is checked first, so a bad year is reported as such before any month or day check.
  if (!YearInRange(y)) return YearOutside(y, why);
  if (!CheckMonthDay(y, m, d, why)) return false;
  r.is_civil = true;
  // Classic dates are read at 12:00:00.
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
  // The hour is set first because SetDayOfYear writes only the date fields.
  r.civil.hour = 12;
  SetDayOfYear(y, doy, r.civil);
  return true;
}

bool ReadClassicMjd(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                    std::string& why) {
  std::int64_t day = 0;
  if (!Integer(v[0], "MJD", day, why)) return false;
  // Both bounds are inclusive; the refusal carries the number as text so the library can word it.
  if (day < kMjdFirstDay || day > kMjdLastDay) {
    const std::string text = std::to_string(day);
    EpochRefusal refusal{};
    refusal.what = EpochTextRefusal::kMjd;
    refusal.text = text;
    return Refused(refusal, why);
  }
  // Days since the GPS epoch's MJD plus noon: day == kMjdGpsEpoch gives 12 hours.
  r.count = (day - kMjdGpsEpoch) * kNanosPerDay + kNoon;
  return true;
}

// Looked up by name at compile time for the week forms in kForms and for type 5.
constexpr const WeekNumberingRow* kGpsWeeks = WeekNumberingRowOf("gps");
constexpr const WeekNumberingRow* kGalWeeks = WeekNumberingRowOf("gal");
constexpr const WeekNumberingRow* kBdsWeeks = WeekNumberingRowOf("bds");

bool ReadClassicWeekDay(const InputForm&, FormValues v, const ReadContext&, FormReading& r,
                        std::string& why) {
  GpsTime start{};
  std::int64_t week = 0, day = 0;
  // The week is read with Integer so a bad one is called "GPS week". WeekStart then reads it again
  // and checks its range, after the day has been read.
  if (!Integer(v[0], "GPS week", week, why) || !Integer(v[1], "day of week", day, why) ||
      !WeekStart(*kGpsWeeks, v[0], start, why))
    return false;
  if (day < 0 || day > 6) return Fail(why, "day of week " + std::to_string(day) + " outside 0..6");
  // Type 5 reads noon of the given day of the week.
  r.count = start.nanos + day * kNanosPerDay + kNoon;
  return true;
}

// ---- The table of forms ---------------------------------------------------------

constexpr InputForm kForms[] = {
    {"--date", kDateLayout,
     "calendar date and time (a blank may stand for T; also YYYYMMDD[THHMMSS] and YYYY/MM/DD)",
     "2018-06-15T13:45:30.5", UtcRule::kReadsUtc, nullptr, &ReadDate},
    {"--doy", kDayOfYearLayout, "year, day of year and time", "2018-166T13:45:30.5",
     UtcRule::kReadsUtc, nullptr, &ReadDoy},
    {"--sinex", kSinexLayout, "SINEX epoch (also YYYY:DDD:SSSSS; YY 00..50 is 20YY)",
     "18:166:49530", UtcRule::kReadsUtc, nullptr, &ReadSinex},
    {"--ydec", kDecimalYearLayout, "decimal year", "2018.4536253964", UtcRule::kReadsUtc, nullptr,
     &ReadYdec},
    {"--mjd", kMjdLayout, "Modified Julian Date", "58284.573269676", UtcRule::kReadsUtc, nullptr,
     &ReadMjd},
    {"--jd", kJdLayout, "Julian date", "2458285.073269676", UtcRule::kReadsUtc, nullptr, &ReadJd},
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

// Walks the table and fails if any "--" option follows a type code, so all options come first;
// checked at compile time.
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

// Up to `max` decimal digits from `s[i]` on into `v`; the number of digits read.
std::size_t Digits(std::string_view s, std::size_t& i, std::size_t max, std::int64_t& v) {
  // Appends to `v` without clearing it and stops at a non-digit, the end, or `max` digits. From 0,
  // "2005 481530.5" with max 5 reads 2005 and returns 4.
  const std::size_t start = i;
  while (i < s.size() && i - start < max && IsDigit(s[i])) v = v * 10 + (s[i++] - '0');
  return i - start;
}

// A zone (Z, +HH:MM, +HHMM) ending a value that holds otherwise only the
// digits and marks of numbers and times, after a digit.
bool EndsWithZone(std::string_view v) {
  // "...13:45:30+02:00" finds its last sign before "02:00", then needs a digit just before that
  // sign and only number and time marks before it. "2018-06-15" fails, since its tail "15" is no
  // zone. A lone "Z" fails on end == 0.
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
  // Counts the starts of runs of non-blanks: "YYYY MM DD" gives 3, and "" (--now) gives 0.
  std::size_t words = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != ' ' && (i == 0 || s[i - 1] == ' ')) ++words;
  return words;
}
// Guarantees at compile time that the fixed array in ParseEpoch holds the values of every form.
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
  // The position of the value within the form's values.
  std::size_t index;
  SecondsUnit unit;
};
std::optional<UnitValue> UnitValueOf(const InputForm& form, const ReadOptions& options) {
  // Week forms carry their second of week at index 1 and --unix its seconds at index 0.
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
  // All values are copied as views; only the unit value is replaced by a view into `storage`, so
  // `storage` must outlive any use of `out`.
  std::copy(values.begin(), values.end(), out.begin());
  const std::optional<UnitValue> u = UnitValueOf(form, options);
  // No rewrite is needed under options.in_seconds, for a form with no unit value, or when the unit
  // is already seconds.
  if (options.in_seconds || !u || u->unit == SecondsUnit::kSecond) return true;
  const std::string_view value = values[u->index];
  // The value's length plus kUnitTextGrowth bounds the rewritten text that UnitToSeconds writes
  // there.
  storage.resize(value.size() + kUnitTextGrowth);
  if (UnitToSeconds(value, u->unit, storage.data(), out[u->index])) return true;
  return Fail(why, "'" + std::string(value) + "' is no decimal number of " +
                       std::string(SecondsUnitName(u->unit)));
}

}  // namespace

// The count comes from the words of the usage layout, so the table and the check cannot disagree.
std::size_t InputForm::ValueCount() const { return CountWords(values); }

std::optional<std::size_t> SowUnitValue(const InputForm& form) {
  return form.weeks != nullptr ? std::optional<std::size_t>(1) : std::nullopt;
}

std::optional<std::size_t> UnixUnitValue(const InputForm& form) {
  return form.name == "--unix" ? std::optional<std::size_t>(0) : std::nullopt;
}

std::string InputForm::Display() const {
  // Type codes show as "type 3", options as their name.
  return IsOption() ? std::string(name) : "type " + std::string(name);
}

std::span<const InputForm> InputForms() { return kForms; }

// Linear search over kForms; nullptr for an unknown name.
const InputForm* FindInputForm(std::string_view name) {
  for (const InputForm& f : kForms)
    if (f.name == name) return &f;
  return nullptr;
}

bool CheckUtcRule(const InputForm& form, bool utc, std::string& why) {
  // Only forms whose values are never UTC refuse --utc; kIsUtc and kReadsUtc forms accept it.
  if (!utc || form.utc != UtcRule::kNeverUtc) return true;
  return Fail(why, "--utc does not apply to " + form.Display() + " (its values are never UTC)");
}

bool ReadsUtc(const InputForm& form, bool utc) {
  // kIsUtc forms are UTC always; kReadsUtc forms only under --utc.
  return form.utc == UtcRule::kIsUtc || (utc && form.utc == UtcRule::kReadsUtc);
}

std::optional<ParsedEpoch> ShiftEpoch(const ParsedEpoch& epoch, const Duration& d,
                                      const InputForm& form, bool utc, const LeapSecondList& leaps,
                                      std::string& why) {
  // Only a duration with months on a UTC reading uses the leap-second list; fixed-only durations
  // add plain nanoseconds.
  const bool on_utc = d.months != 0 && ReadsUtc(form, utc);
  const GpsTime from = epoch.time;
  const std::optional<GpsTime> t = on_utc ? AddDuration(from, d, leaps) : AddDuration(from, d);
  // The shifted epoch keeps its decimals but carries empty file spans.
  if (t) return ParsedEpoch{*t, epoch.decimals, FileSpans{}};
  // If the plain addition succeeds where the leap-aware one did not, the target is a second 60 on
  // a day without a leap second; otherwise it left the range.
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
  // Only never-UTC forms check for a zone; a single value ending in one is enough to refuse.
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
  // These rule messages go into `why` directly; later failures go through `fail`, which prefixes
  // the form name and the values as written.
  if (!CheckUtcRule(form, utc, why) || !CheckZoneRule(form, values, why)) return std::nullopt;
  if (options.week_bits != 0 && form.weeks == nullptr) {
    why = "--week-bits applies to " + WeekFormNames() + ", not to " + form.Display();
    return std::nullopt;
  }
  std::string reason;
  const auto fail = [&] {
    // E.g. "--gps 2005 x: second of week 'x' not a number"; the original values are shown, not the
    // seconds rewritten from a unit.
    why = form.name;
    for (std::string_view v : values) (why += ' ') += v;
    (why += ": ") += reason;
    return std::nullopt;
  };
  // Checked before InSeconds, whose contract needs exactly ValueCount values.
  if (values.size() != form.ValueCount()) {
    reason = "needs " + std::to_string(form.ValueCount()) + " values";
    return fail();
  }
  std::array<std::string_view, kMaxFormValues> seconds{};
  std::string storage;
  if (!InSeconds(form, values, options, storage, seconds, reason)) return fail();
  // as_utc holds only under --utc for a kReadsUtc form; kIsUtc readers mark their reading UTC
  // themselves.
  const ReadContext context{utc && form.utc == UtcRule::kReadsUtc,
                            leaps,
                            options.week_bits,
                            options.near,
                            options.clock,
                            options.sow_unit};
  FormReading r;
  // The reader sees the values with any unit value already rewritten into seconds.
  if (!form.read(form, FormValues(seconds.data(), values.size()), context, r, reason))
    return fail();
  // The shown decimals come from the digits the reader counted and go both to reading2gps and into
  // the result.
  const std::uint32_t decimals = ShownDecimals(r.decimals);
  EpochRefusal refusal{};
  const std::optional<GpsTime> epoch = reading2gps(r, context.as_utc, leaps, decimals, &refusal);
  if (!epoch) {
    reason = ReasonText(refusal);
    return fail();
  }
  return ParsedEpoch{*epoch, decimals, r.file};
}

// Fast path of ReadWeek; PlainWeekLine.* in tests/EpochInput_test.cpp proves the two equal.
std::optional<ParsedEpoch> ParsePlainWeekLine(const InputForm& form, std::string_view line) {
  // Any line outside the plain shape yields nullopt: unsigned, 1 to 5 week digits, one blank, 1 to
  // 6 whole seconds, optionally a point and at most kMaxDecimals digits.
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
  // More decimal digits than kMaxDecimals stop Digits early and fail here, so no rounding is ever
  // needed.
  if (i != line.size() || whole >= kSecondsPerWeek) return std::nullopt;
  constexpr std::array<std::int64_t, 10> kPowersOf10{
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  // The fraction is scaled by the digits written: ".5" gives 5 × 10^8 = 500000000, and no fraction
  // gives 0 × 10^9.
  const std::int64_t nanos = whole * kNanosPerSecond + fraction * kPowersOf10[9 - decimals];
  // start_of with the full time of week gives the epoch directly; a week outside the numbering
  // yields nullopt.
  const std::optional<GpsTime> t = form.weeks->start_of({static_cast<std::int32_t>(week), nanos});
  if (!t) return std::nullopt;
  return ParsedEpoch{*t, ShownDecimals(static_cast<std::int64_t>(decimals))};
}

}  // namespace tolmerand
