// The quantities of the command line's epoch record as columns, and
// instants as numpy datetime64: the outputs of the Python module, with no
// Python in them.
//
// Each field is a row of the epoch record's table (kRecordFieldRows,
// gdata/EpochRecord.h): it bears the name of its key in the command line's
// JSON and CSV output and holds the same quantity, at full precision, in the
// type its row's kind gives:
//   kText   the command line's text (ISO 8601 calendar times, the weekday's
//           name, the file-name epochs) as numpy str: UCS-4 code units,
//           `TextWidth` of them, NUL-padded
//   kInt    int64 (a whole number)
//   kFloat  double (seconds, days and years with their fraction)
//   kBool   one byte, 0 or 1 (numpy bool)
// Calendar times carry `decimals` digits of the second (0 to 9, cut, never
// rounded, so a text never names a later second than its instant), or with
// kAutoDecimals 3 and as many more as the nanoseconds need; their column is
// then as wide as the most decimals any instant needs (MostDecimals).
//
// A quantity that does not exist at an instant (null in the command line's
// JSON: the GPS weeks before 1980-01-06, Galileo and NavIC before 1999-08-22,
// BeiDou before 2006-01-01 BDT, UTC, TAI, TT, GLONASS and Unix time before the
// first leap-second entry, GLONASS N4 and NT before 1996-01-01 00:00 GLONASS
// time; a file name's period and sampling always), and
// every quantity of a missing instant, holds the
// field's missing value: "", -1, NaN or false; the availability column says
// which exist (bits kHas* of gdata/EpochRecord.h, FieldInfo::needs).
//
// Instants are int64 GpsTime counts. A missing instant is kNoInstant or
// flagged in `masked`; any other instant outside the range is refused: the
// kernel stops there (Outcome names it), or with `mark` takes it as missing
// and counts it.
//
//   const std::int64_t t[] = {1213105530500000000};   // GPS week 2005, second 481530.5
//   double mjd[1];
//   const FieldOutput out[] = {{FieldIndex("mjd"), mjd}};
//   FieldsOfInstants({t, 8, nullptr, 0, 1}, {&LeapSecondList::BuiltIn(), kAutoDecimals, 9, false},
//                    out, 1, nullptr);   // mjd[0] == 58284.573269675925...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ColumnView.h"
#include "gdata/EpochRecord.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

enum class FieldType : std::uint8_t { kText, kInt, kFloat, kBool };

// The column type of a field of kind `kind`.
constexpr FieldType TypeOf(RecordKind kind) noexcept {
  switch (kind) {
    case RecordKind::kText:
    case RecordKind::kTime:
      return FieldType::kText;
    case RecordKind::kWhole:
      return FieldType::kInt;
    case RecordKind::kSeconds:
    case RecordKind::kMeasure:
      return FieldType::kFloat;
    case RecordKind::kBool:
      break;
  }
  return FieldType::kBool;
}

struct FieldInfo {
  std::string_view name;
  FieldType type;
  std::uint8_t needs;  // the kHas* bits the field exists with
  std::uint8_t width;  // text: code units; 0 for a calendar time (TextWidth)
};

// The fields: the record's keys in their order (elapsed, which needs a
// second epoch, is not one).
inline constexpr std::size_t kFieldCount = kRecordKeyCount;
inline constexpr std::array<FieldInfo, kFieldCount> kFields = [] {
  std::array<FieldInfo, kFieldCount> fields{};
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    const RecordField& row = kRecordFieldRows[k];
    fields[k] = {row.key, TypeOf(row.kind), static_cast<std::uint8_t>(row.exists), row.width};
  }
  return fields;
}();
static_assert([] {
  for (std::size_t k = 0; k < kFieldCount; ++k)
    if (kRecordFieldRows[k].exists > 0xff) return false;
  return true;
}(), "the availability bits of an instant's fields fit the byte of the availability column");

// Index of the field named `name` in kFields; kFieldCount when none is.
std::size_t FieldIndex(std::string_view name) noexcept;

inline constexpr int kAutoDecimals = -1;
// Code units of a text field with `decimals` digits of the second; with
// kAutoDecimals, room for `most` of them.
std::size_t TextWidth(const FieldInfo& f, int decimals, int most) noexcept;

// The input instants: element i at data + i * stride bytes, missing when
// masked[i * mask_stride] (bool bytes) is set; `masked` may be null.
struct InstantColumn {
  const void* data;
  std::ptrdiff_t stride;
  const void* masked;
  std::ptrdiff_t mask_stride;
  std::size_t count;
};

struct FieldOptions {
  const LeapSecondList* leaps;
  int decimals;  // 0..9 or kAutoDecimals
  int most;      // with kAutoDecimals: the most decimals an instant needs, [3, 9]
  bool mark;     // take an instant outside the range as missing and go on; else stop
};

// How a column holds its field:
//   kNative      in the field's type (above)
//   kBytes       a text field as numpy bytes (S): one byte a character,
//                TextWidth of them, NUL-padded
//   kDatetime64  a calendar time (kFields[f].width == 0) as numpy
//                datetime64[ns] counts, int64: its calendar reading counted
//                86400 s to every day from 1970-01-01 00:00:00 of its own
//                scale, so that 23:59:60.x (a leap second of UTC, or of
//                GLONASS time at 02:59:60.x) reads as the next second;
//                kNoInstant where it does not exist
//   kLeapSecond  bool, one byte: the calendar time reads second 60, within
//                an inserted leap second (false where it does not exist)
// kBytes is for text fields only, kDatetime64 and kLeapSecond for calendar
// times only (IsCalendarField): a contract of FieldsOfInstants.
enum class FieldForm : std::uint8_t { kNative, kBytes, kDatetime64, kLeapSecond };

// One output column, contiguous, `count` elements of the field's type (or form's).
struct FieldOutput {
  std::size_t field;  // index in kFields
  void* data;
  FieldForm form = FieldForm::kNative;
};

// True when field `f` has a calendar reading (a datetime64 column, a leap flag).
bool IsCalendarField(std::size_t f) noexcept;

// The most decimals kAutoDecimals writes for the instants of `t`, [3, 9]: the
// nanoseconds of the second, which every calendar field shares (the scales
// differ by whole seconds).
int MostDecimals(const InstantColumn& t) noexcept;

// Fills the `n` outputs for every instant; `has` (count bytes, may be null)
// receives the availability bits.
Outcome FieldsOfInstants(const InstantColumn& t, const FieldOptions& o, const FieldOutput* outputs,
                         std::size_t n, std::uint8_t* has);

// The instants as numpy datetime64[ns] counts: with `utc` UTC counted as
// numpy does (Unix time: 86400 s to every day, so an inserted leap second
// 23:59:60.x reads as 00:00:00.x of the next day and `leap_second` flags
// it); otherwise GPS time counted the same way from 1970-01-01 00:00:00 GPS
// (nothing flagged). NaT (kNoInstant) where the instant is missing, or UTC
// does not exist yet.
Outcome Datetime64OfInstants(const InstantColumn& t, bool utc, const FieldOptions& o,
                             std::int64_t* out, bool* leap_second);

}  // namespace tolmerand
