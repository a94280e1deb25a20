#include "functions/detail/PrintDigits.h"

#if defined(__GLIBCXX__)
#include <cxxabi.h>  // abi::__forced_unwind, libstdc++'s thread-cancellation unwind
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <limits>
#include <locale>
#include <ostream>

#include "functions/FunConst.h"

namespace tolmerand::detail {

namespace {

// The x87 80-bit extended format that FixedDigits reads byte by byte: a
// 64-bit mantissa with its explicit integer bit in bytes 0..7, the sign and
// the 15-bit biased exponent in bytes 8..9, little-endian (x86 and x86-64,
// 32 or 64 bits). Any other long double is left to the stream's printf.
using LongDoubleLimits = std::numeric_limits<long double>;
constexpr bool kX87Extended =
    LongDoubleLimits::digits == 64 && LongDoubleLimits::max_exponent == 16384 &&
    sizeof(long double) >= 10 && std::endian::native == std::endian::little;

// An unsigned 128-bit number as two 64-bit halves: the one product FixedDigits
// needs, without a compiler's 128-bit type (absent on 32-bit targets).
struct Uint128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// a * b, exact.
constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xffffffffu;
  const std::uint64_t ll = (a & kLow32) * (b & kLow32);
  const std::uint64_t lh = (a & kLow32) * (b >> 32);
  const std::uint64_t hl = (a >> 32) * (b & kLow32);
  const std::uint64_t hh = (a >> 32) * (b >> 32);
  const std::uint64_t mid = (ll >> 32) + (lh & kLow32) + (hl & kLow32);  // < 3 * 2^32
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & kLow32)};
}

// Bit k of x, k in [0, 128).
constexpr bool Bit(const Uint128& x, int k) {
  return ((k >= 64 ? x.hi >> (k - 64) : x.lo >> k) & 1u) != 0;
}

// True when any of the bits [0, k) of x is set, k in [1, 128].
constexpr bool AnyBitBelow(const Uint128& x, int k) {
  if (k <= 64) return (k == 64 ? x.lo : x.lo & ((std::uint64_t{1} << k) - 1)) != 0;
  return x.lo != 0 || (k == 128 ? x.hi : x.hi & ((std::uint64_t{1} << (k - 64)) - 1)) != 0;
}

// x >> k for k in [1, 128) when the result is below 2^64.
constexpr std::uint64_t ShiftRight(const Uint128& x, int k) {
  if (k >= 64) return x.hi >> (k - 64);
  return (x.lo >> k) | (x.hi << (64 - k));
}

static_assert(Multiply(~std::uint64_t{0}, ~std::uint64_t{0}).hi == ~std::uint64_t{0} - 1 &&
              Multiply(~std::uint64_t{0}, ~std::uint64_t{0}).lo == 1);
static_assert(ShiftRight(Multiply(std::uint64_t{1} << 63, 10), 63) == 10);

// 10^k for k in [0, kFixedMaxPrecision]; 10^19 is the last power below 2^64.
constexpr auto kPow10 = [] {
  std::array<std::uint64_t, kFixedMaxPrecision + 1> pow{};
  std::uint64_t p = 1;
  for (std::uint64_t& x : pow) {
    x = p;
    p *= 10;  // wraps once, after 10^19, unused
  }
  return pow;
}();

}  // namespace

bool RoundsToLimit(long double value, int ndec, long double limit) {
  if (!(value >= 0 && value < limit)) return false;
  // No finite long double has more decimals than this (the smallest
  // subnormal, 2^-16445, has exactly as many): beyond, printing is exact.
  constexpr int kExactDecimals = LongDoubleLimits::digits - LongDoubleLimits::min_exponent;
  static_assert(!kX87Extended || kExactDecimals == 16445);
  // The integer part, all that decides here, stays within the buffer; the
  // decimals beyond it are cut off by snprintf, which rounds first.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*Lf", ndec < 0 ? 6 : std::min(ndec, kExactDecimals), value);
  return std::strtold(buf, nullptr) >= limit;
}

bool RoundsToLimit(const std::ios_base& stream, long double value, int ndec, long double limit) {
  return (stream.flags() & std::ios::floatfield) == std::ios::fixed &&
         RoundsToLimit(value, ndec, limit);
}

ClockText ClockForPrint(const std::ios_base& stream, long double secday, int ndec) {
  std::uint16_t h = 0;
  std::uint16_t m = 0;
  long double s = 0;
  Sec2HMS(secday, h, m, s);  // h in [0, 24] for secday in [0, 86400)
  ClockText clock{h, m, s, false};
  if (RoundsToLimit(stream, clock.second, ndec, 60.0L)) {
    clock.second = 0;
    ++clock.minute;
  }
  clock.next_day = CarryClock(clock.hour, clock.minute);
  return clock;
}

void WriteClock(std::ostream& output, const ClockText& clock, int ndec) {
  ndec = std::min(ndec, kMaxDecimals);
  output.fill('0');
  output.width(2);
  output << clock.hour;
  output.write(":", 1);
  output.width(2);
  output << clock.minute;
  output.write(":", 1);
  output.width(std::streamsize{ndec} + 3);
  output.precision(ndec);
  output << clock.second;
}

