#include "gdata/DateText.h"

#include <cstring>

#include "gdata/detail/DigitPairs.h"
#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand {

namespace {

constexpr std::size_t kMaxWholeDigits = 15;
constexpr std::size_t kMaxIntegerDigits = 9;
constexpr std::int32_t kMinutesPerDay = 24 * 60;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a date text's parts meet, found in one pass: its first separator of
// date and time ('T', 't', a blank), the last sign after it (where a zone
// begins), and whether a '+' stands before it.
struct Marks {
  std::size_t separator = std::string_view::npos;
  std::size_t sign = std::string_view::npos;  // in the time after the separator
  bool plus = false;
};

Marks FindMarks(std::string_view s) {
  Marks m;
  std::size_t i = 0;
  while (i < s.size() && s[i] != 'T' && s[i] != 't' && s[i] != ' ') ++i;
  if (i == s.size()) {
    m.plus = std::memchr(s.data(), '+', s.size()) != nullptr;
    return m;
  }
  m.separator = i;
  const std::string_view time = s.substr(i + 1);
  // Most times have no zone offset: memchr tells at once.
  if (std::memchr(time.data(), '+', time.size()) == nullptr &&
      std::memchr(time.data(), '-', time.size()) == nullptr)
    return m;
  for (std::size_t k = time.size(); k-- > 0;)
    if (time[k] == '+' || time[k] == '-') {
      m.sign = k;
      break;
    }
  return m;
}

bool AllDigits(std::string_view s) {
  for (const char c : s)
    if (!IsDigit(c)) return false;
  return !s.empty();
}

template <class T>
std::optional<T> Refuse(const EpochRefusal& r, EpochRefusal* why) {
  if (why != nullptr) *why = r;
  return std::nullopt;
}

// ---- Writing messages ---------------------------------------------------------

// Characters into a caller's buffer, cut at its end, counted whole.
class Writer {
 public:
  Writer(char* out, std::size_t size) : out_(out), size_(size) {}
  Writer& operator<<(std::string_view s) {
    for (const char c : s) Put(c);
    return *this;
  }
  Writer& operator<<(char c) {
    Put(c);
    return *this;
  }
  // `v` with at least `width` digits (leading zeros), a minus sign before.
  Writer& Number(std::int64_t v, int width = 1) {
    char rev[24];
    int n = 0;
    std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
      rev[n++] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    if (v < 0) Put('-');
    for (int k = n; k < width; ++k) Put('0');
    while (n > 0) Put(rev[--n]);
    return *this;
  }
  Writer& Iso(const CivilTime& c, std::uint32_t decimals) {
    return *this << std::string_view(civil2iso(c, decimals).data());
  }
  Writer& Date(std::int32_t mjd) {
    const CivilDate d = mjd2civil(mjd);
    Number(d.year, 4) << '-';
    Number(d.month, 2) << '-';
    return Number(d.day, 2);
  }
  std::size_t End() {
    if (size_ > 0) out_[length_ < size_ ? length_ : size_ - 1] = '\0';
    return length_;
  }

 private:
  void Put(char c) {
    if (length_ + 1 < size_) out_[length_] = c;
    ++length_;
  }
  char* out_;
  std::size_t size_;
  std::size_t length_ = 0;
};

void Range(Writer& w) {
  w.Iso(gps2civil(GpsTime{kFirstGpsTime}), kMaxShownDecimals) << " .. ";
  w.Iso(gps2civil(GpsTime{kEndGpsTime - 1}), kMaxShownDecimals) << " GPS";
}

// "+01:00": a zone's offset east of UTC.
void Offset(Writer& w, std::int32_t minutes) {
  const std::int32_t m = minutes < 0 ? -minutes : minutes;
  w << (minutes < 0 ? '-' : '+');
  w.Number(m / 60, 2) << ':';
  w.Number(m % 60, 2);
}

// ---- Fields -------------------------------------------------------------------

// A text read at positions: the time of day as written, or a basic time
// HHMM[SS][.fff] read as HH:MM[:SS][.fff] (its colons where the extended
// layout has them).
struct ClockText {
  std::string_view s;
  bool basic = false;
  std::size_t whole = 0;  // basic: the digits before the point, 4 or 6

