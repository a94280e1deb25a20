// Fuzzes batch conversion of tables, `tolmerand --batch --gps` with
// --columns, --delimiter, --comment, --header, --keep, --sow-unit,
// --on-error and --line-numbers, and with --fields, --since and --add, run
// in-process on a file of the input.
//
// Input bytes: byte 0 chooses the delimiter (bits 0-2), --header (0x08),
// --keep (0x10), the columns by name (0x20, with --header), --fields
// utc,gps_week,file_period,gps_day_of_week (0x40; and elapsed with --since) and
// --since 2005 0 (0x80); byte 1 the output (bits 0-1: text, CSV, JSON),
// --on-error (bits 2-3: skip, keep, stop), --line-numbers (0x40) and
// --add 1d (0x80); byte 2 the week's and the second's columns (bits 0-1 and
// 2-3), the unit of the second (bits 4-5: s, ms, us, ns) and the comment
// characters (bits 6-7: "#%", none, "#", ";"); the rest is the file.
//
// The run's whole output, messages and status are compared with a model of
// every line: the lines as the line reader gives them (ended by LF, CRLF or
// a lone CR), the fields of each as
// the model of fuzz/columns_model.h reads them (comments, quotes, the header
// and its names), the values in their columns and unit, the epoch of those
// values read by the library's ParseEpoch (so the batch's short way for
// plain week lines is checked against it), and the row the options make of
// the record or of a rejected line's reason: the line number, the kept line
// with the fields added before its comment, the input's columns as JSON,
// its numbers as numbers, the error field; the fields of --fields picked
// by their keys from the record's whole CSV row, JSON object and summary,
// elapsed after every key with --since; the epoch moved by a day with --add,
// refused past the end of the range; in a table kept as text, a line refused
// when a field's quoting is malformed or its count of fields is not the
// header's (its row then the header's count of missing columns, as a too long
// line's), and a header of malformed quoting ending the run.
#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/record/EpochRecord.h"
#include "Tolmerand/Process.h"
#include "Tolmerand/batch/TableRows.h"
#include "fuzz/columns_model.h"
#include "fuzz/harness.h"
#include "fuzz/modern_harness.h"

