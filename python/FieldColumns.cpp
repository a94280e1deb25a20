#include "FieldColumns.h"

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "InstantColumns.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

namespace {

constexpr std::int64_t kUnixToGps = (kMjdGpsEpoch - std::int64_t{kMjdUnixEpoch}) * kNanosPerDay;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kRecordsAtOnce = 32;

// The parts of the record the outputs read; with the availability column,
// every part an availability bit comes from. Fast path of the whole record
// (ComputeRecord); RecordFieldRows.ThePartsOfARowGiveItsFieldAsTheWholeRecord
// in tests/EpochRecord_test.cpp proves them equal.
std::uint16_t PartsOf(const FieldOutput* outputs, std::size_t n, bool availability) {
  std::uint16_t parts = 0;
  for (std::size_t k = 0; k < n; ++k) parts |= kRecordFieldRows[outputs[k].field].parts;
  if (availability)
    parts |= kPartGpsWeek | kPartGalWeek | kPartBdsWeek | kPartUtc | kPartGlonass;
  return parts;
}

// Writes the first `n` characters of `s` (room for `width`) into a cell of
// `width` UCS-4 code units, NUL-padded: one pass of fixed length, no call.
void PutText(std::uint32_t* cell, std::size_t width, const char* s, std::size_t n) {
  for (std::size_t k = 0; k < width; ++k) cell[k] = k < n ? static_cast<unsigned char>(s[k]) : 0u;
}

// How one column is written.
struct Column {
  const RecordField& row;
  std::size_t width;  // text: code units of a cell
  bool trim;          // a calendar time of kAutoDecimals: 3 decimals and the others not 0
};

// The end of a calendar time's text written with 9 decimals, its zeros cut
// down to 3 decimals (YYYY-MM-DDTHH:MM:SS.fff is 23 characters).
const char* Trimmed(const char* text, const char* end) {
  while (end > text + 23 && end[-1] == '0') --end;
  return end;
}

// Element i of `out` from record p[i], or `missing` where its quantity does
// not exist: value(record, element).
template <class T, class Value>
void Fill(T* out, const EpochRecord* p, std::size_t n, const RecordField& row, T missing,
          Value value) {
  for (std::size_t i = 0; i < n; ++i) {
    if (RecordFieldExists(row, p[i]))
      value(p[i], out[i]);
    else
      out[i] = missing;
  }
}

// Writes the column `c` of the records `p[0..n)` into `out` from element `first` on.
void WriteColumn(const Column& c, const EpochRecord* p, std::size_t n, std::size_t first,
                 void* out) {
  const RecordField& row = c.row;
  switch (TypeOf(row.kind)) {
    case FieldType::kText: {
      auto* cells = static_cast<std::uint32_t*>(out) + first * c.width;
      for (std::size_t i = 0; i < n; ++i) {
        char text[kMaxRecordText];
        const char* end = RecordFieldExists(row, p[i]) ? row.text(p[i], text) : text;
        if (c.trim && end != text) end = Trimmed(text, end);
        PutText(cells + i * c.width, c.width, text, static_cast<std::size_t>(end - text));
      }
      return;
    }
    case FieldType::kInt:
      return Fill(static_cast<std::int64_t*>(out) + first, p, n, row, std::int64_t{-1},
                  [&](const EpochRecord& r, std::int64_t& v) { v = row.count(r); });
    case FieldType::kFloat:
      return Fill(static_cast<double*>(out) + first, p, n, row, kNaN,
                  [&](const EpochRecord& r, double& v) { v = RecordFieldDouble(row, r); });
    case FieldType::kBool:
      return Fill(static_cast<bool*>(out) + first, p, n, row, false,
                  [&](const EpochRecord& r, bool& v) { v = row.count(r) != 0; });
  }
}

// Element i of the instants: false when missing (NaT or masked).
bool Instant(const InstantColumn& t, std::size_t i, std::int64_t& nanos) {
  const auto at = static_cast<std::ptrdiff_t>(i);
  std::memcpy(&nanos, static_cast<const char*>(t.data) + at * t.stride, sizeof nanos);
  if (t.masked && *(static_cast<const unsigned char*>(t.masked) + at * t.mask_stride) != 0)
    return false;
  return nanos != kNoInstant;
}

// Reads the instants block by block: calls take(first, n) after checking
// elements [first, first + n); `present[k]` tells whether element first + k
// is an instant to convert. Stops at a refused instant unless `o.mark`.
template <class Take>
Outcome RunInstants(const InstantColumn& t, const FieldOptions& o, Take take) {
  Outcome r;
  constexpr std::size_t kParts = 256;
  for (std::size_t first = 0; first < t.count; first += kParts) {
    const std::size_t n = t.count - first < kParts ? t.count - first : kParts;
    std::int64_t nanos[kParts];
    bool present[kParts];
    for (std::size_t k = 0; k < n; ++k) {
      present[k] = Instant(t, first + k, nanos[k]);
      if (present[k] && !IsValid(GpsTime{nanos[k]})) {
        present[k] = false;
        if (r.first == Outcome::npos) {
          r.first = first + k;
          r.why =
              "the instant lies outside 1901-01-01 .. 2199-12-31 (GPS time): not made by "
              "tolmerand, or changed since";
        }
        if (!o.mark) return r;
        ++r.refused;
      }
    }
    take(first, n, nanos, present);
  }
  return r;
}

}  // namespace