  std::size_t Colons() const { return basic ? whole / 2 - 1 : 0; }
  std::size_t size() const { return s.size() + Colons(); }
  char at(std::size_t i) const {
    if (!basic || i >= whole + Colons()) return s[i - Colons()];
    return i % 3 == 2 ? ':' : s[i - i / 3];
  }
  std::string_view From(std::size_t i) const { return s.substr(i - Colons()); }
};

// A time as written, read at positions (ParseClock's fast case).
struct PlainText {
  std::string_view s;
  std::size_t size() const { return s.size(); }
  char at(std::size_t i) const { return s[i]; }
  std::string_view From(std::size_t i) const { return s.substr(i); }
};

ClockText ClockOf(std::string_view time) {
  if (time.size() > 2 && !IsDigit(time[2])) return {time};  // not basic: HH:MM..., or no time
  std::size_t point = 0;
  while (point < time.size() && time[point] != '.') ++point;
  const std::string_view whole = time.substr(0, point);
  if (!AllDigits(whole) || (whole.size() != 4 && whole.size() != 6)) return {time};
  return {time, true, whole.size()};
}

// `n` digits at `pos`.
template <class Text>
bool Fixed(const Text& s, std::size_t pos, std::size_t n, std::int64_t& v) {
  if (pos + n > s.size()) return false;
  v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!IsDigit(s.at(i))) return false;
    v = v * 10 + (s.at(i) - '0');
  }
  return true;
}
bool Fixed(std::string_view s, std::size_t pos, std::size_t n, std::int64_t& v) {
  return Fixed(PlainText{s}, pos, n, v);
}

bool YearInRange(std::int64_t y) { return y >= kFirstYear && y <= kLastYear; }

// A local date (a zone written) lies up to a day before or after its UTC
// date: its year may be one outside the range, whose bounds the instant then
// decides.
bool LocalYearPossible(std::int64_t y, bool zoned) {
  return zoned ? y >= kFirstYear - 1 && y <= kLastYear + 1 : YearInRange(y);
}

// Sets `why` to a refusal of `what` for `value`; false. A refusal is large:
// it is made on the path of a refusal only.
bool Field(EpochTextRefusal what, std::int64_t value, EpochRefusal& why) {
  why = EpochRefusal{};
  why.what = what;
  why.value = value;
  return false;
}

bool MonthDay(std::int64_t y, std::int64_t m, std::int64_t d, EpochRefusal& why) {
  if (m < 1 || m > 12) return Field(EpochTextRefusal::kMonth, m, why);
  const std::int64_t length =
      DaysInMonth(static_cast<std::int32_t>(y), static_cast<std::uint32_t>(m));  // [28, 31]
  if (d >= 1 && d <= length) return true;
  Field(EpochTextRefusal::kDay, d, why);
  why.limit = length;
  why.year = static_cast<std::int32_t>(y);
  why.month = static_cast<std::uint32_t>(m);
  return false;
}

bool YearDay(std::int64_t y, std::int64_t doy, EpochRefusal& why) {
  const std::int64_t length = DaysInYear(static_cast<std::int32_t>(y));  // [365, 366]
  if (doy >= 1 && doy <= length) return true;
  Field(EpochTextRefusal::kDayOfYear, doy, why);
  why.limit = length;
  why.year = static_cast<std::int32_t>(y);
  return false;
}

}  // namespace

std::optional<EpochRefusal> CheckCalendarDate(std::int64_t y, std::int64_t m,
                                              std::int64_t d) noexcept {
  EpochRefusal why;
  if (MonthDay(y, m, d, why)) return std::nullopt;
  return why;
}

std::optional<EpochRefusal> CheckYearDay(std::int64_t y, std::int64_t doy) noexcept {
  EpochRefusal why;
  if (YearDay(y, doy, why)) return std::nullopt;
  return why;
}

