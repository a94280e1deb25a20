#include "FieldColumns.h"

#include <cstring>
#include <iterator>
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
// `width` code units (UCS-4 for numpy str, bytes for numpy bytes), NUL-padded.
template <class Unit>
void PutText(Unit* cell, std::size_t width, const char* s, std::size_t n) {
  for (std::size_t k = 0; k < width; ++k)
    cell[k] = k < n ? static_cast<Unit>(static_cast<unsigned char>(s[k])) : Unit{0};
}

// The calendar readings of the record, one row for each field of kind kTime.
struct CalendarRow {
  std::string_view key;
  const CivilTime& (*civil)(const EpochRecord& r) noexcept;
};
#define TOLMERAND_CIVIL(member) \
  [](const EpochRecord& r) noexcept -> const CivilTime& { return r.member; }
constexpr CalendarRow kCalendarRows[] = {{"gps_time", TOLMERAND_CIVIL(gps)},
                                         {"utc", TOLMERAND_CIVIL(utc.civil)},
                                         {"tai", TOLMERAND_CIVIL(tai)},
                                         {"tt", TOLMERAND_CIVIL(tt)},
                                         {"glonass_time", TOLMERAND_CIVIL(glonass)}};
#undef TOLMERAND_CIVIL
constexpr std::size_t kNoCalendar = std::size(kCalendarRows);
// Per field of kFields: its row of kCalendarRows, or kNoCalendar.
constexpr std::array<std::size_t, kFieldCount> kCalendarOf = [] {
  std::array<std::size_t, kFieldCount> of{};
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    of[k] = kNoCalendar;
    for (std::size_t c = 0; c < kNoCalendar; ++c)
      if (kCalendarRows[c].key == kRecordFieldRows[k].key) of[k] = c;
  }
  return of;
}();
static_assert([] {
  for (std::size_t k = 0; k < kFieldCount; ++k)
    if ((kRecordFieldRows[k].kind == RecordKind::kTime) != (kCalendarOf[k] != kNoCalendar))
      return false;
  return true;
}(), "every calendar time of the record has its reading in kCalendarRows, and nothing else");

// Two digits of `v` (below 100) at p[0], p[1].
template <class Unit>
void PutTwo(Unit* p, std::uint32_t v) {
  p[0] = static_cast<Unit>('0' + v / 10);
  p[1] = static_cast<Unit>('0' + v % 10);
}

// Fast path of WriteIso; test_calendar_texts_of_every_precision_against_the_command_line
// proves them equal.
// A calendar time of the years 1000 to 9999 (the row's text, WriteIso in
// gdata/EpochRecord.h, then Trimmed with kAutoDecimals; the test is in
// tests/python/test_values.py) written straight into a cell of `width` code
// units, NUL-padded: `decimals` digits of the second, cut, or with
// kAutoDecimals 3 and as many more as the nanoseconds need.
template <class Unit>
void PutIso(Unit* cell, std::size_t width, const CivilTime& c, int decimals) {
  const auto year = static_cast<std::uint32_t>(c.year);
  PutTwo(cell, year / 100);
  PutTwo(cell + 2, year % 100);
  cell[4] = '-';
  PutTwo(cell + 5, c.month);
  cell[7] = '-';
  PutTwo(cell + 8, c.day);
  cell[10] = 'T';
  PutTwo(cell + 11, c.hour);
  cell[13] = ':';
  PutTwo(cell + 14, c.minute);
  cell[16] = ':';
  const auto nanos = static_cast<std::uint64_t>(c.nanos);  // [0, 61e9)
  PutTwo(cell + 17, static_cast<std::uint32_t>(nanos / kNanosPerSecond));
  auto fraction = static_cast<std::uint32_t>(nanos % kNanosPerSecond);
  std::size_t digits = 9;
  if (decimals == kAutoDecimals && fraction % 1000000 == 0) {  // whole milliseconds: most often
    fraction /= 1000000;
    digits = 3;
  } else if (decimals == kAutoDecimals) {
    while (digits > 3 && fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
  } else {
    for (; digits > static_cast<std::size_t>(decimals); --digits) fraction /= 10;
  }
  std::size_t end = 19;
  if (digits > 0) {
    cell[19] = '.';
    end = 20 + digits;
    for (std::size_t k = end; k > 20; --k, fraction /= 10)
      cell[k - 1] = static_cast<Unit>('0' + fraction % 10);
  }
  for (std::size_t k = end; k < width; ++k) cell[k] = 0;
}

// How one column is written.
struct Column {
  const RecordField& row;
  FieldForm form;
  std::size_t calendar;  // row of kCalendarRows, or kNoCalendar
  std::size_t width;     // text: code units of a cell
  int decimals;          // of a calendar time: 0..9 or kAutoDecimals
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

// The text cells of the records `p[0..n)` from `cells` on: a calendar time
// of a four-digit year by PutIso, any other by the row's text.
template <class Unit>
void WriteTexts(const Column& c, const EpochRecord* p, std::size_t n, Unit* cells) {
  for (std::size_t i = 0; i < n; ++i, cells += c.width) {
    const bool exists = RecordFieldExists(c.row, p[i]);
    if (exists && c.calendar != kNoCalendar) {
      const CivilTime& civil = kCalendarRows[c.calendar].civil(p[i]);
      if (civil.year >= 1000 && civil.year <= 9999) {
        PutIso(cells, c.width, civil, c.decimals);
        continue;
      }
    }
    char text[kMaxRecordText];
    const char* end = exists ? c.row.text(p[i], text) : text;
    if (c.calendar != kNoCalendar && c.decimals == kAutoDecimals && end != text)
      end = Trimmed(text, end);
    PutText(cells, c.width, text, static_cast<std::size_t>(end - text));
  }
}

// Writes the column `c` of the records `p[0..n)` into `out` from element `first` on.
void WriteColumn(const Column& c, const EpochRecord* p, std::size_t n, std::size_t first,
                 void* out) {
  const RecordField& row = c.row;
  switch (c.form) {
    case FieldForm::kNative:
      break;
    case FieldForm::kBytes:
      return WriteTexts(c, p, n, static_cast<char*>(out) + first * c.width);
    case FieldForm::kDatetime64:
      return Fill(static_cast<std::int64_t*>(out) + first, p, n, row, kNoInstant,
                  [&](const EpochRecord& r, std::int64_t& v) {
                    v = utc2unixNanos(kCalendarRows[c.calendar].civil(r));
                  });
    case FieldForm::kLeapSecond:
      return Fill(static_cast<bool*>(out) + first, p, n, row, false,
                  [&](const EpochRecord& r, bool& v) {
                    v = kCalendarRows[c.calendar].civil(r).nanos >= 60 * kNanosPerSecond;
                  });
  }
  switch (TypeOf(row.kind)) {
    case FieldType::kText:
      return WriteTexts(c, p, n, static_cast<std::uint32_t*>(out) + first * c.width);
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

bool IsCalendarField(std::size_t f) noexcept {
  return f < kFieldCount && kCalendarOf[f] != kNoCalendar;
}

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
    const std::size_t f = outputs[k].field;
    columns.push_back({kRecordFieldRows[f], outputs[k].form, kCalendarOf[f],
                       TextWidth(kFields[f], o.decimals, o.most), o.decimals});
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
