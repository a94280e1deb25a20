#include "Tolmerand/input/DurationText.h"

#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

#include "Tolmerand/Process.h"

namespace tolmerand {

namespace {

// A unit: nanoseconds or calendar months per unit (the other 0).
struct Unit {
  std::string_view name;
  std::int64_t nanos;
  std::int32_t months;
};

constexpr std::array<Unit, 11> kUnits{{
    {"ns", 1, 0},
    {"us", 1000, 0},
    {"ms", 1000000, 0},
    {"s", kNanosPerSecond, 0},
    {"m", kNanosPerMinute, 0},
    {"min", kNanosPerMinute, 0},
    {"h", 60 * kNanosPerMinute, 0},
    {"d", kNanosPerDay, 0},
    {"w", kNanosPerWeek, 0},
    {"mo", 0, 1},
    {"y", 0, 12},
}};

constexpr std::string_view kUnitList = "ns us ms s m min h d w mo y";

constexpr bool UnitListMatchesTable() {
  std::size_t at = 0;
  for (const Unit& u : kUnits) {
    if (kUnitList.substr(at, u.name.size()) != u.name) return false;
    at += u.name.size() + 1;
  }
  return at == kUnitList.size() + 1;
}
static_assert(UnitListMatchesTable());

constexpr std::int64_t kMaxNanos = std::numeric_limits<std::int64_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A part's number: `whole` and a fraction `fraction` / 10^`scale`, its
// trailing zeros dropped.
struct Number {
  std::uint64_t whole;
  std::uint64_t fraction;
  int scale;             // [0, 18]
  bool whole_too_large;  // 1e19 or more
  bool too_fine;         // a digit other than 0 past the 18th decimal: never a
                         // whole number of nanoseconds or months (a unit holds
                         // at most 2^16 and 5^11 of the factors of 10^19)
};

// Reads digits [. digits] at `i`; false when there is no digit at all.
bool ReadNumber(std::string_view s, std::size_t& i, Number& n) {
  n = {0, 0, 0, false, false};
  bool any = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    any = true;
    if (n.whole >= 1000000000000000000)
      n.whole_too_large = true;
    else
      n.whole = n.whole * 10 + static_cast<std::uint64_t>(s[i] - '0');
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::size_t zeros = 0;  // zeros read after the last other digit
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      any = true;
      if (s[i] == '0') {
        ++zeros;
        continue;
      }
      if (static_cast<std::size_t>(n.scale) + zeros + 1 > 18) {
        n.too_fine = true;
      } else {
        n.scale += static_cast<int>(zeros) + 1;
        for (; zeros > 0; --zeros) n.fraction *= 10;
        n.fraction = n.fraction * 10 + static_cast<std::uint64_t>(s[i] - '0');
      }
      zeros = 0;
    }
  }
  return any;
}

std::uint64_t Pow10(int k) {
  std::uint64_t p = 1;
  for (; k > 0; --k) p *= 10;
  return p;
}

// `n` times `per`, when whole: the whole part times `per` plus
// fraction * per / 10^scale, which must be an integer. Sets `whole_result`
// false when it is not; nullopt past `limit`.
std::optional<std::uint64_t> Times(const Number& n, std::uint64_t per, std::uint64_t limit,
                                   bool& whole_result) {
  whole_result = !n.too_fine;
  if (n.too_fine || n.whole_too_large) return std::nullopt;
  if (n.whole > limit / per) return std::nullopt;
  std::uint64_t total = n.whole * per;
  if (n.fraction != 0) {
    // fraction * per / 10^scale = (fraction / d) * (per / g), with g the
    // common divisor of per and 10^scale and d = 10^scale / g: exact and
    // below per, so it never overflows.
    const std::uint64_t den = Pow10(n.scale);
    const std::uint64_t g = std::gcd(per, den);
    const std::uint64_t d = den / g;
    if (n.fraction % d != 0) {
      whole_result = false;
      return std::nullopt;
    }
    const std::uint64_t part = n.fraction / d * (per / g);
    if (part > limit - total) return std::nullopt;
    total += part;
  }
  return total;
}

const Unit* FindUnit(std::string_view name) {
  for (const Unit& u : kUnits)
    if (u.name == name) return &u;
  return nullptr;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// The sums of the parts read so far: fixed units and months apart.
struct Sums {
  std::uint64_t nanos = 0;
  std::uint64_t months = 0;
};

// The part NUMBER UNIT of `text` at `i` (moved past it) added to `sums`, or
// false and the reason.
bool ReadPart(std::string_view text, std::size_t& i, Sums& sums, std::string& error) {
  const std::size_t part_begin = i;
  Number n;
  if (!ReadNumber(text, i, n)) {
    if (IsLetter(text[i])) return Fail(error, "missing number before " + Quote(text.substr(i, 1)));
    return Fail(error, "unexpected " + Quote(text.substr(i, 1)) +
                           " (a duration is NUMBER UNIT..., e.g. 1h30m)");
  }
  const std::size_t unit_begin = i;
  while (i < text.size() && IsLetter(text[i])) ++i;
  const std::string_view unit_name = text.substr(unit_begin, i - unit_begin);
  const std::string part(text.substr(part_begin, i - part_begin));
  if (unit_name.empty())
    return Fail(error, "missing unit after " + part + " (units: " + std::string(kUnitList) + ")");
  const Unit* unit = FindUnit(unit_name);
  if (!unit)
    return Fail(error, "unknown unit " + Quote(unit_name) + " in " + part +
                           " (units: " + std::string(kUnitList) + ")");
  const bool calendar = unit->months != 0;
  const auto max_months = static_cast<std::uint64_t>(kMaxDurationMonths);
  bool whole = true;
  const std::optional<std::uint64_t> value =
      calendar ? Times(n, static_cast<std::uint64_t>(unit->months), max_months - sums.months, whole)
               : Times(n, static_cast<std::uint64_t>(unit->nanos),
                       static_cast<std::uint64_t>(kMaxNanos) - sums.nanos, whole);
  if (!whole)
    return Fail(error, part + " is not a whole number of " + (calendar ? "months" : "nanoseconds"));
  if (!value)
    return Fail(error, "duration too long at " + part +
                           " (at most 292 years of fixed units and 300 years of months)");
  (calendar ? sums.months : sums.nanos) += *value;
  return true;
}

}  // namespace

std::string_view DurationUnits() { return kUnitList; }

std::uint32_t DurationDecimals(const Duration& d) {
  std::int64_t rest = d.nanos % kNanosPerSecond;  // (-1e9, 1e9)
  if (rest == 0) return 0;
  std::uint32_t decimals = 9;
  for (; rest % 10 == 0; rest /= 10) --decimals;
  return decimals;
}

std::optional<Duration> ParseDuration(std::string_view text, std::string& error) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  if (i == text.size()) {
    error = "no duration: write a number and a unit, e.g. 90s, -1d, 1h30m";
    return std::nullopt;
  }
  Sums sums;
  while (i < text.size())
    if (!ReadPart(text, i, sums, error)) return std::nullopt;
  const auto signed_nanos = static_cast<std::int64_t>(sums.nanos);    // [0, kMaxNanos]
  const auto signed_months = static_cast<std::int32_t>(sums.months);  // [0, kMaxDurationMonths]
  return negative ? Duration{-signed_months, -signed_nanos} : Duration{signed_months, signed_nanos};
}

}  // namespace tolmerand
