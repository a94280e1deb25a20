// Decimal digits two at a time: the texts "00" to "99" in one table, and a
// fixed-width writer on it. Internal to the library and the program; not
// installed.
//
//   char s[4];
//   tolmerand::detail::WriteDigits(s, 166, 4);   // s holds "0166"
//   &tolmerand::detail::kDigitPairs[2 * 7];     // "07" (two characters, no NUL)
//   tolmerand::detail::WriteRightAligned(s, 7, 3, ' ');   // 3: s holds "  7"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolmerand::detail {

// kDigitPairs[2 * v] and kDigitPairs[2 * v + 1]: the two digits of v, [0, 99].
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();
static_assert(kDigitPairs[0] == '0' && kDigitPairs[85] == '2' && kDigitPairs[199] == '9');

// Writes `v` with exactly `width` digits, leading zeros, at `out` (no NUL).
// Contract: v < 10^width; width >= 1.
inline void WriteDigits(char* out, std::uint32_t v, int width) {
  int i = width;
  while (i >= 2) {
    i -= 2;
    std::memcpy(out + i, &kDigitPairs[2 * (v % 100)], 2);
    v /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + v);
}

// Number of decimal digits of `v`: [1, 10].
inline int DigitCount(std::uint32_t v) {
  int n = 1;
  for (; v >= 10; v /= 10) ++n;
  return n;
}

// Writes `v` right-aligned in `width` columns, the columns before its digits
// filled with `fill` ("  166" for 166, width 5, fill ' '), at `out` (no NUL).
// Returns the number of characters written: max(width, DigitCount(v)).
inline int WriteRightAligned(char* out, std::uint32_t v, int width, char fill) {
  const int digits = DigitCount(v);
  const int pad = width > digits ? width - digits : 0;
  std::memset(out, fill, static_cast<std::size_t>(pad));
  WriteDigits(out + pad, v, digits);
  return pad + digits;
}

}  // namespace tolmerand::detail