namespace {

using fuzzing::ColumnsModel;
using fuzzing::Fail;
using fuzzing::ModelLine;
using tolmerand::RecordFormat;

constexpr std::size_t kMaxLine = 4096;

struct Options {
  char delimiter;
  bool header, keep, names;
  RecordFormat format;
  int on_error;  // 0 skip, 1 keep, 2 stop
  bool numbers;
  std::size_t week, sow;  // columns from 1
  int unit;               // 0 s .. 3 ns
  std::string comment;
  bool fields, since, add;
};

// The fields --fields names, elapsed as kRecordFields.
constexpr std::size_t kElapsed = tolmerand::kRecordFields;
std::size_t KeyIndex(std::string_view key) {
  std::size_t k = 0;
  while (k < tolmerand::kRecordFields && tolmerand::kRecordKeys[k] != key) ++k;
  return k;
}
std::string KeyName(std::size_t k) {
  return k < tolmerand::kRecordFields ? std::string(tolmerand::kRecordKeys[k]) : "elapsed";
}
// The keys of every row: those of --fields, else every key; elapsed last
// with --since.
std::vector<std::size_t> RowKeys(const Options& o) {
  std::vector<std::size_t> keys;
  if (o.fields) {
    keys = {KeyIndex("utc"), KeyIndex("gps_week"), KeyIndex("file_period"),
            KeyIndex("gps_day_of_week")};
  } else {
    for (std::size_t k = 0; k < tolmerand::kRecordFields; ++k) keys.push_back(k);
  }
  if (o.since) keys.push_back(kElapsed);
  return keys;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// The parts of a whole row (one per field, elapsed last) of `keys`, joined.
std::string Pick(const std::vector<std::string>& parts, const std::vector<std::size_t>& keys,
                 char separator) {
  std::string row;
  for (std::size_t i = 0; i < keys.size(); ++i)
    row += (i > 0 ? std::string(1, separator) : "") + parts.at(keys[i]);
  return row;
}

// The lines of a file as the line reader gives them: a line feed, a
// carriage return and a line feed, or a carriage return alone ends each,
// the last line without one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::string Quoted(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos) return text;
  std::string q = "\"";
  for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string KeysJoined(const std::vector<std::size_t>& keys, char delimiter) {
  std::string joined;
  for (std::size_t i = 0; i < keys.size(); ++i)
    joined += (i > 0 ? std::string(1, delimiter) : "") + KeyName(keys[i]);
  return joined;
}

// The rows of the model: a record's (its CSV, JSON and summary lines, as
// the record writers give them) or a rejected line's (`record` empty).
class RowModel {
 public:
  explicit RowModel(const Options& o)
      : o_(o),
        keys_(RowKeys(o)),
        blank_runs_(o.delimiter == tolmerand::kBlankRuns),
        d_(blank_runs_ ? ' ' : o.delimiter),
        missing_(o.format == RecordFormat::kCsv && !blank_runs_ ? "" : "-") {}

  std::string Header() const {
    if (o_.format != RecordFormat::kCsv || o_.keep) return "";
    return (o_.numbers ? "line," : "") + KeysJoined(keys_, ',') +
           (o_.on_error == 1 ? ",error" : "") + "\n";
  }
  // The columns of a kept line that is not written: `n` missing values.
  std::string MissingColumns(std::size_t n) const {
    std::string columns;
    for (std::size_t i = 0; i < n; ++i) columns += (i > 0 ? std::string(1, d_) : "") + missing_;
    return columns;
  }
  std::string KeptHeader(const std::string& line, std::size_t data_end) const {
    return line.substr(0, data_end) + d_ + (o_.numbers ? "line" + std::string(1, d_) : "") +
           KeysJoined(keys_, d_) + (o_.on_error == 1 ? d_ + std::string("error") : "") +
           line.substr(data_end) + "\n";
  }

  // `record`: null for a rejected line (`why`). `line` and `data_end`: the
  // line as kept; `input`: the JSON object of its columns.
  std::string Row(std::uint64_t n, const tolmerand::EpochRecord* record, const std::string& why,
                  const std::string& line, std::size_t data_end, const std::string& input) const {
    const bool errors = o_.on_error == 1;
    const std::string reason = tolmerand::Printable(why);
    const std::string number = std::to_string(n);
    std::string csv, json, summary;
    if (record != nullptr) {
      tolmerand::AppendCsvRecord(csv, *record);
      tolmerand::AppendJsonRecord(json, *record);
      tolmerand::AppendSummaryRecord(summary, *record);
      csv.pop_back();
      json = json.substr(1, json.size() - 3);
      summary.pop_back();
      // The whole rows' fields hold no separator: picked by position.
      csv = Pick(SplitAt(csv, ','), keys_, ',');
      json = Pick(SplitAt(json, ','), keys_, ',');
      summary = Pick(SplitAt(summary, ' '), keys_, ' ');
    } else {
      for (std::size_t i = 0; i < keys_.size(); ++i) {
        const std::string k = KeyName(keys_[i]);
        csv += i > 0 ? "," : "";
        json += (i > 0 ? ",\"" : "\"") + k + "\":null";
        summary += (i > 0 ? " " : "") + k + "=-";
      }
    }
    if (o_.keep && o_.format != RecordFormat::kJson) {
      std::string fields;  // the CSV row's fields in the table's delimiter
      const std::vector<std::string> parts = SplitAt(csv, ',');
      for (std::size_t i = 0; i < parts.size(); ++i)
        fields += (i > 0 ? std::string(1, d_) : "") + (parts[i].empty() ? missing_ : parts[i]);
      std::string row = line.substr(0, data_end) + d_ + (o_.numbers ? number + d_ : "") + fields;
      if (errors)
        row += d_ + (record != nullptr ? missing_ : blank_runs_ ? reason : Quoted(reason, d_));
      return row + line.substr(data_end) + "\n";
    }
    switch (o_.format) {
      case RecordFormat::kText:
        return (o_.numbers ? "line=" + number + " " : "") + summary +
               (record == nullptr ? " error=" + reason : "") + "\n";
      case RecordFormat::kCsv:
        return (o_.numbers ? number + "," : "") + csv +
               (errors ? "," + (record == nullptr ? Quoted(reason, ',') : "") : "") + "\n";
      case RecordFormat::kJson: {
        std::string row = "{" + (o_.numbers ? "\"line\":" + number + "," : "");
        if (o_.keep) row += "\"input\":" + input + ",";
        row += json;
        if (errors) {
          row += ",\"error\":";
          if (record != nullptr) {
            row += "null";
          } else {
            tolmerand::AppendJsonString(row, reason);
          }
        }
        return row + "}\n";
      }
    }
    return "";
  }

 private:
  const Options& o_;
  std::vector<std::size_t> keys_;
  bool blank_runs_;
  char d_;
  std::string missing_;
};

// The line's columns as a JSON object: keyed by the header's names, a name
// that is empty or repeats an earlier one, and a column beyond them, by the
// column's number; a column whose text is a JSON number (RFC 8259's grammar,
// as a regular expression) as it is, the others as strings.
std::string InputObject(const std::vector<std::string>& names, const ModelLine& m) {
  std::string object = "{";
  for (std::size_t i = 0; i < m.fields.size(); ++i) {
    if (i > 0) object += ',';
    bool named = i < names.size() && !names[i].empty();
    for (std::size_t j = 0; named && j < i; ++j) named = names[j] != names[i];
    if (named) {
      tolmerand::AppendJsonString(object, names[i]);
    } else {
      object += "\"" + std::to_string(i + 1) + "\"";
    }
    object += ':';
    static const std::regex kNumber(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    if (std::regex_match(m.fields[i].text, kNumber)) {
      object += m.fields[i].text;
    } else {
      tolmerand::AppendJsonString(object, m.fields[i].text);
    }
  }
  return object + "}";
}

struct Expected {
  std::string out, err;
  int status = 0;
};

Expected Model(const Options& o, const std::string& file) {
  tolmerand::ColumnFormat f;
  f.delimiter = o.delimiter;
  f.comment = o.comment;
  const ColumnsModel columns{f};
  const RowModel rows(o);
  const tolmerand::InputForm& gps = *tolmerand::FindInputForm("--gps");
  Expected e;
  e.out = rows.Header();
  bool header_seen = !o.header;
  std::vector<std::string> names;
  std::size_t week = o.week, sow = o.sow;
  std::uint64_t n = 0;
  const bool kept_as_is = o.keep && o.format != RecordFormat::kJson;
  // Why a line of data cannot stand in a kept table as it is written: a
  // field with malformed quoting, or another count of fields than the
  // header's; empty when it can.
  const auto not_keepable = [&](const ModelLine& line) -> std::string {
    for (std::size_t i = 0; i < line.fields.size(); ++i)
      if (!line.fields[i].fault.empty())
        return "column " + std::to_string(i + 1) + ": " + line.fields[i].fault;
    const std::size_t count = line.fields.size();
    if (o.header && count != names.size())
      return "the line has " + std::to_string(count) + (count == 1 ? " column" : " columns") +
             ", the header " + std::to_string(names.size());
    return "";
  };
  for (std::string line : SplitLines(file)) {
    ++n;
    std::string why;
    std::size_t data_end = 0;
    ModelLine m;
    const bool too_long = line.size() > kMaxLine;
    if (too_long) {
      why = "longer than 4096 bytes, skipped";
      line.clear();
    } else {
      if (n == 1 && line.rfind("\xef\xbb\xbf", 0) == 0) line.erase(0, 3);  // a byte-order mark
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t first = columns.FirstNonBlank(line);
      if (first == std::string::npos || columns.Comment(line[first])) {
        if (kept_as_is) e.out += line + "\n";
        continue;
      }
      m = columns.Split(line);
      data_end = m.data_end;
      if (!header_seen) {
        header_seen = true;
        for (const fuzzing::ModelField& field : m.fields) names.push_back(field.text);
        if (o.names) {
          std::size_t* targets[] = {&week, &sow};
          const char* wanted[] = {"week", "tow"};
          for (int k = 0; k < 2; ++k) {
            std::size_t i = 0;
            while (i < names.size() && names[i] != wanted[k]) ++i;
            if (i == names.size()) {
              std::string list;
              for (std::size_t j = 0; j < names.size(); ++j) list += (j > 0 ? ", " : "") + names[j];
              // A header of one column holding a comma or a semicolon (not the
              // delimiter, so quoted) hints at that delimiter.
              std::string hint;
              const std::size_t at = names.size() == 1 ? names[0].find_first_of(",;") : std::string::npos;
              if (at != std::string::npos && names[0][at] != o.delimiter)
                hint = "; with --delimiter '" + std::string(1, names[0][at]) + "'?";
              e.err += "tolmerand: line " + std::to_string(n) + ": " +
                       tolmerand::Printable("no column '" + std::string(wanted[k]) +
                                            "' in the header (" + list + ")" + hint) +
                       "\n";
              e.status = 1;
              return e;
            }
            *targets[k] = i + 1;
          }
        }
        if (kept_as_is) {
          for (std::size_t i = 0; i < m.fields.size(); ++i) {
            if (m.fields[i].fault.empty()) continue;
            e.err += "tolmerand: line " + std::to_string(n) + ": the header: column " +
                     std::to_string(i + 1) + ": " + m.fields[i].fault + "\n";
            e.status = 1;
            return e;
          }
          e.out += rows.KeptHeader(line, data_end);
        }
        continue;
      }
      // The first fault or empty value in column order, then a missing column.
      const std::size_t picked[] = {week, sow};
      const std::string label[] = {"column " + std::to_string(week) + (o.names ? " (week)" : ""),
                                   "column " + std::to_string(sow) + (o.names ? " (tow)" : "")};
      std::string values[2];
      for (std::size_t index = 1; index <= m.fields.size() && why.empty(); ++index)
        for (int k = 0; k < 2 && why.empty(); ++k) {
          if (picked[k] != index) continue;
          const fuzzing::ModelField& field = m.fields[index - 1];
          if (!field.fault.empty()) {
            why = label[k] + ": " + field.fault;
          } else if (field.text.empty()) {
            why = label[k] + " is empty";
          } else {
            values[k] = field.text;
          }
        }
      if (why.empty()) {  // the smallest column beyond the line; of two equal, the week's
        const std::size_t count = m.fields.size();
        int pick = -1;
        for (int k : {0, 1})
          if (picked[k] > count && (pick < 0 || picked[k] < picked[pick])) pick = k;
        if (pick >= 0)
          why = label[pick] + " missing: the line has " + std::to_string(count) +
                (count == 1 ? " column" : " columns");
      }
      const tolmerand::SecondsUnitInfo& unit =
          tolmerand::kSecondsUnits[static_cast<std::size_t>(o.unit)];
      if (why.empty() && !fuzzing::ModelSeconds(values[1], unit.decimals, values[1]))
        why = label[1] + ": '" + m.fields[sow - 1].text + "' is no decimal number of " +
              std::string(unit.name);
      if (why.empty() && kept_as_is) why = not_keepable(m);
      std::optional<tolmerand::ParsedEpoch> epoch;
      if (why.empty()) {
        const std::string_view v[] = {values[0], values[1]};
        // The values are seconds already; the unit they were written in
        // shapes the hint of a second of week out of range.
        tolmerand::ReadOptions read;
        read.sow_unit = unit.unit;
        read.in_seconds = true;
        epoch = tolmerand::ParseEpoch(gps, v, read, tolmerand::LeapSecondList::BuiltIn(), why);
      }
      if (epoch && o.add) {  // a day of SI seconds on the GPS scale
        epoch->time.nanos += 86400 * tolmerand::kNanosPerSecond;
        if (!tolmerand::IsValid(epoch->time)) {
          why =
              "--add: it moves the epoch out of 1901-01-01T00:00:00.000000000 .. "
              "2199-12-31T23:59:59.999999999 GPS";
          epoch.reset();
        }
      }
      if (epoch) {
        const std::optional<tolmerand::GpsTime> since =
            o.since ? std::optional(tolmerand::GpsTime{2005 * 604800 * tolmerand::kNanosPerSecond})
                    : std::nullopt;  // week 2005, second 0
        const tolmerand::EpochRecord record = tolmerand::ComputeRecord(
            epoch->time, tolmerand::LeapSecondList::BuiltIn(), epoch->decimals, since);
        std::string input;
        if (o.keep && o.format == RecordFormat::kJson) input = InputObject(names, m);
        e.out += rows.Row(n, &record, "", line, data_end, input);
        continue;
      }
    }
    e.err += "tolmerand: line " + std::to_string(n) + ": " + tolmerand::Printable(why) + "\n";
    e.status = 1;
    if (o.on_error == 2) break;
    if (o.on_error == 1) {
      std::string input = "{}";
      if (!too_long && o.keep && o.format == RecordFormat::kJson) input = InputObject(names, m);
      if (kept_as_is && (too_long || !not_keepable(m).empty())) {
        // Not written: the header's count of missing columns (else the line's).
        line = rows.MissingColumns(
            o.header && !names.empty() ? names.size() : std::max<std::size_t>(m.fields.size(), 1));
        data_end = line.size();
      }
      e.out += rows.Row(n, nullptr, why, line, data_end, input);
    }
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  static constexpr char kDelimiters[] = {tolmerand::kBlankRuns, ',', ';', '|', '\t'};
  static const char* const kDelimiterNames[] = {"blanks", ",", ";", "|", "tab"};
  static const char* const kComments[] = {"#%", "", "#", ";"};
  static const char* const kFormats[] = {"", "--csv", "--json"};
  static const char* const kOnError[] = {"skip", "keep", "stop"};
  Options o;
  const std::size_t delimiter = (data[0] & 7u) % 5;
  o.delimiter = kDelimiters[delimiter];
  o.header = (data[0] & 0x08) != 0;
  o.keep = (data[0] & 0x10) != 0;
  o.names = o.header && (data[0] & 0x20) != 0;
  o.format = static_cast<RecordFormat>((data[1] & 3) % 3);
  o.on_error = ((data[1] >> 2) & 3) % 3;
  o.numbers = (data[1] & 0x40) != 0;
  o.week = 1 + (data[2] & 3);
  o.sow = 1 + ((data[2] >> 2) & 3);
  o.unit = (data[2] >> 4) & 3;
  o.comment = kComments[data[2] >> 6];
  o.fields = (data[0] & 0x40) != 0;
  o.since = (data[0] & 0x80) != 0;
  o.add = (data[1] & 0x80) != 0;
  if (o.comment == ";" && o.delimiter == ';') o.comment = "#";
  const std::string file = input.substr(3);

  static fuzzing::MemoryFile memory("batchtable");  // named /dev/fd/N in the arguments
  memory.Set(file);
  std::vector<std::string> args = {
      "--batch",     "--gps",
      "--delimiter", kDelimiterNames[delimiter],
      "--comment",   o.comment,
      "--columns",   o.names ? "week,tow" : std::to_string(o.week) + "," + std::to_string(o.sow),
      "--on-error",  kOnError[o.on_error],
      "--sow-unit",  std::string(tolmerand::kSecondsUnits[static_cast<std::size_t>(o.unit)].name)};
  if (o.format != RecordFormat::kText) args.emplace_back(kFormats[static_cast<int>(o.format)]);
  if (o.header) args.emplace_back("--header");
  if (o.keep) args.emplace_back("--keep");
  if (o.numbers) args.emplace_back("--line-numbers");
  if (o.fields) {
    args.emplace_back("--fields");
    args.emplace_back(std::string("utc,gps_week,file_period,gps_day_of_week") +
                      (o.since ? ",elapsed" : ""));
  }
  if (o.since) args.insert(args.end(), {"--since", "2005", "0"});
  if (o.add) args.insert(args.end(), {"--add", "1d"});
  args.push_back(memory.path());
  const fuzzing::ModernOutcome run = fuzzing::RunModernArgs(args, input);
  const int status = run.status;
  const std::string& out = run.out;
  const std::string& err = run.err;
  const Expected e = Model(o, file);
  if (status != e.status)
    Fail("status " + std::to_string(status) + ", the model's " + std::to_string(e.status), input,
         out, err);
  if (err != e.err) Fail("messages differ from the model's:\n" + e.err, input, out, err);
  if (out != e.out) Fail("output differs from the model's:\n" + e.out, input, out, err);
  return 0;
}