namespace {

// Nanoseconds from 1980-01-06 00:00 to `c`, counted on c's own scale.
std::int64_t CountOf(const CivilTime& c) {
  return (civil2mjd(c.year, c.month, c.day) - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay +
         NanosOfDay(c);
}

// A time of day "HH:MM[:SS[.fff]]": the second below 60, or 61 when UTC
// (where a leap second may hold a second 60).
struct Clock {
  std::int64_t hour = 0, minute = 0, second = 0;
  std::string_view fraction;
};

template <class Text>
bool ClockSyntax(const Text& s, EpochRefusal& why) {
  why = EpochRefusal{};
  why.what = EpochTextRefusal::kClock;
  why.text = s.s;
  return false;
}

template <class Text>
bool ParseClock(const Text& s, bool utc, Clock& c, EpochRefusal& why) {
  if (!Fixed(s, 0, 2, c.hour) || s.size() < 5 || s.at(2) != ':' || !Fixed(s, 3, 2, c.minute))
    return ClockSyntax(s, why);
  if (s.size() > 5 && (s.at(5) != ':' || !Fixed(s, 6, 2, c.second))) return ClockSyntax(s, why);
  if (s.size() > 8) {
    if (s.at(8) != '.' || s.size() == 9) return ClockSyntax(s, why);
    c.fraction = s.From(9);
    if (!AllDigits(c.fraction)) return ClockSyntax(s, why);
  }
  if (c.hour > 23) return Field(EpochTextRefusal::kHour, c.hour, why);
  if (c.minute > 59) return Field(EpochTextRefusal::kMinute, c.minute, why);
  if (c.second > (utc ? 60 : 59)) {
    Field(EpochTextRefusal::kSecond, c.second, why);
    why.utc = utc;
    return false;
  }
  return true;
}

// The time of day `time`, basic or extended.
bool ParseTime(std::string_view time, bool utc, Clock& c, EpochRefusal& why) {
  const ClockText clock = ClockOf(time);
  return clock.basic ? ParseClock(clock, utc, c, why) : ParseClock(PlainText{time}, utc, c, why);
}

// ---- Layouts ------------------------------------------------------------------

// A date text split: the date, the time after its separator, the zone.
struct DateParts {
  std::string_view date;
  bool has_time = false;
  std::string_view time;
  bool zoned = false;
  std::int32_t offset_minutes = 0;
};

// The offset of a zone "+HH:MM", "+HHMM", "-HH:MM" or "-HHMM", in minutes
// east of UTC; false when it is none of these.
bool ReadOffset(std::string_view zone, std::int32_t& minutes) {
  const std::string_view hhmm = zone.substr(1);
  std::int64_t h = 0, m = 0;
  const bool colon = hhmm.size() == 5 && hhmm[2] == ':';
  if (colon ? !(Fixed(hhmm, 0, 2, h) && Fixed(hhmm, 3, 2, m))
            : !(hhmm.size() == 4 && Fixed(hhmm, 0, 2, h) && Fixed(hhmm, 2, 2, m)))
    return false;
  if (h > 23 || m > 59) return false;
  minutes = static_cast<std::int32_t>((zone[0] == '-' ? -1 : 1) * (h * 60 + m));
  return true;
}

// The zone at the end of a time of day, split off `time`, whose last sign is
// at `sign` (npos: none).
bool SplitZone(std::string_view& time, std::size_t sign, DateParts& p, EpochRefusal& why) {
  const bool utc = !time.empty() && (time.back() == 'Z' || time.back() == 'z');
  if (utc && sign == std::string_view::npos) {
    time.remove_suffix(1);
    p.zoned = true;
    return true;
  }
  if (sign == std::string_view::npos) return true;
  const std::string_view zone = time.substr(sign);
  if (utc || !ReadOffset(zone, p.offset_minutes)) {
    why = EpochRefusal{};
    why.what = EpochTextRefusal::kZone;
    why.text = zone;
    return false;
  }
  time = time.substr(0, sign);
  p.zoned = true;
  return true;
}

bool NoTime(EpochRefusal& why) {
  why = EpochRefusal{};
  why.what = EpochTextRefusal::kZoneWithoutTime;
  return false;
}

bool SplitDateText(std::string_view value, DateParts& p, EpochRefusal& why) {
  const Marks marks = FindMarks(value);
  p.date = value.substr(0, marks.separator);
  if (marks.separator == std::string_view::npos) {
    const char last = p.date.empty() ? '\0' : p.date.back();
    if (last == 'Z' || last == 'z' || marks.plus) return NoTime(why);
    return true;
  }
  p.has_time = true;
  p.time = value.substr(marks.separator + 1);
  if (!SplitZone(p.time, marks.sign, p, why)) return false;
  if (p.zoned && p.time.empty()) return NoTime(why);
  return true;
}

// The fields of a calendar date YYYY-MM-DD, YYYYMMDD or YYYY/MM/DD.
bool CalendarFields(std::string_view d, std::int64_t& y, std::int64_t& m, std::int64_t& day) {
  if (d.size() == 8 && AllDigits(d))
    return Fixed(d, 0, 4, y) && Fixed(d, 4, 2, m) && Fixed(d, 6, 2, day);
  const bool dashes = d.size() == 10 && d[4] == '-' && d[7] == '-';
  const bool slashes = d.size() == 10 && d[4] == '/' && d[7] == '/';
  return (dashes || slashes) && Fixed(d, 0, 4, y) && Fixed(d, 5, 2, m) && Fixed(d, 8, 2, day);
}

EpochRefusal Layout(std::string_view noun, std::string_view layout) {
  EpochRefusal r{};
  r.what = EpochTextRefusal::kLayout;
  r.noun = noun;
  r.layout = layout;
  return r;
}

EpochRefusal YearOutside(std::int64_t y) {
  EpochRefusal r{};
  Field(EpochTextRefusal::kYear, y, r);
  return r;
}

// The reading of `date` at the time of `clock`: the year in range unless the
// rounded time reaches into it; a local date (`zoned`) is left to the check
// of its instant.
bool SetCivil(const CivilTime& date, const Clock& clock, bool zoned, EpochReading& r,
              EpochRefusal& why) {
  r.is_civil = true;
  r.civil = date;
  r.civil.hour = static_cast<std::uint32_t>(clock.hour);
  r.civil.minute = static_cast<std::uint32_t>(clock.minute);
  r.civil.nanos = clock.second * kNanosPerSecond + TruncatedNanos(clock.fraction);
  r.round_up = RoundsUp(clock.fraction);
  r.decimals = static_cast<std::int64_t>(clock.fraction.size());
  if (zoned)
    return LocalYearPossible(date.year, zoned) || Field(EpochTextRefusal::kYear, date.year, why);
  // Only the last instant of the year before the range may round into it.
  if (!YearInRange(date.year) &&
      (date.year != kFirstYear - 1 || !IsValid(GpsTime{CountOf(r.civil) + (r.round_up ? 1 : 0)})))
    return Field(EpochTextRefusal::kYear, date.year, why);
  return true;
}

// The date's fields (`date_ok`, else its refusal in `why`) and its time of
// day, checked: the year first when either is refused, then the date's
// refusal, then the time's.
bool DateAndTime(const DateParts& p, const CivilTime& date, bool date_ok, bool utc, EpochReading& r,
                 EpochRefusal& why) {
  Clock clock;
  EpochRefusal clock_why;
  const bool clock_ok = !p.has_time || ParseTime(p.time, utc || p.zoned, clock, clock_why);
  if (!date_ok || !clock_ok) {
    if (!LocalYearPossible(date.year, p.zoned))
      return Field(EpochTextRefusal::kYear, date.year, why);
    if (date_ok) why = clock_why;
    return false;
  }
  if (!SetCivil(date, clock, p.zoned, r, why)) return false;
  if (p.zoned) {
    r.civil = LocalToUtc(r.civil, p.offset_minutes);
    r.is_utc = true;
    r.zoned = true;
    r.offset_minutes = p.offset_minutes;
  }
  return true;
}

bool ReadDate(const DateParts& p, bool utc, EpochReading& r, EpochRefusal& why) {
  std::int64_t y = 0, m = 0, d = 0;
  if (!CalendarFields(p.date, y, m, d)) {
    why = Layout("a date", kDateLayout);
    return false;
  }
  const CivilTime date{static_cast<std::int32_t>(y),
                       static_cast<std::uint32_t>(m),
                       static_cast<std::uint32_t>(d),
                       0,
                       0,
                       0};
  return DateAndTime(p, date, MonthDay(y, m, d, why), utc, r, why);
}

bool ReadDayOfYear(const DateParts& p, bool utc, EpochReading& r, EpochRefusal& why) {
  const std::string_view s = p.date;
  std::int64_t y = 0, doy = 0;
  if (s.size() != 8 || !Fixed(s, 0, 4, y) || s[4] != '-' || !Fixed(s, 5, 3, doy)) {
    why = Layout("a day of year", kDayOfYearLayout);
    return false;
  }
  const bool date_ok = YearDay(y, doy, why);
  CivilTime date{static_cast<std::int32_t>(y), 1, 1, 0, 0, 0};
  if (date_ok) {
    const CivilDate c = mjd2civil(civil2mjd(date.year, 1, 1) + static_cast<std::int32_t>(doy) - 1);
    date.month = c.month;
    date.day = c.day;
  }
  return DateAndTime(p, date, date_ok, utc, r, why);
}

// ---- Decimal forms ------------------------------------------------------------

EpochRefusal NumberOutside(EpochTextRefusal what, std::string_view text) {
  EpochRefusal r{};
  r.what = what;
  r.text = text;
  return r;
}

// ---- UTC ------------------------------------------------------------------------

bool Inserted(const LeapSecondList& leaps, std::int32_t d) {
  return !leaps.empty() && d >= leaps[0].mjd &&
         leaps.GpsMinusUtc(d + 1) == leaps.GpsMinusUtc(d) + 1;
}

// Why a second 60 of a local time (a zone `offset` minutes east of UTC)
// names no leap second; `utc` is that time in UTC. A leap second 23:59:60
// UTC falls at another local time: the one ending the written local day's
// UTC day is named, else one that falls on the written local day.
void LocalLeapSecond(UtcRefused& u, const LeapSecondList& leaps) {
  u.local = LocalToUtc(u.utc, -u.offset_minutes);
  const std::int32_t day = civil2mjd(u.local.year, u.local.month, u.local.day);
  for (const std::int32_t d : {day, day - 1, day + 1}) {
    const CivilDate date = mjd2civil(d);
    const CivilTime at = LocalToUtc({date.year, date.month, date.day, 23, 59, 60 * kNanosPerSecond},
                                    -u.offset_minutes);
    if (!Inserted(leaps, d) || (d != day && civil2mjd(at.year, at.month, at.day) != day)) continue;
    u.local_leap = true;
    u.leap_day = d;
    u.local = at;
    return;
  }
}

// GPS time of the UTC calendar time `c`, rounded up by one nanosecond when
// `round_up`. An existing UTC time rounds up to the instant 1 ns later; one
// refused for its range (before the leap seconds, after the range), where no
// leap second can lie, to its next nanosecond on the calendar.
std::optional<GpsTime> UtcToGps(CivilTime c, bool round_up, const EpochReading& r,
                                const LeapSecondList& leaps, std::uint32_t decimals,
                                EpochRefusal* why) {
  UtcRefusal reason{};
  std::optional<GpsTime> t = utc2gps(c, leaps, reason);
  const bool range = reason == UtcRefusal::kBeforeLeapData || reason == UtcRefusal::kOutOfRange;
  if (!t && round_up && range && c.year >= kFirstYear - 1 && c.year <= kLastYear) {
    c = gps2civil(GpsTime{CountOf(c) + 1});
    round_up = false;
    t = utc2gps(c, leaps, reason);
  }
  if (t) return GpsTime{t->nanos + (round_up ? 1 : 0)};
  EpochRefusal e{};
  e.what = EpochTextRefusal::kUtc;
  e.utc_refused = RefuseUtc(reason, c, decimals, r.zoned ? r.offset_minutes : 0, leaps);
  return Refuse<GpsTime>(e, why);
}

void DescribeLocalLeap(Writer& w, const UtcRefused& u) {
  w << "second 60 outside 00..59: ";
  if (u.local_leap) {
    w << "at ";
    Offset(w, u.offset_minutes);
    w << " the leap second ending ";
    w.Date(u.leap_day) << " UTC is ";
    w.Iso(u.local, 0);
    return;
  }
  w << "no leap second at ";
  w.Iso(u.local, 0);
  Offset(w, u.offset_minutes);
}

void DescribeUtc(Writer& w, const UtcRefused& u) {
  const std::int32_t day = civil2mjd(u.utc.year, u.utc.month, u.utc.day);
  const auto utc = [&]() -> Writer& { return (w << "UTC ").Iso(u.utc, u.decimals); };
  switch (u.reason) {
    case UtcRefusal::kNoLeapSeconds:
    case UtcRefusal::kBeforeLeapData:
      if (u.first_leap_mjd == 0) {
        utc() << ' ' << Describe(UtcRefusal::kNoLeapSeconds);
        return;
      }
      utc() << " before ";
      w.Date(u.first_leap_mjd) << ", where UTC with leap seconds begins";
      return;
    case UtcRefusal::kNoLeapSecond:
      if (u.offset_minutes != 0) return DescribeLocalLeap(w, u);
      w << "second 60 outside 00..59: no leap second ends ";
      w.Date(day);
      return;
    case UtcRefusal::kRemovedSecond:
      utc() << " does not exist: a leap second removed at the end of ";
      w.Date(day) << " skips 23:59:59";
      return;
    case UtcRefusal::kOutOfRange:
      utc() << " falls outside ";
      Range(w);
      return;
    case UtcRefusal::kInvalid:
      utc() << ' ' << Describe(UtcRefusal::kInvalid);
      return;
  }
}

void DescribeDateField(Writer& w, const EpochRefusal& r) {
  switch (r.what) {
    case EpochTextRefusal::kMonth:
      (w << "month ").Number(r.value, 2) << " outside 01..12";
      return;
    case EpochTextRefusal::kDay:
      (w << "day ").Number(r.value, 2) << " outside 01..";
      w.Number(r.limit) << " of ";
      w.Number(r.year, 4) << '-';
      w.Number(r.month, 2);
      return;
    case EpochTextRefusal::kDayOfYear:
      (w << "day of year ").Number(r.value, 3) << " outside 001..";
      w.Number(r.limit) << " of ";
      w.Number(r.year);
      return;
    case EpochTextRefusal::kHour:
      (w << "hour ").Number(r.value, 2) << " outside 00..23";
      return;
    case EpochTextRefusal::kMinute:
      (w << "minute ").Number(r.value, 2) << " outside 00..59";
      return;
    case EpochTextRefusal::kSecond:
      (w << "second ").Number(r.value, 2)
          << (r.utc ? " outside 00..60 (60 in an inserted leap second only)" : " outside 00..59");
      return;
    default:  // the other refusals: DescribeText
      return;
  }
}

// An MJD or a JD outside the days of the range.
void DescribeDayCount(Writer& w, const EpochRefusal& r) {
  constexpr std::int64_t kFirstJd = kMjdFirstDay + kJdOfMjdZero;   // + .5
  constexpr std::int64_t kEndJd = kMjdLastDay + 1 + kJdOfMjdZero;  // + .5
  if (r.what == EpochTextRefusal::kMjd) {
    w << "MJD " << r.text << " outside ";
    w.Number(kMjdFirstDay) << "..";
    w.Number(kMjdLastDay) << " (";
    w.Date(kMjdFirstDay) << " .. ";
    w.Date(kMjdLastDay) << ')';
    return;
  }
  w << "JD " << r.text << " outside [";
  w.Number(kFirstJd) << ".5, ";
  w.Number(kEndJd) << ".5), ";
  w.Date(kMjdFirstDay) << " to ";
  w.Date(kMjdLastDay);
}

void DescribeText(Writer& w, const EpochRefusal& r) {
  switch (r.what) {
    case EpochTextRefusal::kLayout:
      w << "not " << r.noun << ' ' << r.layout;
      return;
    case EpochTextRefusal::kZone:
      w << "zone '" << r.text << "' not Z, +HH:MM or +HHMM";
      return;
    case EpochTextRefusal::kZoneWithoutTime:
      w << "a zone needs a time of day";
      return;
    case EpochTextRefusal::kYear:
      (w << "year ").Number(r.value) << " outside ";
      w.Number(kFirstYear) << "..";
      w.Number(kLastYear);
      return;
    case EpochTextRefusal::kClock: {
      const ClockText clock = ClockOf(r.text);
      w << "time of day '";
      for (std::size_t i = 0; i < clock.size(); ++i) w << clock.at(i);
      w << "' not HH:MM[:SS[.fff]]";
      return;
    }
    case EpochTextRefusal::kMjd:
    case EpochTextRefusal::kJd:
      return DescribeDayCount(w, r);
    case EpochTextRefusal::kUtc:
      return DescribeUtc(w, r.utc_refused);
    case EpochTextRefusal::kSinex:
      w << Describe(r.sinex);
      return;
    case EpochTextRefusal::kSinexLeapSecond:
      w << "second of day 86400 is 23:59:60, which only UTC has";
      return;
    case EpochTextRefusal::kRange:
      w << "the epoch ";
      w.Iso(r.epoch, r.decimals) << " GPS lies outside ";
      return Range(w);
    default:  // the fields of a date and a time: DescribeDateField
      return DescribeDateField(w, r);
  }
}

}  // namespace

// ---- Decimal numbers ------------------------------------------------------------

std::optional<DecimalText> ScanDecimal(std::string_view s, bool allow_sign) noexcept {
  DecimalText d;
  std::size_t i = 0;
  if (allow_sign && i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  const std::size_t whole_start = i;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (i - whole_start == kMaxWholeDigits) return std::nullopt;
    d.whole = d.whole * 10 + (s[i] - '0');
  }
  std::size_t digits = i - whole_start;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fraction_start = ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    d.fraction = s.substr(fraction_start, i - fraction_start);
    digits += d.fraction.size();
  }
  if (digits == 0 || i != s.size()) return std::nullopt;
  return d;
}