namespace {

// The three helpers of FixedDigits below, which a build whose long double is
// not the x87 format (WebAssembly's binary128) compiles but never calls.

// A value of [0, 2^15) as mant * 2^-shift exactly: the 64-bit mantissa with
// its explicit integer bit, the 15-bit biased exponent above it (x87 bytes).
// False for an unnormal, not a number to print.
[[maybe_unused]]
bool SplitExtended(long double value, std::uint64_t& mant, int& shift) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &value, sizeof value);
  std::memcpy(&mant, bytes, sizeof mant);
  const unsigned biased = (bytes[8] | static_cast<unsigned>(bytes[9]) << 8) & 0x7fffu;
  if (biased != 0 && (mant >> 63) == 0) return false;
  shift = biased == 0 ? 16445 : 16446 - static_cast<int>(biased);  // [49, 16445]
  return true;
}

// The `precision` decimals of frac * 2^-shift (frac below 2^shift), rounded
// half to even; a round up to a whole unit carries into `whole`.
[[maybe_unused]]
std::uint64_t RoundDecimals(std::uint64_t frac, int shift, int precision, std::uint64_t& whole) {
  // The decimals: frac * 10^p / 2^shift, rounded half to even.
  const std::uint64_t scale = kPow10[static_cast<std::size_t>(precision)];
  const Uint128 scaled = Multiply(frac, scale);  // < 2^128
  std::uint64_t digits = 0;                      // [0, 10^p]
  bool up = false;
  if (shift < 128) {
    // The rest below bit `shift` against half a unit: above it, or a tie
    // and an odd last digit.
    digits = ShiftRight(scaled, shift);  // [0, 10^p)
    const bool odd = ((precision > 0 ? digits : whole) & 1u) != 0;
    up = Bit(scaled, shift - 1) && (AnyBitBelow(scaled, shift - 1) || odd);
  } else {
    // Below one unit of the last decimal; more than half of it only when
    // shift is 128 (the whole part is 0, even: a tie rounds down).
    up = shift == 128 && Bit(scaled, 127) && AnyBitBelow(scaled, 127);
  }
  if (up && ++digits == scale) {
    digits = 0;
    ++whole;  // [0, 2^15]
  }
  return digits;
}

// "whole.digits" with `precision` decimals into `text`; its length.
[[maybe_unused]]
int WriteFixed(std::uint64_t whole, std::uint64_t digits, int precision, char* text) {
  char* out = text;
  char lead[5];
  int n = 0;
  do {
    lead[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (n > 0) *out++ = lead[--n];
  if (precision > 0) {
    *out++ = '.';
    for (int i = precision; i-- > 0;) {
      out[i] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    out += precision;
  }
  return static_cast<int>(out - text);
}

}  // namespace

int FixedDigits(long double value, int precision, char* text) {
  if constexpr (!kX87Extended) {
    return 0;
  } else {
    if (!(value >= 0 && value < 0x1p15L) || std::signbit(value) || precision < 0 ||
        precision > kFixedMaxPrecision) {
      return 0;
    }
    std::uint64_t mant = 0;
    int shift = 0;
    if (!SplitExtended(value, mant, shift)) return 0;
    std::uint64_t whole = shift < 64 ? mant >> shift : 0;  // [0, 2^15)
    const std::uint64_t frac = shift < 64 ? mant & ((std::uint64_t{1} << shift) - 1) : mant;
    const std::uint64_t digits = RoundDecimals(frac, shift, precision, whole);
    return WriteFixed(whole, digits, precision, text);
  }
}

void InsertFixed(std::ostream& output, long double value) {
  constexpr std::ios::fmtflags kShape = std::ios::floatfield | std::ios::showpos |
                                        std::ios::showpoint | std::ios::left | std::ios::internal;
  char line[64];
  char digits[kFixedDigitsMax];
  const std::streamsize width = output.width();
  const std::streamsize precision = output.precision() < 0 ? 6 : output.precision();
  int len = 0;
  if ((output.flags() & kShape) == std::ios::fixed && width <= std::streamsize{sizeof line} &&
      precision <= kFixedMaxPrecision && (output.exceptions() & std::ios::badbit) == 0 &&
      std::fegetround() == FE_TONEAREST && output.getloc() == std::locale::classic()) {
    len = FixedDigits(value, static_cast<int>(precision), digits);
  }
  if (len == 0) {
    output << value;
    return;
  }
  const std::ostream::sentry guard(output);
  if (!guard) return;  // the stream's insertion writes nothing and keeps the width
  const std::streamsize pad = width > len ? width - len : 0;  // [0, 64 - len]
  std::memset(line, output.fill(), static_cast<std::size_t>(pad));
  std::memcpy(line + pad, digits, static_cast<std::size_t>(len));
  output.width(0);
  try {
    if (output.rdbuf()->sputn(line, pad + len) != pad + len) output.setstate(std::ios::badbit);
#if defined(__GLIBCXX__)
  } catch (abi::__forced_unwind&) {
    // Thread cancellation unwinds through here and must not be swallowed.
    output.setstate(std::ios::badbit);
    throw;
#endif
  } catch (...) {
    output.setstate(std::ios::badbit);  // as the stream's insertion, which does not rethrow here
  }
}

}  // namespace tolmerand::detail
