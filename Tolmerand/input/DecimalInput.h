// Decimal numbers of the epoch input, read exactly from their text.
//
// A value such as "58284.123456789012" keeps its digits: its fraction is
// scaled to whole units (nanoseconds of a day, of a year, of a second) in
// integer arithmetic, and rounded once, to the nearest unit. A tie, a rest of
// exactly one half, rounds away from zero (up, for every value of the range).
//
//   const std::optional<DecimalText> d = ScanDecimal("58284.75", false);
//   d->whole;                                 // 58284
//   ScaleFraction(d->fraction, 86400);        // 64800: three quarters of a day, in seconds
//   ScaleFraction("0000000005", 1000000000);  // 1: half a nanosecond rounds up
//   ScaleFraction("99999999995", 1000000000); // 1000000000: up to the whole second
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolmerand {

// A decimal number as written: [sign] digits [. digits] or [sign] . digits.
struct DecimalText {
  bool negative = false;      // a minus sign was written (also before a zero)
  std::int64_t whole = 0;     // the digits before the point, [0, 10^15)
  std::string_view fraction;  // the digits after the point, possibly none
};

// Reads `text` whole; nullopt when it is no such number or has more than 15
// digits before the point. A sign is allowed when `allow_sign`.
std::optional<DecimalText> ScanDecimal(std::string_view text, bool allow_sign);

// An integer [sign] digits, at most 9 digits; nullopt otherwise.
std::optional<std::int64_t> ScanInteger(std::string_view text);

// 0.`digits` x `scale`, rounded to the nearest integer, a tie up: [0, scale].
// Exact for any number of digits. Contract: `digits` are '0'..'9' and
// 0 < scale <= 10^17.
std::int64_t ScaleFraction(std::string_view digits, std::int64_t scale);

// The first nine digits of a fraction of a second as nanoseconds, the rest
// dropped: [0, 10^9). `RoundsUp`: whether the digits beyond the ninth round
// those nanoseconds up by one (the tenth digit is 5 or more).
std::int64_t TruncatedNanos(std::string_view digits);
bool RoundsUp(std::string_view digits);

// True when the number is zero (every digit 0): "-0" and "-0.000" are zero.
bool IsZero(const DecimalText& d);

}  // namespace tolmerand
