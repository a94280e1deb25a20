// Columns as numpy lays them out in memory, read without Python: numbers of
// any integer or floating type and fixed-width texts, `stride` bytes apart
// (any sign, 0 included: a broadcast value). The kernels of the Python
// module (InstantColumns, FieldColumns) read their inputs through these and
// report the first element they refuse as an `Outcome`.
//
//   const double sow[] = {481530.5, 0};
//   const NumberColumn c{sow, sizeof(double), NumberKind::kFloat64};
//   long double block[kBlock];
//   LoadNumbers(c, 0, 2, block);   // {481530.5L, 0.0L}
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolmerand {

// The element types of a number column: numpy's integer and floating dtypes
// (float16 and the datetime types are widened by the Python layer first).
enum class NumberKind : std::uint8_t {
  kInt8,
  kInt16,
  kInt32,
  kInt64,
  kUint8,
  kUint16,
  kUint32,
  kUint64,
  kFloat32,
  kFloat64,
  kLongDouble  // numpy's longdouble: the x87 80-bit format on x86-64
};

// A column of numbers: element i lies at data + i * stride.
struct NumberColumn {
  const void* data;
  std::ptrdiff_t stride;
  NumberKind kind;
};

// A column of texts of `width` code units each, element i at data + i *
// stride: numpy's bytes ('S', one byte a unit) or str ('U', UCS-4, four
// bytes a unit). A text ends after its last unit that is not NUL (numpy pads
// with NULs, and drops a text's own trailing NULs); a NUL before that is
// within the text.
struct TextColumn {
  const void* data;
  std::ptrdiff_t stride;
  std::size_t width;
  bool ucs4;
};

// Elements are read in blocks of this many: one dispatch on the element
// type per block, and a block of extended-precision values on the stack.
inline constexpr std::size_t kBlock = 512;

// Elements [first, first + n) of `c` as long double, exactly: every integer
// up to 64 bits and every float and double is a long double. Contract: n <= kBlock.
void LoadNumbers(const NumberColumn& c, std::size_t first, std::size_t n,
                 long double* out) noexcept;
// The same as double: exact for every kind but kLongDouble, except integers of
// 64 bits beyond 2^53, rounded to the nearest double: those lie beyond every
// range a kernel accepts (at most 1e15 in magnitude) before and after, and
// the kernels refuse them for the same reason (InstantColumns.cpp, the
// readings of numbers). Contract: n <= kBlock.
void LoadNumbers(const NumberColumn& c, std::size_t first, std::size_t n, double* out) noexcept;

// Element `i` of `c` as ASCII into `out` (room for c.width bytes): the
// length, or kNotAscii for a code unit of 0x80 and up, or kInnerNul for a NUL
// within the text (which C strings would cut short).
inline constexpr std::ptrdiff_t kNotAscii = -1;
inline constexpr std::ptrdiff_t kInnerNul = -2;
std::ptrdiff_t LoadText(const TextColumn& c, std::size_t i, char* out) noexcept;

// What a kernel made of its columns: the index of the first element it
// refused (npos: none) and why, e.g. "GPS week -1 outside 0..11478". When
// the kernel is asked to mark refused elements instead of stopping,
// `refused` counts them and `why` is the first one's reason.
struct Outcome {
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t first = npos;
  std::size_t refused = 0;
  std::string why;
  bool ok() const noexcept { return first == npos; }
};

}  // namespace tolmerand
