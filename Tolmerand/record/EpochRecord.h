// Epoch record of the modern command line: every quantity of one epoch, and
// its writers (text for a person, one JSON object, one CSV row under a header).
//
// Keys, in output order (JSON keys and the CSV header):
//   gps_time weekday day_of_year second_of_day decimal_year mjd jd gps_seconds
//   gps_week gps_day_of_week gps_second_of_week gps_week_10bit gps_rollovers
//   gal_week gal_second_of_week bds_week bds_second_of_week
//   irn_week irn_second_of_week
//   gps_minus_utc utc tai tt utc_provisional glonass_time glonass_n4 glonass_nt
//   unix rinex2_day rinex_long_start igs_wwwwd
//   rinex_day_start rinex_hour_start rinex_quarter_start rinex2_daily rinex2_hourly
//   sinex file_period file_sampling
// and, after them, `elapsed` when the record has a second epoch (--since).
// The calendar quantities (day of year to JD, gps_seconds, the RINEX, IGS and
// SINEX epochs) are on GPS time. The file-name keys: rinex2_day the RINEX 2
// day and hour letter of the epoch ("166n"); rinex_long_start the epoch's own
// minute as a long name's YYYYDDDHHMM ("20181661345"); igs_wwwwd the IGS week
// and day; then the starts of the standard files that hold the epoch
// (gdata/FilePeriod.h): the daily, hourly and 15-minute files' YYYYDDDHHMM
// ("20181660000", "20181661300", "20181661345") and the RINEX 2 daily and
// hourly names' day, session and year DDD0.YY and DDDh.YY ("1660.18",
// "166n.18"). elapsed is the time from the second epoch to this one in SI
// seconds, leap seconds counted, negative when the second epoch is later.
// A quantity that does not exist at the epoch (the GPS weeks before
// 1980-01-06, Galileo and NavIC before 1999-08-22, BeiDou before 2006-01-01
// BDT, UTC, TAI, TT, GLONASS and Unix time before the first leap-second
// entry, 1972-01-01, GLONASS N4 and NT before their first four-year interval
// begins, 1996-01-01 00:00 GLONASS time) is null in JSON, empty in CSV and
// "-" in text; so are file_period and file_sampling unless the input was a
// file name that gives them (in seconds). A CSV row of one field that is
// missing is written "" (RFC 4180), not as an empty line readers skip.
//
// Number formats: every seconds field (the seconds of the calendar times,
// second_of_day, the seconds of week, unix) with N decimals, the record's
// `decimals` (0 to 9: the input's, at least 3, or --precision), cut toward
// the past; elapsed, a duration, with N decimals rounded to the nearest, a
// half away from zero (never "-0.000");
// MJD and JD with max(9, N + 5) decimals and the decimal year with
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
//
// A RecordOutput chooses what the writers write: the format, the keys and
// their order (--fields), or one line from a template (--format, whose fields
// are RecordTemplateFields(): every key, then the parts of a file name).
//   RecordOutput o{RecordFormat::kCsv, *ParseRecordKeys("utc,gps_week", why), std::nullopt};
//   AppendRecord(block, r, o);     // "2018-06-15T13:45:12.500,2005\n"
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/record/Template.h"
#include "gdata/Duration.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

inline constexpr std::size_t kRecordFields = 39;
inline constexpr std::array<std::string_view, kRecordFields> kRecordKeys = {
    // GPS-time calendar
    "gps_time",
    "weekday",
    "day_of_year",
    "second_of_day",
    "decimal_year",
    "mjd",
    "jd",
    "gps_seconds",
    // GPS week
    "gps_week",
    "gps_day_of_week",
    "gps_second_of_week",
    "gps_week_10bit",
    "gps_rollovers",
    // Galileo, BeiDou and NavIC weeks
    "gal_week",
    "gal_second_of_week",
    "bds_week",
    "bds_second_of_week",
    "irn_week",
    "irn_second_of_week",
    // UTC, TAI and TT
    "gps_minus_utc",
    "utc",
    "tai",
    "tt",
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
    // the starts of the files holding the epoch
    "rinex_day_start",
    "rinex_hour_start",
    "rinex_quarter_start",
    "rinex2_daily",
    "rinex2_hourly",
    "sinex",
    // the input file name's period and sampling
    "file_period",
    "file_sampling",
};

// The key of the time since a second epoch, after kRecordKeys in a record
// that has one; its field index is kRecordFields.
inline constexpr std::string_view kElapsedKey = "elapsed";
inline constexpr std::size_t kElapsedField = kRecordFields;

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

// What a file name gives besides its start: its period and the sampling of
// its data, in nanoseconds, 0 where it does not say (GnssNames.h).
struct FileSpans {
  bool from_file_name = false;  // the epoch was read from a file name
  std::int64_t period = 0;
  std::int64_t sampling = 0;
};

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
  WeekTime irn_week;  // NavIC, with has_gal: both begin on 1999-08-22
  bool has_utc;       // from the first leap-second entry (1972-01-01)
  UtcTime utc;
  CivilTime tai;
  CivilTime tt;
  bool utc_provisional;  // the UTC day lies on or after the leap-second data's expiry
  CivilTime glonass;
  std::optional<GlonassDay> glonass_day;  // from 1996-01-01 00:00 GLONASS time
  std::int64_t unix_nanos;
  std::array<char, 5> rinex2_day;
  std::array<char, 12> rinex_long_start;
  std::array<char, 8> igs_wwwwd;  // empty text without GPS week
  std::array<char, 15> sinex;
  FileSpans file;
  bool has_elapsed;  // a second epoch was given
  Elapsed elapsed;   // from the second epoch to `epoch`
};

