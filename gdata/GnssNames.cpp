#include "gdata/GnssNames.h"

#include <array>
#include <cstddef>

#include "gdata/detail/YearDay.h"

namespace tolmerand {

namespace {

using R = FileNameRefusal;

constexpr std::array<const char*, 10> kRefusals = {
    "not a RINEX 2, RINEX 3/4 or IGS product file name",
    "data source (S) not R, S or U",
    "day of year (DDD) not within the year",
    "session (f) not 0 or a..x",
    "hour outside 00..23 (a..x)",
    "minute outside 00..59",
    "period field not a count and a unit (15M, 01H, 01D, 00U)",
    "sampling field not a count and a unit (30S, 05Z, 00U)",
    "day of week (d) not 0..7",
    "start outside the range of years",
};
static_assert(static_cast<std::size_t>(R::kOutOfRange) + 1 == kRefusals.size());

// ---- Layouts --------------------------------------------------------------

// What may follow the fixed part of a layout.
enum class Tail : std::uint8_t {
  kCompression,  // nothing, or one compression suffix of kCompressions
  kFormat,       // nothing, or '.' and anything (file format, compression)
  kAnything,     // anything (the rest of an extension that has begun)
};
constexpr std::array<std::string_view, 4> kCompressions = {".Z", ".gz", ".bz2", ".zip"};

// One layout: a pattern of fixed length whose characters say what the name
// holds there. A letter or digit: A; a letter: L; any other character not
// below: itself. The fields, each in its own characters:
//   yy YYYY  year, two or four digits          ddd   day of year
//   f        RINEX 2 session: 0 or a..x         x     hour letter a..x
//   HH       hour                               MM    minute
//   S        RINEX 3/4 data source              ppP   period: count, unit
//   qqQ      sampling: count, unit              WWWW  GPS week
//   D        day of week, 7 the whole week
struct Layout {
  FileNameForm form;
  std::string_view pattern;
  Tail tail;
};

// In the order tried; the first whose pattern and tail fit is read.
constexpr std::array<Layout, 8> kLayouts = {{
    {FileNameForm::kRinex2, "AAAAdddf.yyL", Tail::kCompression},
    {FileNameForm::kRinex2HighRate, "AAAAdddxMM.yyL", Tail::kCompression},
    {FileNameForm::kRinexLong, "AAAAAAAAA_S_YYYYdddHHMM_ppP_qqQ_AA", Tail::kFormat},
    {FileNameForm::kRinexLong, "AAAAAAAAA_S_YYYYdddHHMM_ppP_AA", Tail::kFormat},
    {FileNameForm::kIgsLong, "AAAAAAAAAA_YYYYdddHHMM_ppP_qqQ_AAA.", Tail::kAnything},
    {FileNameForm::kIgsLong, "AAAAAAAAAA_YYYYdddHHMM_ppP_qqQ_AAAAAAAAA_AAA.", Tail::kAnything},
    {FileNameForm::kIgsShort, "AAAWWWWD.L", Tail::kAnything},
    {FileNameForm::kIgsShort, "AAAWWWWD_HH.L", Tail::kAnything},
}};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The characters a pattern character admits.
bool Admits(char pattern, char c) {
  static constexpr std::string_view kDigitFields = "yYdHMpqWD";
  static constexpr std::string_view kLetterFields = "LxPQ";
  static constexpr std::string_view kAlnumFields = "AfS";
  if (kDigitFields.find(pattern) != std::string_view::npos) return IsDigit(c);
  if (kLetterFields.find(pattern) != std::string_view::npos) return IsLetter(c);
  if (kAlnumFields.find(pattern) != std::string_view::npos) return IsDigit(c) || IsLetter(c);
  return c == pattern;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

bool Fits(const Layout& l, std::string_view name) {
  if (name.size() < l.pattern.size()) return false;
  for (std::size_t i = 0; i < l.pattern.size(); ++i)
    if (!Admits(l.pattern[i], name[i])) return false;
  const std::string_view rest = name.substr(l.pattern.size());
  switch (l.tail) {
    case Tail::kCompression:
      if (rest.empty()) return true;
      for (const std::string_view z : kCompressions)
        if (SameLetters(rest, z)) return true;
      return false;
    case Tail::kFormat:
      return rest.empty() || rest.front() == '.';
    case Tail::kAnything:
      return true;
  }
  return false;
}

// A field of a name read by its layout: where its characters are, if anywhere.
class Fields {
 public:
  Fields(const Layout& l, std::string_view name) : pattern_(l.pattern), name_(name) {}
  bool Has(char field) const { return pattern_.find(field) != std::string_view::npos; }
  // The value of the digits of `field` (all of its characters).
  std::int32_t Number(char field) const {
    std::int32_t v = 0;
    for (std::size_t i = pattern_.find(field); i < pattern_.size() && pattern_[i] == field; ++i)
      v = v * 10 + (name_[i] - '0');
    return v;
  }
  // The character of a one-character field, upper case.
  char Letter(char field) const { return Upper(name_[pattern_.find(field)]); }

 private:
  std::string_view pattern_;
  std::string_view name_;
};

// ---- Period and sampling fields -------------------------------------------

enum class Unit : std::uint8_t { kFixed, kMonths, kRate, kUnspecified };

// The units of the period and sampling fields: a fixed length, calendar
// months, a rate (the sampling is `nanos` / count), unspecified.
struct SpanUnit {
  char letter;
  Unit kind;
  std::int64_t nanos;  // per count; months per count for kMonths
};
constexpr std::array<SpanUnit, 10> kUnits = {{
    {'S', Unit::kFixed, kNanosPerSecond},
    {'M', Unit::kFixed, kNanosPerMinute},
    {'H', Unit::kFixed, kNanosPerHour},
    {'D', Unit::kFixed, kNanosPerDay},
    {'W', Unit::kFixed, kNanosPerWeek},
    {'L', Unit::kMonths, 1},
    {'Y', Unit::kMonths, 12},
    {'Z', Unit::kRate, kNanosPerSecond},
    {'C', Unit::kRate, kNanosPerSecond / 100},
    {'U', Unit::kUnspecified, 0},
}};

// Days from y-m-d to the same day `months` later (the month's last day when
// it is shorter). Contract: a valid date, months >= 0.
std::int64_t DaysOfMonths(const CivilDate& d, std::int32_t months) {
  const std::int32_t index = d.year * 12 + static_cast<std::int32_t>(d.month) - 1 + months;
  const std::int32_t y = index / 12;
  const auto m = static_cast<std::uint32_t>(index % 12 + 1);
  const std::int32_t first = civil2mjd(y, m, 1);
  const std::int32_t next = m == 12 ? civil2mjd(y + 1, 1, 1) : civil2mjd(y, m + 1, 1);
  const auto length = static_cast<std::uint32_t>(next - first);
  const std::uint32_t day = d.day < length ? d.day : length;
  return civil2mjd(y, m, day) - civil2mjd(d.year, d.month, d.day);
}

// The nanoseconds of a period (`count` p, `unit` P) or sampling (q, Q)
// field; 0 for U. A period refuses a rate; both refuse a count of 0 and an
// unknown unit.
std::optional<std::int64_t> Span(const Fields& f, char count_field, char unit_field,
                                 GpsTime start) {
  const std::int32_t count = f.Number(count_field);
  const char letter = f.Letter(unit_field);
  const bool period = unit_field == 'P';
  for (const SpanUnit& u : kUnits) {
    if (u.letter != letter) continue;
    if (u.kind == Unit::kUnspecified) return 0;
    if (count == 0 || (period && u.kind == Unit::kRate)) return std::nullopt;
    switch (u.kind) {
      case Unit::kFixed:
        return count * u.nanos;
      case Unit::kMonths: {
        const CivilTime c = gps2civil(start);
        return DaysOfMonths({c.year, c.month, c.day}, count * static_cast<std::int32_t>(u.nanos)) *
               kNanosPerDay;
      }
      case Unit::kRate:
        return (u.nanos + count / 2) / count;  // to the nearest nanosecond
      case Unit::kUnspecified:
        break;
    }
  }
  return std::nullopt;
}

// ---- Reading a layout -----------------------------------------------------

std::optional<FileNameEpoch> Refuse(R reason, R* why) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// The start of the day-of-year forms: year, day, hour and minute.
std::optional<FileNameEpoch> ReadCalendar(const Fields& f, FileNameEpoch e, R* why) {
  std::int32_t year = f.Has('Y') ? f.Number('Y') : f.Number('y');
  if (!f.Has('Y')) year += year >= 80 ? 1900 : 2000;  // RINEX 3.04, 6.10
  const std::optional<std::int32_t> day = detail::YearDay2Mjd(year, f.Number('d'));
  if (!day) return Refuse(R::kDayOfYear, why);
  std::int32_t hour = f.Has('H') ? f.Number('H') : 0;
  const std::int32_t minute = f.Has('M') ? f.Number('M') : 0;
  if (f.Has('f')) {  // a daily or an hourly file
    const char session = f.Letter('f');
    if (session != '0' && (session < 'A' || session > 'X')) return Refuse(R::kSession, why);
    hour = session == '0' ? 0 : session - 'A';
    e.period_nanos = session == '0' ? kNanosPerDay : kNanosPerHour;
  }
  if (f.Has('x')) {  // a high-rate file of 15 minutes
    const char letter = f.Letter('x');
    if (letter < 'A' || letter > 'X') return Refuse(R::kHour, why);
    hour = letter - 'A';
    e.period_nanos = minute % 15 == 0 ? 15 * kNanosPerMinute : 0;
  }
  if (hour > 23) return Refuse(R::kHour, why);
  if (minute > 59) return Refuse(R::kMinute, why);
  const std::optional<GpsTime> start = mjd2gps(*day, (hour * 60 + minute) * kNanosPerMinute);
  if (!start) return Refuse(R::kOutOfRange, why);
  e.start = *start;
  return e;
}

// The start of the GPS-week forms: week, day of week, issue hour.
std::optional<FileNameEpoch> ReadWeek(const Fields& f, FileNameEpoch e, R* why) {
  const std::int32_t dow = f.Number('D');
  if (dow > 7) return Refuse(R::kDayOfWeek, why);
  std::int64_t nanos = dow == 7 ? 0 : dow * kNanosPerDay;
  e.period_nanos = dow == 7 ? kNanosPerWeek : kNanosPerDay;
  if (f.Has('H')) {  // an ultra-rapid product's issue: its period is not in the name
    const std::int32_t hour = f.Number('H');
    if (hour > 23) return Refuse(R::kHour, why);
    nanos += hour * kNanosPerHour;
    e.period_nanos = 0;
  }
  const std::optional<GpsTime> start = gpsweek2gps({f.Number('W'), nanos});
  if (!start) return Refuse(R::kOutOfRange, why);
  e.start = *start;
  return e;
}

std::optional<FileNameEpoch> Read(const Layout& l, std::string_view name, R* why) {
  const Fields f(l, name);
  if (f.Has('S')) {
    const char source = f.Letter('S');
    if (source != 'R' && source != 'S' && source != 'U') return Refuse(R::kSource, why);
  }
  const FileNameEpoch blank{l.form, GpsTime{0}, 0, 0};
  std::optional<FileNameEpoch> e =
      f.Has('W') ? ReadWeek(f, blank, why) : ReadCalendar(f, blank, why);
  if (!e) return std::nullopt;
  if (f.Has('P')) {
    const std::optional<std::int64_t> period = Span(f, 'p', 'P', e->start);
    if (!period) return Refuse(R::kPeriod, why);
    e->period_nanos = *period;
  }
  if (f.Has('Q')) {
    const std::optional<std::int64_t> sampling = Span(f, 'q', 'Q', e->start);
    if (!sampling) return Refuse(R::kSampling, why);
    e->sampling_nanos = *sampling;
  }
  return e;
}

}  // namespace

const char* Describe(FileNameRefusal why) noexcept {
  return kRefusals[static_cast<std::size_t>(why)];
}

std::optional<FileNameEpoch> fileName2epoch(std::string_view name, FileNameRefusal* why) noexcept {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  for (const Layout& l : kLayouts)
    if (Fits(l, name)) return Read(l, name, why);
  return Refuse(R::kForm, why);
}

}  // namespace tolmerand
