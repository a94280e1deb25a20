// Digits of printed seconds: the carry of a value that a stream rounds up to
// the end of its minute, day or week, the clock text of a second of day, and
// exact fixed-notation digits written without printf. Internal to the
// library; not installed.
//
//   using namespace tolmerand::detail;
//   RoundsToLimit(59.96L, 1, 60.0L);       // true: a stream writes "60.0"
//   char t[kFixedDigitsMax];
//   FixedDigits(2018.4534247L, 3, t);      // 8: "2018.453"
#pragma once

#include <cstdint>
#include <iosfwd>

namespace tolmerand::detail {

// The most decimals any print setting holds (the classes' NDecSecond is a
// 16-bit count); larger counts given to the functions below are taken as this.
inline constexpr int kMaxDecimals = 65535;

// True when `value`, below `limit`, is written by an output stream in fixed
// notation with `ndec` decimals as `limit` or more (59.96 with one decimal
// reads "60.0"). Decided from the very digits the stream would print; a
// negative `ndec` is the stream's default of 6. Counts beyond the longest
// exact decimal expansion of a long double (16445 digits) decide as that one:
// they print the value itself. Returns false for NaN, for values at or above
// `limit`, and below zero.
bool RoundsToLimit(long double value, int ndec, long double limit);

// RoundsToLimit for the next floating-point number written to `stream`: only
// in plain fixed notation do the printed digits round up to `limit` (a
// caller's scientific flag together with fixed gives hexadecimal digits).
bool RoundsToLimit(const std::ios_base& stream, long double value, int ndec, long double limit);

// Longest text of FixedDigits: five digits, the point and kFixedMaxPrecision decimals.
inline constexpr int kFixedMaxPrecision = 19;
inline constexpr int kFixedDigitsMax = 5 + 1 + kFixedMaxPrecision;

// Writes `value` in fixed notation with `precision` decimals into `text`, the
// very digits of printf("%.*Lf") in the round-to-nearest mode: the exact
// binary value rounded half to even. No terminating NUL. Returns the number of
// characters written (at most kFixedDigitsMax), or 0 and writes nothing
// unless 0 <= value < 2^15 (not -0), 0 <= precision <= kFixedMaxPrecision and
// long double is the x87 extended format.
int FixedDigits(long double value, int precision, char* text);

// `output << value`, the same bytes and the same stream state afterwards, without
// the C library's printf where FixedDigits gives the digits: fixed notation
// without showpos or showpoint, right (or no) adjustment, the classic locale,
// the round-to-nearest mode and a width of at most 64. Any other case is
// left to the stream's own insertion.
void InsertFixed(std::ostream& output, long double value);

// The carry of a clock reading hh:mm, written once for every printed or
// converted time: a minute of 60 becomes 0 of the next hour, then an hour of
// 24 becomes 0 of the next day, which is returned as true. Other values are
// left as they are.
template <class T>
constexpr bool CarryClock(T& hour, T& minute) {
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  if (hour != 24) return false;
  hour = 0;
  return true;
}

// A second of day split for printing as hh:mm:ss with `ndec` decimals on a
// stream: a second that the stream would round up to 60 is shown as 0 and
// carried into the minute and hour; an hour of 24 becomes 0 of the next day.
// Expects a second of day in [0, 86400) (or NaN).
struct ClockText {
  std::uint32_t hour;    // [0, 23] for a second of day in [0, 86400)
  std::uint32_t minute;  // [0, 59]
  long double second;    // [0, 60)
  bool next_day;         // the time shown belongs to the following day
};
ClockText ClockForPrint(const std::ios_base& stream, long double secday, int ndec);

// Writes "hh:mm:ss.s…" filled with zeros, the second in width ndec + 3 with
// ndec decimals; leaves the fill at '0' and the precision at ndec. An `ndec`
// above kMaxDecimals writes kMaxDecimals decimals.
void WriteClock(std::ostream& output, const ClockText& clock, int ndec);

}  // namespace tolmerand::detail
