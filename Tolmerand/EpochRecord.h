// Epoch record of the modern command line: every quantity of one epoch, and
// its writers (text for a person, one JSON object, one CSV row under a header).
//
// Keys, in output order (JSON keys and the CSV header):
//   gps_time weekday day_of_year second_of_day decimal_year mjd jd
//   gps_week gps_day_of_week gps_second_of_week gps_week_10bit gps_rollovers
//   gal_week gal_second_of_week bds_week bds_second_of_week
//   gps_minus_utc utc tai utc_provisional glonass_time glonass_n4 glonass_nt
//   unix rinex2_day rinex_long_start igs_wwwwd
// A quantity that does not exist at the epoch (the GPS weeks before
// 1980-01-06, Galileo before 1999-08-22, BeiDou before 2006-01-01 BDT, UTC,
// TAI, GLONASS and Unix time before the first leap-second entry, 1972-01-01)
// is null in JSON, empty in CSV and "-" in text.
//
// Number formats: every seconds field (the seconds of the calendar times,
// second_of_day, the seconds of week, unix) with N decimals, the record's
// `decimals` (0 to 9: the input's, at least 3, or --precision), cut toward
// the past; MJD and JD with max(9, N + 5) decimals and the decimal year with
// max(10, N + 8), rounded (half up), so that each holds the resolution of the
// seconds; a rounding never passes the end of the range (2199-12-31 ends at
// MJD 124592.99..., JD 2524593.499..., 2199.99...). With N = 9 every field
// read back as input gives the same nanosecond. Calendar times as ISO 8601
// YYYY-MM-DDTHH:MM:SS[.s...] (a second of 60 within an inserted leap second).
//
//   const EpochRecord r = ComputeRecord(epoch, LeapSecondList::BuiltIn(), 3);
//   WriteCsvHeader(std::cout);   // "gps_time,weekday,...,igs_wwwwd\n"
//   WriteCsvRecord(std::cout, r);  // "2018-06-15T13:45:30.500,Friday,166,...,20055\n"
//   WriteJsonRecord(std::cout, r); // {"gps_time":"2018-06-15T13:45:30.500",...}\n
//   WriteTextRecord(std::cout, r); // 14 labelled lines
//   AppendSummaryRecord(block, r); // "gps_time=2018-06-15T13:45:30.500 weekday=Friday ...\n"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

inline constexpr std::size_t kRecordFields = 27;
inline constexpr std::array<std::string_view, kRecordFields> kRecordKeys = {
    // GPS-time calendar
    "gps_time",
    "weekday",
    "day_of_year",
    "second_of_day",
    "decimal_year",
    "mjd",
    "jd",
    // GPS week
    "gps_week",
    "gps_day_of_week",
    "gps_second_of_week",
    "gps_week_10bit",
    "gps_rollovers",
    // Galileo and BeiDou weeks
    "gal_week",
    "gal_second_of_week",
    "bds_week",
    "bds_second_of_week",
    // UTC and TAI
    "gps_minus_utc",
    "utc",
    "tai",
    "utc_provisional",
    // GLONASS and Unix time
    "glonass_time",
    "glonass_n4",
    "glonass_nt",
    "unix",
    // file-name epochs
    "rinex2_day",
    "rinex_long_start",
    "igs_wwwwd",
};

// JD = MJD + 2400000.5: MJD 0 begins at JD 2400000.5.
inline constexpr std::int64_t kJdOfMjdZero = 2400000;  // + 0.5

// The decimals of MJD and JD, and of the decimal year, for seconds with
// `seconds_decimals` decimals: the same resolution, 86400 s to 10^5 of a
// day and about 3.2e7 s to 10^8 of a year.
constexpr std::uint32_t MjdDecimals(std::uint32_t seconds_decimals) {
  return seconds_decimals + 5 > 9 ? seconds_decimals + 5 : 9;
}
constexpr std::uint32_t DecimalYearDecimals(std::uint32_t seconds_decimals) {
  return seconds_decimals + 8 > 10 ? seconds_decimals + 8 : 10;
}
inline constexpr std::uint32_t kMaxSecondsDecimals = 9;