std::size_t FieldIndex(std::string_view name) noexcept {
  const std::size_t k = RecordFieldIndex(name);
  return k < kFieldCount ? k : kFieldCount;
}

std::size_t TextWidth(const FieldInfo& f, int decimals, int most) noexcept {
  if (f.type != FieldType::kText) return 0;
  if (f.width != 0) return f.width;
  if (decimals == kAutoDecimals) decimals = most;
  return decimals == 0 ? 19 : 20 + static_cast<std::size_t>(decimals);
}

int MostDecimals(const InstantColumn& t) noexcept {
  int most = 3;
  for (std::size_t i = 0; i < t.count && most < 9; ++i) {
    std::int64_t nanos;
    if (!Instant(t, i, nanos)) continue;   // missing: no text
    std::int64_t below = nanos % 1000000;  // below the millisecond; any sign
    for (int d = 6; below != 0; --d, below /= 10)
      if (below % 10 != 0) {
        most = most > 3 + d ? most : 3 + d;
        break;
      }
  }
  return most;
}

Outcome FieldsOfInstants(const InstantColumn& t, const FieldOptions& o, const FieldOutput* outputs,
                         std::size_t n, std::uint8_t* has) {
  const std::uint16_t parts = PartsOf(outputs, n, has != nullptr);
  std::vector<EpochRecord> records(kRecordsAtOnce);
  const auto decimals = static_cast<std::uint32_t>(o.decimals == kAutoDecimals ? 9 : o.decimals);
  for (EpochRecord& r : records) r.decimals = decimals;
  std::vector<Column> columns;
  for (std::size_t k = 0; k < n; ++k) {
    const FieldInfo& f = kFields[outputs[k].field];
    columns.push_back({kRecordFieldRows[outputs[k].field], TextWidth(f, o.decimals, o.most),
                       o.decimals == kAutoDecimals && f.type == FieldType::kText && f.width == 0});
  }
  return RunInstants(
      t, o,
      [&](std::size_t first, std::size_t count, const std::int64_t* nanos, const bool* present) {
        // A few records at a time, written while they are in the cache.
        for (std::size_t at = 0; at < count; at += kRecordsAtOnce) {
          const std::size_t m = count - at < kRecordsAtOnce ? count - at : kRecordsAtOnce;
          ComputeRecordsParts(nanos + at, present + at, m, *o.leaps, parts, records.data());
          if (has)
            for (std::size_t k = 0; k < m; ++k)
              has[first + at + k] = static_cast<std::uint8_t>(records[k].has);
          for (std::size_t k = 0; k < n; ++k)
            WriteColumn(columns[k], records.data(), m, first + at, outputs[k].data);
        }
      });
}

Outcome Datetime64OfInstants(const InstantColumn& t, bool utc, const FieldOptions& o,
                             std::int64_t* out, bool* leap_second) {
  return RunInstants(
      t, o,
      [&](std::size_t first, std::size_t count, const std::int64_t* nanos, const bool* present) {
        for (std::size_t k = 0; k < count; ++k) {
          std::int64_t v = kNoInstant;
          bool leap = false;
          if (present[k]) {
            if (!utc) {
              v = nanos[k] + kUnixToGps;
            } else if (const std::optional<UtcTime> u = gps2utc(GpsTime{nanos[k]}, *o.leaps)) {
              v = utc2unixNanos(u->civil);
              leap = u->civil.nanos >= 60 * kNanosPerSecond;
            }
          }
          out[first + k] = v;
          leap_second[first + k] = leap;
        }
      });
}

}  // namespace tolmerand