// Every quantity of `epoch`, to be written with `decimals` decimals of the
// seconds, the time elapsed since `since` when given, and `file`, what the
// input's file name gave. Contract: IsValid(epoch), IsValid(*since),
// decimals <= kMaxSecondsDecimals.
EpochRecord ComputeRecord(GpsTime epoch, const LeapSecondList& leaps, std::uint32_t decimals,
                          std::optional<GpsTime> since = std::nullopt, const FileSpans& file = {});

// The output formats of a record.
enum class RecordFormat { kText, kCsv, kJson };

// What the writers write of a record.
//   format  text, CSV or JSON
//   keys    --fields: the fields (indexes of kRecordKeys, kElapsedField for
//           elapsed) in this order; empty: every key, and elapsed when the
//           record has it. Text with keys is the one line of key=value pairs.
//   line    --format: one line from this template (fields of
//           RecordTemplateFields()) instead of `format` and `keys`
struct RecordOutput {
  RecordFormat format = RecordFormat::kText;
  std::vector<std::size_t> keys;
  std::optional<Template> line;
};

// The fields of a --fields list "KEY[,KEY...]", in its order; nullopt and the
// reason ("unknown key 'x'; the keys are: gps_time ...") for an empty or
// unknown key, and for a key named twice (a JSON object has each name once).
// `hint`, when given, receives "did you mean 'utc'?" for an unknown key near
// a key (DidYouMean, Tolmerand/cli/Suggest.h), else is cleared.
std::optional<std::vector<std::size_t>> ParseRecordKeys(std::string_view list, std::string& why,
                                                        std::string* hint = nullptr);
// Every key a --fields list may name, separated by blanks.
std::string RecordKeyList();

// The fields a --format template may name: every key of kRecordKeys, then
// elapsed, then the parts of a file name (kNamePartFields) of the GPS-time
// calendar, each with its kind (a seconds field is a count, cut toward the
// past; MJD, JD and the decimal year are measures, rounded).
std::span<const TemplateField> RecordTemplateFields();

// True when `output` names elapsed (in its keys or its template).
bool NamesElapsed(const RecordOutput& output);

// The single-epoch output: the text layout (or, with keys, the line of
// key=value pairs), the CSV header and row, one JSON object, or the
// template's line.
void WriteRecord(std::ostream& out, const EpochRecord& r, const RecordOutput& output);
// A record of a batch or a range appended to `out`, a line end included: the
// key=value summary, a CSV row, a JSON line, or the template's line.
void AppendRecord(std::string& out, const EpochRecord& r, const RecordOutput& output);
// The CSV header line of `output` (keys, or every key and elapsed when
// `elapsed`); empty for the other formats.
std::string RecordHeader(const RecordOutput& output, bool elapsed);

// The CSV header line: the keys of kRecordKeys separated by commas, then a
// line end.
void WriteCsvHeader(std::ostream& out);
// One CSV row of the record: the fields in key order, empty for the missing ones.
void WriteCsvRecord(std::ostream& out, const EpochRecord& r);
// One JSON object on one line, then a line end (JSON Lines when repeated).
void WriteJsonRecord(std::ostream& out, const EpochRecord& r);
// The text layout: one labelled line per group, labels padded to one column.
void WriteTextRecord(std::ostream& out, const EpochRecord& r);

// The same CSV row and JSON line appended to `out` (a batch's output block),
// and the one-line summary of the batch's text output: "key=value" pairs
// separated by blanks, "-" for a missing field, then a line end. Each ends
// with elapsed when the record has it.
void AppendCsvRecord(std::string& out, const EpochRecord& r);
void AppendJsonRecord(std::string& out, const EpochRecord& r);
void AppendSummaryRecord(std::string& out, const EpochRecord& r);

// The rows of a batch's table (Tolmerand/batch/BatchCommand.h) name the fields of
// `keys`, the indexes of kRecordKeys and kElapsedField of --fields in their
// order, or when `keys` is empty every key of kRecordKeys, then elapsed when
// `elapsed` (--since).
//
// The row of an epoch that is not there (a batch line rejected): those
// fields, each missing, null (JSON), empty (CSV) or "-" (text summary), and
// a line end.
void AppendMissingRecord(std::string& out, RecordFormat format, std::span<const std::size_t> keys,
                         bool elapsed);

// The fields of a row of a kept table (`--batch --keep`): the record's
// fields separated by `delimiter`, `missing` (at most 40 characters) for a
// missing field, without a line end; every field missing when `r` is null.
// The fields hold no blank, comma, semicolon, bar, tab or quote, so no
// delimiter of a table needs quoting in them.
void AppendDelimitedFields(std::string& out, const EpochRecord* r,
                           std::span<const std::size_t> keys, bool elapsed, char delimiter,
                           std::string_view missing);
// The keys of those fields separated by `delimiter`, without a line end.
void AppendDelimitedKeys(std::string& out, std::span<const std::size_t> keys, bool elapsed,
                         char delimiter);

}  // namespace tolmerand
