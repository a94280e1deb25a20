#include "gdata/EpochText.h"

#include <cstddef>

#include "gdata/detail/DigitPairs.h"
#include "gdata/detail/EpochArithmetic.h"
#include "gdata/detail/YearDay.h"

namespace tolmerand {

namespace {

constexpr std::array<const char*, 2> kDecimalRefusals = {
    "not [+-]digits[.digits]",
    "out of range",
};
static_assert(static_cast<std::size_t>(DecimalRefusal::kRange) + 1 == kDecimalRefusals.size());

constexpr std::array<const char*, 5> kSinexRefusals = {
    "not YY:DDD:SSSSS or YYYY:DDD:SSSSS", "00:000:00000 stands for no epoch", "year 0000",
    "day of year not within the year",    "second of day above 86400",
};
static_assert(static_cast<std::size_t>(SinexRefusal::kSecond) + 1 == kSinexRefusals.size());

// Magnitudes of decimal seconds are held below this many nanoseconds (9e9 s).
constexpr std::uint64_t kMaxDecimalNanos = 9000000000000000000u;
constexpr int kMaxWholeDigits = 10;  // 9e9 s has 10 digits
static_assert(kMaxDecimalNanos < static_cast<std::uint64_t>(INT64_MAX));

constexpr std::array<std::uint32_t, 10> kPow10 = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};
static_assert(kPow10[9] == kNanosPerSecond);

template <class Reason, class T>
std::optional<T> Refuse(Reason reason, Reason* why) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits of `s` from `i`; `i` moves past it.
std::string_view Digits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return s.substr(start, i - start);
}

