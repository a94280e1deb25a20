#include "Tolmerand/input/DecimalInput.h"

#include <array>

namespace tolmerand {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t kMaxWholeDigits = 15;
constexpr std::size_t kMaxIntegerDigits = 9;

}  // namespace

std::optional<DecimalText> ScanDecimal(std::string_view s, bool allow_sign) {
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

std::optional<std::int64_t> ScanInteger(std::string_view s) {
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

std::int64_t ScaleFraction(std::string_view digits, std::int64_t scale) {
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

std::int64_t TruncatedNanos(std::string_view digits) {
  constexpr std::array<std::int64_t, 10> kScale{1000000000, 100000000, 10000000, 1000000, 100000,
                                                10000,      1000,      100,      10,      1};
  std::int64_t nanos = 0;
  for (std::size_t i = 0; i < digits.size() && i < 9; ++i)
    nanos += (digits[i] - '0') * kScale[i + 1];
  return nanos;
}

bool RoundsUp(std::string_view digits) { return digits.size() > 9 && digits[9] >= '5'; }

bool IsZero(const DecimalText& d) {
  if (d.whole != 0) return false;
  for (const char c : d.fraction)
    if (c != '0') return false;
  return true;
}

}  // namespace tolmerand