// Every quantity of one epoch. The `has_*` flags tell which exist.
struct EpochRecord {
  GpsTime epoch;              // GPS time, to the nanosecond
  std::uint32_t decimals;     // of every seconds field, [0, kMaxSecondsDecimals]
  CivilTime gps;              // calendar on GPS time
  std::uint32_t weekday;      // 0 = Sunday
  std::uint32_t day_of_year;  // [1, 366]
  std::int64_t nanos_of_day;  // [0, 86400e9)
  std::int32_t mjd_day;       // MJD of the GPS-time date
  bool has_gps_week;          // from 1980-01-06
  WeekTime gps_week;
  Week10 gps_week10;
  bool has_gal;  // from 1999-08-22
  WeekTime gal_week;
  bool has_bds;  // from 2006-01-01 00:00 BDT
  WeekTime bds_week;
  bool has_utc;  // from the first leap-second entry (1972-01-01)
  UtcTime utc;
  CivilTime tai;
  bool utc_provisional;  // the UTC day lies on or after the leap-second data's expiry
  CivilTime glonass;
  GlonassDay glonass_day;
  std::int64_t unix_nanos;
  std::array<char, 5> rinex2_day;
  std::array<char, 12> rinex_long_start;
  std::array<char, 8> igs_wwwwd;  // empty text without GPS week
};

// Every quantity of `epoch`, to be written with `decimals` decimals of the
// seconds. Contract: IsValid(epoch), decimals <= kMaxSecondsDecimals.
EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals);

// The output formats of a record.
enum class RecordFormat { kText, kCsv, kJson };

// The single-epoch output in `format`: the text layout, the CSV header and
// row, or one JSON object.
void WriteRecord(std::ostream& out, const EpochRecord& r, RecordFormat format);
// A batch record in `format` appended to `out`: the key=value summary, a CSV
// row, or a JSON line.
void AppendRecord(std::string& out, const EpochRecord& r, RecordFormat format);

// The CSV header line: the keys separated by commas, then a line end.
void WriteCsvHeader(std::ostream& out);
// One CSV row of the record: the fields in key order, empty for the missing ones.
void WriteCsvRecord(std::ostream& out, const EpochRecord& r);
// One JSON object on one line, then a line end (JSON Lines when repeated).
void WriteJsonRecord(std::ostream& out, const EpochRecord& r);
// The text layout: one labelled line per group, labels padded to one column.
void WriteTextRecord(std::ostream& out, const EpochRecord& r);

// The same CSV row and JSON line appended to `out` (a batch's output block),
// and the one-line summary of the batch's text output: "key=value" pairs
// separated by blanks, "-" for a missing field, then a line end.
void AppendCsvRecord(std::string& out, const EpochRecord& r);
void AppendJsonRecord(std::string& out, const EpochRecord& r);
void AppendSummaryRecord(std::string& out, const EpochRecord& r);

// The row of an epoch that is not there (a batch line rejected): every
// field missing, null (JSON), empty (CSV) or "-" (text summary), and a line
// end.
void AppendMissingRecord(std::string& out, RecordFormat format);

// The fields of a row of a kept table (`--batch --keep`): the record's
// fields in key order separated by `delimiter`, `missing` (at most 40
// characters) for a missing field, without a line end; every field missing
// when `r` is null. The fields hold no blank, comma, semicolon, bar, tab or
// quote, so no delimiter of a table needs quoting in them.
void AppendDelimitedFields(std::string& out, const EpochRecord* r, char delimiter,
                           std::string_view missing);
// The keys separated by `delimiter`, without a line end.
void AppendDelimitedKeys(std::string& out, char delimiter);

}  // namespace tolmerand