// The value of a run of at most 10 digits (fits 64 bits).
std::uint64_t Value(std::string_view digits) {
  std::uint64_t v = 0;
  for (const char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
  return v;
}

// Writes `v` in decimal at `out`, no leading zeros; returns the characters written.
std::size_t WriteUnsigned(char* out, std::uint64_t v) {
  char rev[20];
  std::size_t n = 0;
  do {
    rev[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
  return n;
}

// Whether the digits of `fraction` beyond the ninth round the magnitude of
// the nanoseconds up: more than a half always, exactly a half (5 and zeros)
// toward the later instant, i.e. up for a positive value, down for a
// negative one (-0.0000000005 s is 0 ns, as -1 ns + 0.5 ns rounds up).
bool RestRoundsUp(std::string_view fraction, bool negative) {
  if (fraction.size() <= 9 || fraction[9] < '5') return false;
  if (fraction[9] > '5') return true;
  for (std::size_t k = 10; k < fraction.size(); ++k)
    if (fraction[k] != '0') return true;
  return !negative;
}

// The two layouts of a SINEX epoch: their length and year digits.
struct SinexLayout {
  std::size_t size;
  std::size_t year_digits;  // also the offset of the first colon
};
constexpr std::array<SinexLayout, 2> kSinexLayouts = {{{12, 2}, {14, 4}}};

}  // namespace

const char* Describe(DecimalRefusal why) noexcept {
  return kDecimalRefusals[static_cast<std::size_t>(why)];
}

const char* Describe(SinexRefusal why) noexcept {
  return kSinexRefusals[static_cast<std::size_t>(why)];
}

std::optional<std::int64_t> decimal2nanos(std::string_view text, DecimalRefusal* why) noexcept {
  using R = DecimalRefusal;
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::string_view whole = Digits(text, i);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') fraction = Digits(text, ++i);
  if (i != text.size() || (whole.empty() && fraction.empty()))
    return Refuse<R, std::int64_t>(R::kSyntax, why);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  if (whole.size() > kMaxWholeDigits) return Refuse<R, std::int64_t>(R::kRange, why);
  std::uint64_t nanos = Value(whole) * kPow10[9];
  for (std::size_t k = 0; k < 9 && k < fraction.size(); ++k)
    nanos += static_cast<std::uint64_t>(fraction[k] - '0') * kPow10[8 - k];
  if (RestRoundsUp(fraction, negative)) ++nanos;
  if (nanos >= kMaxDecimalNanos) return Refuse<R, std::int64_t>(R::kRange, why);
  const auto magnitude = static_cast<std::int64_t>(nanos);
  return negative ? -magnitude : magnitude;
}

std::optional<GpsTime> gpsSeconds2gps(std::string_view text, DecimalRefusal* why) noexcept {
  const std::optional<std::int64_t> nanos = decimal2nanos(text, why);
  if (!nanos) return std::nullopt;
  if (!IsValid(GpsTime{*nanos}))
    return Refuse<DecimalRefusal, GpsTime>(DecimalRefusal::kRange, why);
  return GpsTime{*nanos};
}

std::array<char, 24> gps2gpsSeconds(GpsTime t, int decimals) noexcept {
  std::array<char, 24> s{};
  const auto places = static_cast<std::size_t>(decimals);  // [0, 9]
  const std::int64_t unit = kPow10[9 - places];            // nanoseconds per last place
  // Last places since the GPS epoch, toward the past, and their magnitude.
  const std::int64_t since = detail::FloorDiv(t.nanos, unit);
  const std::uint64_t count =
      since < 0 ? static_cast<std::uint64_t>(-since) : static_cast<std::uint64_t>(since);
  std::size_t n = 0;
  if (since < 0) s[n++] = '-';
  n += WriteUnsigned(s.data() + n, count / kPow10[places]);
  if (places > 0) {
    s[n++] = '.';
    detail::WriteDigits(s.data() + n, static_cast<std::uint32_t>(count % kPow10[places]), decimals);
  }
  return s;
}

std::optional<CivilTime> sinex2civil(std::string_view text, SinexRefusal* why) noexcept {
  using R = SinexRefusal;
  const SinexLayout* layout = nullptr;
  for (const SinexLayout& l : kSinexLayouts)
    if (text.size() == l.size) layout = &l;
  if (layout == nullptr) return Refuse<R, CivilTime>(R::kLayout, why);
  const std::size_t y = layout->year_digits;  // offset of the first colon
  for (std::size_t k = 0; k < text.size(); ++k) {
    const bool colon = k == y || k == y + 4;
    if (colon ? text[k] != ':' : !IsDigit(text[k])) return Refuse<R, CivilTime>(R::kLayout, why);
  }
  const auto year_field = static_cast<std::int32_t>(Value(text.substr(0, y)));
  const auto doy = static_cast<std::int32_t>(Value(text.substr(y + 1, 3)));
  const std::uint64_t second = Value(text.substr(y + 5, 5));
  if (year_field == 0 && doy == 0 && second == 0) return Refuse<R, CivilTime>(R::kNoEpoch, why);
  std::int32_t year = year_field;
  if (y == 2) year += year_field <= 50 ? 2000 : 1900;
  if (year == 0) return Refuse<R, CivilTime>(R::kYear, why);
  const std::optional<std::int32_t> day = detail::YearDay2Mjd(year, doy);
  if (!day) return Refuse<R, CivilTime>(R::kDay, why);
  if (second > 86400) return Refuse<R, CivilTime>(R::kSecond, why);
  const CivilDate d = mjd2civil(*day);
  if (second == 86400) return CivilTime{d.year, d.month, d.day, 23, 59, 60 * kNanosPerSecond};
  const auto s = static_cast<std::uint32_t>(second);  // [0, 86399]
  return CivilTime{d.year,   d.month,     d.day,
                   s / 3600, s / 60 % 60, static_cast<std::int64_t>(s % 60) * kNanosPerSecond};
}

std::array<char, 15> civil2sinex(const CivilTime& c) noexcept {
  std::array<char, 15> s{};
  const bool two_digits = c.year >= 1951 && c.year <= 2050;
  const int y = two_digits ? 2 : 4;
  detail::WriteDigits(s.data(), static_cast<std::uint32_t>(two_digits ? c.year % 100 : c.year), y);
  const auto at = static_cast<std::size_t>(y);
  s[at] = ':';
  detail::WriteDigits(s.data() + at + 1, DayOfYear({c.year, c.month, c.day}), 3);
  s[at + 4] = ':';
  detail::WriteDigits(s.data() + at + 5,
                      static_cast<std::uint32_t>(NanosOfDay(c) / kNanosPerSecond), 5);
  return s;
}

}  // namespace tolmerand