std::optional<std::int64_t> ScanInteger(std::string_view s) noexcept {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size() || s.size() - i > kMaxIntegerDigits) return std::nullopt;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

std::int64_t ScaleFraction(std::string_view digits, std::int64_t scale) noexcept {
  // 0.d1 d2 ... dk x scale, from the last digit to the first: each step
  // takes v = (d_i x scale + v) / 10 exactly as a whole part, below `scale`,
  // and the digit of its remainder; the fraction of the last step is
  // (remainder + rest) / 10 with rest in [0, 1): at least one half, a tie
  // included, exactly when that remainder is 5 or more.
  std::int64_t whole = 0;
  std::int64_t remainder = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const std::int64_t t = (digits[i] - '0') * scale + whole;  // < 10 x scale
    whole = t / 10;
    remainder = t % 10;
  }
  return whole + (remainder >= 5 ? 1 : 0);
}

std::int64_t TruncatedNanos(std::string_view digits) noexcept {
  std::int64_t nanos = 0;
  std::int64_t scale = kNanosPerSecond;
  for (std::size_t i = 0; i < digits.size() && i < 9; ++i)
    nanos += (digits[i] - '0') * (scale /= 10);
  return nanos;
}

bool RoundsUp(std::string_view digits) noexcept { return digits.size() > 9 && digits[9] >= '5'; }

