// The writers of the epoch record (gdata/EpochRecord.h) on the modern
// command line: text for a person, one JSON object, one CSV row under a
// header, the key=value summary of a batch, the rows of a kept table and
// --format lines, and the --fields list. Each is a loop over the rows of
// kRecordFieldRows.
//
// Keys, in output order (JSON keys and the CSV header): those of
// kRecordFieldRows but elapsed, then `elapsed` when the record has a second
// epoch (--since). A quantity that does not exist at the epoch (the GPS weeks
// before 1980-01-06, Galileo and NavIC before 1999-08-22, BeiDou before
// 2006-01-01 BDT, UTC, TAI, TT, GLONASS and Unix time before the first
// leap-second entry, 1972-01-01, GLONASS N4 and NT before 1996-01-01 00:00
// GLONASS time) is null in JSON, empty in CSV and "-" in text; so are
// file_period and file_sampling unless the input was a file name that gives
// them (in seconds). A CSV row of one field that is missing is written ""
// (RFC 4180), not as an empty line readers skip. The fields' texts and their
// decimals are those of gdata/EpochRecord.h.
//
//   const EpochRecord r = ComputeRecord(epoch, LeapSecondList::BuiltIn(), 3);
//   WriteCsvHeader(std::cout);   // "gps_time,weekday,...,file_sampling\n"
//   WriteCsvRecord(std::cout, r);  // "2018-06-15T13:45:30.500,Friday,166,...\n"
//   WriteJsonRecord(std::cout, r); // {"gps_time":"2018-06-15T13:45:30.500",...}\n
//   WriteTextRecord(std::cout, r); // labelled lines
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
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/record/Template.h"
#include "gdata/EpochRecord.h"

namespace tolmerand {

// The keys of the outputs, in their order (elapsed comes after them, field
// index kElapsedField, in a record that has it).
inline constexpr std::size_t kRecordFields = kRecordKeyCount;
inline constexpr std::array<std::string_view, kRecordFields> kRecordKeys = [] {
  std::array<std::string_view, kRecordFields> keys{};
  for (std::size_t k = 0; k < kRecordFields; ++k) keys[k] = kRecordFieldRows[k].key;
  return keys;
}();
inline constexpr std::string_view kElapsedKey = kRecordFieldRows[kElapsedField].key;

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
