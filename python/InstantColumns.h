// Columns of instants from columns of numbers, texts or numpy datetime64
// counts: the constructors of the Python module, with no Python in them.
//
// An instant is the library's `GpsTime` count: nanoseconds of GPS time since
// 1980-01-06 00:00:00 GPS, within [kFirstGpsTime, kEndGpsTime) (1901-01-01
// to the end of 2199-12-31, GPS). A number with a fraction is rounded once,
// from its exact binary value, to the nearest nanosecond, a tie to the later
// instant; a text is read by the library's reader (gdata/DateText.h), which
// rounds its decimals the same way.
//
// Forms and their columns (InstantFormColumns):
//   kGpsWeek, kGalWeek, kBdsWeek  week, second of week (GPS, Galileo, BeiDou numbering)
//   kGpsSeconds                   seconds of GPS time since 1980-01-06 00:00:00 GPS
//   kUnixSeconds                  Unix time: UTC seconds since 1970-01-01 as POSIX counts them
//   kMjd, kJd                     (Modified) Julian Date, GPS time or UTC (`utc`)
//   kCalendar                     year, month, day, hour, minute, second; GPS time or UTC
//   kDayOfYear                    year, day of year, hour, minute, second; GPS time or UTC
// The week, year, month, day, day of year, hour and minute must be whole
// numbers. A UTC second may be 60 within an inserted leap second.
//
// A refused element either stops the kernel (`mark` false: the Outcome
// names it and why) or is marked (`bad[i]` true, `out[i]` kNoInstant) and
// the kernel goes on. Reasons name the quantity and its range, not the value
// (the caller shows the values as the user gave them), e.g.
// "GPS week outside 0..11478", "day outside 01..28 of 2018-02",
// "second 60 outside 00..59: no leap second ends 2017-06-30".
//
//   const std::int64_t week[] = {2005};
//   const double sow[] = {481530.5};
//   const NumberColumn in[] = {{week, 8, NumberKind::kInt64}, {sow, 8, NumberKind::kFloat64}};
//   std::int64_t t[1];
//   InstantsFromNumbers(InstantForm::kGpsWeek, in, 1, {false, &LeapSecondList::BuiltIn(), false},
//                       t, nullptr);   // t[0] == 1213105530500000000
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "ColumnView.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

enum class InstantForm : std::uint8_t {
  kGpsWeek,
  kGalWeek,
  kBdsWeek,
  kGpsSeconds,
  kUnixSeconds,
  kMjd,
  kJd,
  kCalendar,
  kDayOfYear
};

// Number of input columns of a form: 1 to 6.
std::size_t InstantFormColumns(InstantForm form) noexcept;

// The instant of a refused element when refused elements are marked: the
// smallest int64, numpy's NaT pattern, outside every valid instant.
inline constexpr std::int64_t kNoInstant = std::numeric_limits<std::int64_t>::min();

struct InstantOptions {
  bool utc;                     // MJD, JD, calendar, day of year, texts, datetime64: read as UTC
  const LeapSecondList* leaps;  // for UTC and Unix time
  bool mark;                    // mark refused elements and go on; else stop at the first
  // The week forms: a week field of `week_bits` bits (0: full weeks), the
  // full week resolved near `near` (truncweek2week), or with `clock` as the
  // latest that does not begin after the week of `near`, the system clock
  // (truncweek2pastweek), as the command line's --week-bits [--near] does.
  std::int32_t week_bits = 0;
  GpsTime near{};
  bool clock = false;
  // Numbers are read as double, exactly (and as long double from columns of
  // long double); `extended` reads every column as long double: the
  // reference for the test that shows both readings give the same instants
  // and reasons.
  bool extended = false;
};

// The texts a column of texts holds.
enum class TextForm : std::uint8_t {
  kDate,      // date texts, read as the command line's --date (YYYY-DDD[...]: --doy)
  kSinex,     // SINEX epochs, read as its --sinex (gdata/DateText.h, sinexText2gps)
  kFileName,  // RINEX and IGS file names, read as its --file-name (gdata/GnssNames.h)
};

// `count` instants from the columns of `form` (InstantFormColumns(form) of
// them, each `count` long) into `out`; with `o.mark`, `bad` (count flags)
// tells which were refused.
Outcome InstantsFromNumbers(InstantForm form, const NumberColumn* columns, std::size_t count,
                            const InstantOptions& o, std::int64_t* out, bool* bad);

// `count` instants from texts of `form`, each read as the command line reads
// the form's value, with the library's reasons: date texts with the layouts,
// zones and rounding of gdata/DateText.h, GPS time, or UTC with `o.utc` or a
// zone; SINEX epochs, GPS time or UTC with `o.utc`; file names, the start
// they name on GPS time.
Outcome InstantsFromTexts(TextForm form, const TextColumn& column, std::size_t count,
                          const InstantOptions& o, std::int64_t* out, bool* bad);

// The period and sampling (`period[i]`, `sampling[i]`, seconds; NaN where a
// name gives none) of `count` file names, read as InstantsFromTexts reads
// them (kFileName); a refused name is reported (or marked) as there, its
// spans NaN.
Outcome FileSpansOfNames(const TextColumn& column, std::size_t count, bool mark, double* period,
                         double* sampling, bool* bad);

// `count` instants from numpy datetime64 counts of `unit_nanos` nanoseconds
// each (1 for [ns], 1000 for [us] ... 86400e9 for [D]), element i at
// data + i * stride bytes. NaT is refused. With `o.utc` a count is read as
// numpy counts UTC, 86400 s to every day since 1970-01-01 (Unix time, so no
// leap second can be named); otherwise as GPS time counted the same way from
// 1970-01-01 00:00:00 GPS.
Outcome InstantsFromDatetime64(const void* data, std::ptrdiff_t stride, std::size_t count,
                               std::int64_t unit_nanos, const InstantOptions& o, std::int64_t* out,
                               bool* bad);

}  // namespace tolmerand