bool IsZero(const DecimalText& d) noexcept {
  if (d.whole != 0) return false;
  for (const char c : d.fraction)
    if (c != '0') return false;
  return true;
}

std::uint32_t ShownDecimals(std::int64_t implied) noexcept {
  if (implied < kMinShownDecimals) return kMinShownDecimals;
  if (implied > kMaxShownDecimals) return kMaxShownDecimals;
  return static_cast<std::uint32_t>(implied);
}

// ---- Messages ---------------------------------------------------------------------

UtcRefused RefuseUtc(UtcRefusal reason, const CivilTime& utc, std::uint32_t decimals,
                     std::int32_t offset_minutes, const LeapSecondList& leaps) noexcept {
  UtcRefused u{};
  u.reason = reason;
  u.utc = utc;
  u.decimals = decimals;
  u.first_leap_mjd = leaps.empty() ? 0 : leaps[0].mjd;
  if (reason == UtcRefusal::kNoLeapSecond && offset_minutes != 0) {
    u.offset_minutes = offset_minutes;
    LocalLeapSecond(u, leaps);
  }
  return u;
}

std::size_t Describe(const EpochRefusal& why, char* out, std::size_t size) noexcept {
  Writer w(out, size);
  DescribeText(w, why);
  return w.End();
}

std::size_t Describe(const UtcRefused& why, char* out, std::size_t size) noexcept {
  Writer w(out, size);
  DescribeUtc(w, why);
  return w.End();
}

