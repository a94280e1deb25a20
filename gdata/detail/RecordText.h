// The writer of the epoch record's field texts: a cursor into a caller's
// buffer that writes digits, calendar times, seconds and day fractions with
// no allocation. Internal to the library (gdata/EpochRecord.cpp); not installed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "gdata/FilePeriod.h"
#include "gdata/TimeScale.h"
#include "gdata/detail/DigitPairs.h"
#include "gdata/detail/EpochArithmetic.h"

namespace tolmerand::detail {

inline constexpr std::array<std::uint64_t, 19> kPowersOf10 = [] {
  std::array<std::uint64_t, 19> p{};
  std::uint64_t v = 1;
  for (std::uint64_t& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// Writes field texts through a cursor. Every field is digits, letters, '-',
// ':', 'T' and '.': nothing in it needs quoting in CSV or escaping in JSON.
class Out {
 public:
  explicit Out(char* p) : p_(p) {}
  char* end() const { return p_; }
  Out& Chars(std::string_view s) {
    std::memcpy(p_, s.data(), s.size());
    p_ += s.size();
    return *this;
  }
  // A NUL-terminated text in a small array, copied whole and counted from the end.
  template <std::size_t N>
  Out& Text(const std::array<char, N>& a) {
    std::memcpy(p_, a.data(), N);
    std::size_t n = N;
    while (n > 0 && a[n - 1] == '\0') --n;
    p_ += n;
    return *this;
  }
  Out& Char(char c) {
    *p_++ = c;
    return *this;
  }
  // Two digits of `v`, [0, 99].
  Out& Two(std::uint32_t v) {
    std::memcpy(p_, &kDigitPairs[2 * v], 2);
    p_ += 2;
    return *this;
  }
  // Exactly W digits of `v`, leading zeros. Contract: v < 10^W.
  template <int W>
  Out& Fixed(std::uint32_t v) {
    for (int i = W - 2; i >= 0; i -= 2) {
      std::memcpy(p_ + i, &kDigitPairs[2 * (v % 100)], 2);
      v /= 100;
    }
    if constexpr (W % 2 == 1) p_[0] = static_cast<char>('0' + v);
    p_ += W;
    return *this;
  }
  // `v` in decimal.
  Out& Int(std::int64_t v) {
    if (v >= 0) return Uint(static_cast<std::uint64_t>(v));
    *p_++ = '-';
    return Uint(0 - static_cast<std::uint64_t>(v));
  }
  // `v` in decimal, at least `width` digits with leading zeros.
  Out& Int(std::int64_t v, int width) {
    std::uint64_t u = static_cast<std::uint64_t>(v);
    if (v < 0) {
      *p_++ = '-';
      u = 0 - u;
    }
    for (std::uint64_t t = 10; width > 1 && u < t; t *= 10, --width) *p_++ = '0';
    return Uint(u);
  }
  // `u` in decimal, no leading zeros.
  Out& Uint(std::uint64_t u) {
    if (u <= 0xffffffff) return U32(static_cast<std::uint32_t>(u));
    Uint(u / 100000000);
    return Fixed<8>(static_cast<std::uint32_t>(u % 100000000));
  }
  Out& U32(std::uint32_t v) {
    const int n = v < 100          ? (v < 10 ? 1 : 2)
                  : v < 10000      ? (v < 1000 ? 3 : 4)
                  : v < 1000000    ? (v < 100000 ? 5 : 6)
                  : v < 1000000000 ? (v < 10000000    ? 7
                                      : v < 100000000 ? 8
                                                      : 9)
                                   : 10;  // digits of v
    char* q = p_ + n;
    p_ = q;
    while (v >= 100) {
      q -= 2;
      std::memcpy(q, &kDigitPairs[2 * (v % 100)], 2);
      v /= 100;
    }
    if (v >= 10)
      std::memcpy(q - 2, &kDigitPairs[2 * v], 2);
    else
      q[-1] = static_cast<char>('0' + v);
    return *this;
  }
  // Exactly `width` digits of `v`, leading zeros, width in [0, 18].
  // Contract: v < 10^width.
  Out& Digits(std::uint64_t v, std::uint32_t width) {
    char* q = p_ + width;
    p_ = q;
    for (; width >= 2; width -= 2) {
      q -= 2;
      std::memcpy(q, &kDigitPairs[2 * static_cast<std::size_t>(v % 100)], 2);  // [0, 198]
      v /= 100;
    }
    if (width == 1) q[-1] = static_cast<char>('0' + v);
    return *this;
  }
  // A point and the first `decimals` digits of `nanos` in [0, 1e9); nothing
  // for 0 decimals.
  Out& Fraction(std::uint32_t nanos, std::uint32_t decimals) {
    switch (decimals) {  // constant divisors for every count
      case 0:
        return *this;
      case 1:
        return Char('.').Fixed<1>(nanos / 100000000);
      case 2:
        return Char('.').Fixed<2>(nanos / 10000000);
      case 3:
        return Char('.').Fixed<3>(nanos / 1000000);
      case 4:
        return Char('.').Fixed<4>(nanos / 100000);
      case 5:
        return Char('.').Fixed<5>(nanos / 10000);
      case 6:
        return Char('.').Fixed<6>(nanos / 1000);
      case 7:
        return Char('.').Fixed<7>(nanos / 100);
      case 8:
        return Char('.').Fixed<8>(nanos / 10);
      default:
        return Char('.').Fixed<9>(nanos);
    }
  }
  // Nanoseconds as seconds with `decimals` decimals, cut toward the past; a
  // minus sign before a negative count (a Unix time before 1970 from a list
  // of leap seconds built so).
  Out& Seconds(std::int64_t nanos, std::uint32_t decimals) {
    if (nanos < 0) {
      const auto unit = static_cast<std::int64_t>(kPowersOf10[9 - decimals]);
      const std::uint64_t units =
          std::uint64_t{0} - static_cast<std::uint64_t>(FloorDiv(nanos, unit));
      Char('-').Uint(units / kPowersOf10[decimals]);
      if (decimals > 0) Char('.').Digits(units % kPowersOf10[decimals], decimals);
      return *this;
    }
    const auto u = static_cast<std::uint64_t>(nanos);
    Uint(u / kNanosPerSecond);
    return Fraction(static_cast<std::uint32_t>(u % kNanosPerSecond), decimals);
  }
  // The start of period `p` holding the epoch whose own minute is `minute`
  // (YYYYDDDHHMM). Fast path of civil2rinexPeriodStart (gdata/FilePeriod.h);
  // FilePeriodKeys.* in tests/EpochRecord_test.cpp proves the two equal.
  Out& PeriodStart(const std::array<char, 12>& minute, FilePeriod p) {
    std::memcpy(p_, minute.data(), 9);  // YYYYDDDHH
    if (p == FilePeriod::kDay) {
      std::memcpy(p_ + 7, "0000", 4);
    } else if (p == FilePeriod::kHour) {
      std::memcpy(p_ + 9, "00", 2);
    } else {
      const auto m = static_cast<std::uint32_t>((minute[9] - '0') * 10 + (minute[10] - '0'));
      std::memcpy(p_ + 9, &kDigitPairs[2 * (m / 15 * 15)], 2);
    }
    p_ += 11;
    return *this;
  }
  // The RINEX 2 day, session and year DDDf.YY of the daily or hourly file,
  // from the epoch's "DDDh" and YYYYDDDHHMM. Fast path of civil2rinex2Period;
  // the same test proves them equal.
  Out& Rinex2Period(const std::array<char, 5>& day, const std::array<char, 12>& minute,
                    FilePeriod p) {
    std::memcpy(p_, day.data(), 3);
    p_[3] = p == FilePeriod::kDay ? '0' : day[3];
    p_[4] = '.';
    std::memcpy(p_ + 5, minute.data() + 2, 2);
    p_ += 7;
    return *this;
  }
  // A signed duration of `magnitude` nanoseconds as seconds with `decimals`
  // decimals, rounded to the nearest, a half away from zero (so that the
  // time from A to B is minus the time from B to A); no sign on a zero.
  Out& SignedNanos(bool negative, std::uint64_t magnitude, std::uint32_t decimals) {
    const std::uint64_t unit = kPowersOf10[9 - decimals];
    const std::uint64_t units = magnitude / unit + (magnitude % unit >= unit - unit / 2 ? 1 : 0);
    if (negative && units != 0) Char('-');
    Uint(units / kPowersOf10[decimals]);
    if (decimals > 0) Char('.').Digits(units % kPowersOf10[decimals], decimals);
    return *this;
  }
  // Positive nanoseconds as seconds with the decimals they need, up to 9:
  // "86400", "0.2", "0.333333333".
  Out& Span(std::int64_t nanos) {
    const auto u = static_cast<std::uint64_t>(nanos);
    Uint(u / kNanosPerSecond);
    auto fraction = static_cast<std::uint32_t>(u % kNanosPerSecond);
    if (fraction == 0) return *this;
    std::uint32_t decimals = 9;
    for (; fraction % 10 == 0; fraction /= 10) --decimals;
    return Char('.').Digits(fraction, decimals);
  }
  // ISO 8601 calendar time with `decimals` decimals of the second.
  Out& Iso(const CivilTime& c, std::uint32_t decimals) {
    const auto nanos = static_cast<std::uint64_t>(c.nanos);  // [0, 61e9)
    if (c.year < 1000 || c.year > 9999)
      Int(c.year, 4);
    else
      Fixed<4>(static_cast<std::uint32_t>(c.year));
    Char('-').Two(c.month).Char('-').Two(c.day).Char('T').Two(c.hour).Char(':').Two(c.minute);
    Char(':').Two(static_cast<std::uint32_t>(nanos / kNanosPerSecond));
    return Fraction(static_cast<std::uint32_t>(nanos % kNanosPerSecond), decimals);
  }
  // `whole` and a fraction of `decimals` digits (`units` of 10^-decimals),
  // no further than one unit below `end` (whole, units), the range's end.
  Out& Bounded(std::int64_t whole, std::uint64_t units, std::uint32_t decimals,
               std::int64_t end_whole, std::uint64_t end_units) {
    if (units == kPowersOf10[decimals]) {  // rounded up to the next whole
      ++whole;
      units = 0;
    }
    if (whole > end_whole || (whole == end_whole && units >= end_units)) {
      whole = end_units == 0 ? end_whole - 1 : end_whole;
      units = (end_units == 0 ? kPowersOf10[decimals] : end_units) - 1;
    }
    return Int(whole).Char('.').Digits(units, decimals);
  }
  // Whole days and the fraction `nanos_of_day` / (day_seconds x 1e9) with
  // `decimals` decimals, [9, 14], rounded (half up); the end of the range as
  // `Bounded`. A day lasts 86400 s, on UTC 86401 s or 86399 s where it ends
  // with a leap second.
  Out& DayFraction(std::int64_t day, std::int64_t nanos_of_day, std::uint32_t decimals,
                   std::int64_t end_day, bool end_at_noon, std::uint64_t day_seconds = 86400) {
    // nanos x 10^decimals / (day_seconds x 1e9) = nanos x 10^(decimals - 9) /
    // day_seconds, nanos x 10^(decimals - 9) < 86401e14 < 2^64.
    const std::uint64_t x = static_cast<std::uint64_t>(nanos_of_day) * kPowersOf10[decimals - 9];
    const std::uint64_t units = day_seconds == 86400
                                    ? x / 86400 + (x % 86400 >= 43200 ? 1 : 0)
                                    : x / day_seconds + (2 * (x % day_seconds) >= day_seconds ? 1 : 0);
    return Bounded(day, units, decimals, end_day, end_at_noon ? kPowersOf10[decimals] / 2 : 0);
  }

 private:
  char* p_;
};

inline constexpr std::int64_t kLastYearOfRange = mjd2civil(kMjdLastDay).year;

// The decimal year: `year` and the fraction `num` / (kDays x 86400e9) of
// it, `num` the nanoseconds into the year, with `decimals` decimals, [10, 17],
// rounded (half up), never past the end of the range.
template <std::int64_t kDays>
void DecimalYear(Out& o, std::int64_t year, std::int64_t num, std::uint32_t decimals) {
  // num x 10^decimals / (kDays x 864 x 10^11) = num x 10^(decimals - 11) / m,
  // in two exact steps of 64 bits (num < 3.2e16, the remainder below m).
  constexpr std::uint64_t m = kDays * 864;
  const auto n = static_cast<std::uint64_t>(num);
  std::uint64_t units = 0;
  if (decimals == 10) {
    units = n / (10 * m) + (n % (10 * m) >= 5 * m ? 1 : 0);
  } else {
    const std::uint64_t scale = kPowersOf10[decimals - 11];
    const std::uint64_t t = n % m * scale;  // < 3.2e11
    units = n / m * scale + t / m + (2 * (t % m) >= m ? 1 : 0);
  }
  o.Bounded(year, units, decimals, kLastYearOfRange + 1, 0);
}

}  // namespace tolmerand::detail
