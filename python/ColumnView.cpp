/*
 * Reads numpy column elements by byte offset from a raw pointer. Number loads dispatch once per
 * call on the element kind, then convert each element in the block to the requested floating type.
 * Text loads copy one fixed-width element as ASCII and return its length or the reason it was
 * refused.
 */
#include "ColumnView.h"

#include <cstring>

namespace tolmerand {

namespace {

template <class T, class Number>
void Load(const NumberColumn& c, std::size_t first, std::size_t n, Number* out) {
  // The offset is signed, so a negative stride walks backwards and a zero stride reads the same
  // element n times.
  const char* p = static_cast<const char*>(c.data) + static_cast<std::ptrdiff_t>(first) * c.stride;
  for (std::size_t i = 0; i < n; ++i, p += c.stride) {
    T v;
    std::memcpy(&v, p, sizeof v);  // numpy's alignment is not promised for every view
    out[i] = static_cast<Number>(v);
  }
}

template <class Number>
void LoadAs(const NumberColumn& c, std::size_t first, std::size_t n, Number* out) noexcept {
  switch (c.kind) {
    case NumberKind::kInt8:
      return Load<std::int8_t, Number>(c, first, n, out);
    case NumberKind::kInt16:
      return Load<std::int16_t, Number>(c, first, n, out);
    case NumberKind::kInt32:
      return Load<std::int32_t, Number>(c, first, n, out);
    case NumberKind::kInt64:
      return Load<std::int64_t, Number>(c, first, n, out);
    case NumberKind::kUint8:
      return Load<std::uint8_t, Number>(c, first, n, out);
    case NumberKind::kUint16:
      return Load<std::uint16_t, Number>(c, first, n, out);
    case NumberKind::kUint32:
      return Load<std::uint32_t, Number>(c, first, n, out);
    case NumberKind::kUint64:
      return Load<std::uint64_t, Number>(c, first, n, out);
    case NumberKind::kFloat32:
      return Load<float, Number>(c, first, n, out);
    case NumberKind::kFloat64:
      return Load<double, Number>(c, first, n, out);
    case NumberKind::kLongDouble:
      return Load<long double, Number>(c, first, n, out);
  }
}

}  // namespace

void LoadNumbers(const NumberColumn& c, std::size_t first, std::size_t n,
                 long double* out) noexcept {
  LoadAs(c, first, n, out);
}

void LoadNumbers(const NumberColumn& c, std::size_t first, std::size_t n, double* out) noexcept {
  LoadAs(c, first, n, out);
}

std::ptrdiff_t LoadText(const TextColumn& c, std::size_t i, char* out) noexcept {
  const char* p = static_cast<const char*>(c.data) + static_cast<std::ptrdiff_t>(i) * c.stride;
  std::size_t length = 0;  // up to the last unit that is not NUL
  bool nul = false;        // a NUL before it
  for (std::size_t n = 0; n < c.width; ++n) {
    std::uint32_t u;
    if (c.ucs4) {
      std::memcpy(&u, p + 4 * n, 4);
    } else {
      u = static_cast<unsigned char>(p[n]);
    }
    // This check comes before the NUL check, so kNotAscii wins over kInnerNul; out may already
    // hold the earlier units.
    if (u >= 0x80) return kNotAscii;
    out[n] = static_cast<char>(u);
    if (u == 0) continue;
    // For the units "A\0B\0", at n=2 length is 1 < 2, so nul becomes true, and the result is
    // kInnerNul. For "AB\0\0", length never lags n at a non-NUL unit, and the result is 2.
    nul = nul || length < n;
    length = n + 1;
  }
  return nul ? kInnerNul : static_cast<std::ptrdiff_t>(length);
}

}  // namespace tolmerand