MessageText Describe(const EpochRefusal& why) noexcept {
  MessageText m{};
  Describe(why, m.data(), m.size());
  return m;
}

MessageText Describe(const UtcRefused& why) noexcept {
  MessageText m{};
  Describe(why, m.data(), m.size());
  return m;
}

std::size_t WriteRangeText(char* out, std::size_t size) noexcept {
  Writer w(out, size);
  Range(w);
  return w.End();
}

// ---- Readers ------------------------------------------------------------------------

namespace {

// The reading of a date text into `r`, or false and the refusal in `why`.
bool ReadDateText(std::string_view text, bool day_of_year, bool utc, EpochReading& r,
                  EpochRefusal& why) {
  DateParts p;
  return SplitDateText(text, p, why) &&
         (day_of_year ? ReadDayOfYear(p, utc, r, why) : ReadDate(p, utc, r, why));
}

}  // namespace

std::optional<EpochReading> dateText2reading(std::string_view text, bool day_of_year, bool utc,
                                             EpochRefusal* why) noexcept {
  EpochReading r;
  EpochRefusal refusal;  // set on a refusal
  if (!ReadDateText(text, day_of_year, utc, r, refusal)) return Refuse<EpochReading>(refusal, why);
  return r;
}

std::optional<EpochReading> decimalYear2reading(std::string_view text, EpochRefusal* why) noexcept {
  const std::optional<DecimalText> d = ScanDecimal(text, false);
  if (!d) return Refuse<EpochReading>(Layout("a decimal year", kDecimalYearLayout), why);
  if (d->whole < kFirstYear - 1 || d->whole > kLastYear)
    return Refuse<EpochReading>(YearOutside(d->whole), why);
  const auto y = static_cast<std::int32_t>(d->whole);
  const std::int32_t first = civil2mjd(y, 1, 1);
  const std::int64_t year_nanos = std::int64_t{DaysInYear(y)} * kNanosPerDay;
  EpochReading r;
  r.count =
      (first - std::int64_t{kMjdGpsEpoch}) * kNanosPerDay + ScaleFraction(d->fraction, year_nanos);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 8;
  if (!YearInRange(y) && !IsValid(GpsTime{r.count}))
    return Refuse<EpochReading>(YearOutside(y), why);
  return r;
}

std::optional<EpochReading> mjdText2reading(std::string_view text, EpochRefusal* why) noexcept {
  const std::optional<DecimalText> d = ScanDecimal(text, true);
  if (!d) return Refuse<EpochReading>(Layout("a Modified Julian Date", kMjdLayout), why);
  const bool written_inside = !d->negative && d->whole >= kMjdFirstDay && d->whole <= kMjdLastDay;
  const bool may_round_in = !d->negative && d->whole == kMjdFirstDay - 1;
  const EpochRefusal outside = NumberOutside(EpochTextRefusal::kMjd, text);
  if (!written_inside && !may_round_in) return Refuse<EpochReading>(outside, why);
  EpochReading r;
  r.count = (d->whole - kMjdGpsEpoch) * kNanosPerDay + ScaleFraction(d->fraction, kNanosPerDay);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 5;
  if (!written_inside && !IsValid(GpsTime{r.count})) return Refuse<EpochReading>(outside, why);
  return r;
}

std::optional<EpochReading> jdText2reading(std::string_view text, EpochRefusal* why) noexcept {
  const std::optional<DecimalText> d = ScanDecimal(text, true);
  if (!d) return Refuse<EpochReading>(Layout("a Julian date", kJdLayout), why);
  // The range [first MJD, last MJD + 1) as JD, each + 0.5 (see kJdOfMjdZero).
  const std::int64_t first = kMjdFirstDay + kJdOfMjdZero;   // + .5
  const std::int64_t end = kMjdLastDay + 1 + kJdOfMjdZero;  // + .5
  const bool half_or_more = !d->fraction.empty() && d->fraction[0] >= '5';
  const bool below = d->negative || d->whole < first || (d->whole == first && !half_or_more);
  const bool above = !d->negative && (d->whole > end || (d->whole == end && half_or_more));
  const EpochRefusal outside = NumberOutside(EpochTextRefusal::kJd, text);
  if (above || d->negative || d->whole < first - 1) return Refuse<EpochReading>(outside, why);
  // MJD = (JD whole - kJdOfMjdZero - 1) + (fraction + 0.5) days.
  EpochReading r;
  r.count = (d->whole - kJdOfMjdZero - 1 - kMjdGpsEpoch) * kNanosPerDay + kNanosPerDay / 2 +
            ScaleFraction(d->fraction, kNanosPerDay);
  r.decimals = static_cast<std::int64_t>(d->fraction.size()) - 5;
  if (below && !IsValid(GpsTime{r.count})) return Refuse<EpochReading>(outside, why);
  return r;
}

std::optional<GpsTime> reading2gps(const EpochReading& r, bool utc, const LeapSecondList& leaps,
                                   std::uint32_t decimals, EpochRefusal* why) noexcept {
  std::int64_t count = r.count;
  if (utc || r.is_utc) {
    const CivilTime c = r.is_civil ? r.civil : gps2civil(GpsTime{r.count});
    const std::optional<GpsTime> t = UtcToGps(c, r.is_civil && r.round_up, r, leaps, decimals, why);
    if (!t) return std::nullopt;
    count = t->nanos;
  } else if (r.is_civil) {
    count = CountOf(r.civil) + (r.round_up ? 1 : 0);
  }
  if (IsValid(GpsTime{count})) return GpsTime{count};
  EpochRefusal e{};
  e.what = EpochTextRefusal::kRange;
  e.epoch = gps2civil(GpsTime{count});
  e.decimals = decimals;
  return Refuse<GpsTime>(e, why);
}

std::optional<GpsTime> dateText2gps(std::string_view text, bool utc, const LeapSecondList& leaps,
                                    EpochRefusal* why, bool day_of_year) noexcept {
  EpochReading r;
  EpochRefusal refusal;  // set on a refusal
  if (!ReadDateText(text, day_of_year, utc, r, refusal)) return Refuse<GpsTime>(refusal, why);
  return reading2gps(r, utc, leaps, ShownDecimals(r.decimals), why);
}

std::optional<EpochReading> sinexText2reading(std::string_view text, bool utc,
                                              EpochRefusal* why) noexcept {
  SinexRefusal refusal{};
  const std::optional<CivilTime> c = sinex2civil(text, &refusal);
  if (!c && refusal == SinexRefusal::kLayout)
    return Refuse<EpochReading>(Layout("a SINEX epoch", "YY:DDD:SSSSS or YYYY:DDD:SSSSS"), why);
  if (!c) {
    EpochRefusal r{};
    r.what = EpochTextRefusal::kSinex;
    r.sinex = refusal;
    return Refuse<EpochReading>(r, why);
  }
  if (!YearInRange(c->year)) return Refuse<EpochReading>(YearOutside(c->year), why);
  if (c->nanos >= 60 * kNanosPerSecond && !utc) {
    EpochRefusal r{};
    r.what = EpochTextRefusal::kSinexLeapSecond;
    return Refuse<EpochReading>(r, why);
  }
  EpochReading r;
  r.is_civil = true;
  r.civil = *c;
  return r;
}

std::optional<GpsTime> sinexText2gps(std::string_view text, bool utc, const LeapSecondList& leaps,
                                     EpochRefusal* why) noexcept {
  const std::optional<EpochReading> r = sinexText2reading(text, utc, why);
  if (!r) return std::nullopt;
  return reading2gps(*r, utc, leaps, ShownDecimals(r->decimals), why);
}

// ---- Writing ------------------------------------------------------------------------

std::array<char, 32> civil2iso(const CivilTime& c, std::uint32_t decimals) noexcept {
  std::array<char, 32> s{};
  char* p = s.data();
  detail::WriteDigits(p, static_cast<std::uint32_t>(c.year), 4);
  p[4] = '-';
  detail::WriteDigits(p + 5, c.month, 2);
  p[7] = '-';
  detail::WriteDigits(p + 8, c.day, 2);
  p[10] = 'T';
  detail::WriteDigits(p + 11, c.hour, 2);
  p[13] = ':';
  detail::WriteDigits(p + 14, c.minute, 2);
  p[16] = ':';
  detail::WriteDigits(p + 17, static_cast<std::uint32_t>(c.nanos / kNanosPerSecond), 2);
  if (decimals == 0) return s;
  p[19] = '.';
  char nanos[9];
  detail::WriteDigits(nanos, static_cast<std::uint32_t>(c.nanos % kNanosPerSecond), 9);
  for (std::uint32_t k = 0; k < decimals && k < 9; ++k) p[20 + k] = nanos[k];
  return s;
}

CivilTime LocalToUtc(const CivilTime& local, std::int32_t offset_minutes) noexcept {
  const std::int32_t minutes =
      static_cast<std::int32_t>(local.hour * 60 + local.minute) - offset_minutes;
  const auto days = static_cast<std::int32_t>(detail::FloorDiv(minutes, kMinutesPerDay));
  const auto of_day = static_cast<std::uint32_t>(minutes - days * kMinutesPerDay);  // [0, 1439]
  const CivilDate d = mjd2civil(civil2mjd(local.year, local.month, local.day) + days);
  return {d.year, d.month, d.day, of_day / 60, of_day % 60, local.nanos};
}

}  // namespace tolmerand
