// Fuzzes batch conversion of tables, `tolmerand --batch --gps` with
// --columns, --delimiter, --comment, --header, --keep, --sow-unit,
// --on-error and --line-numbers, run in-process on a file of the input.
//
// Input bytes: byte 0 chooses the delimiter (bits 0-2), --header (0x08),
// --keep (0x10) and the columns by name (0x20, with --header); byte 1 the
// output (bits 0-1: text, CSV, JSON), --on-error (bits 2-3: skip, keep,
// stop) and --line-numbers (0x40); byte 2 the week's and the second's
// columns (bits 0-1 and 2-3), the unit of the second (bits 4-5: s, ms, us,
// ns) and the comment characters (bits 6-7: "#%", none, "#", ";"); the rest
// is the file.
//
// The run's whole output, messages and status are compared with a model of
// every line: the lines as the line reader gives them, the fields of each as
// the model of fuzz/columns_model.h reads them (comments, quotes, the header
// and its names), the values in their columns and unit, the epoch of those
// values read by the library's ParseEpoch (so the batch's short way for
// plain week lines is checked against it), and the row the options make of
// the record or of a rejected line's reason: the line number, the kept line
// with the fields added before its comment, the input's columns as JSON,
// the error field.
#include <cstdint>
#include <string>
#include <vector>

#include "Tolmerand/EpochInput.h"
#include "Tolmerand/EpochRecord.h"
#include "Tolmerand/Process.h"
#include "Tolmerand/TableRows.h"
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
};

// The lines of a file as the line reader gives them: LF or CRLF ends, the
// last line without one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string Quoted(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos) return text;
  std::string q = "\"";
  for (const char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string KeysJoined(char delimiter) {
  std::string keys;
  for (const std::string_view k : tolmerand::kRecordKeys)
    keys += (keys.empty() ? "" : std::string(1, delimiter)) + std::string(k);
  return keys;
}

// The rows of the model: a record's (its CSV, JSON and summary lines, as
// the record writers give them) or a rejected line's (`record` empty).
class RowModel {
 public:
  explicit RowModel(const Options& o)
      : o_(o),
        blank_runs_(o.delimiter == tolmerand::kBlankRuns),
        d_(blank_runs_ ? ' ' : o.delimiter),
        missing_(o.format == RecordFormat::kCsv && !blank_runs_ ? "" : "-") {}

  std::string Header() const {
    if (o_.format != RecordFormat::kCsv || o_.keep) return "";
    return (o_.numbers ? "line," : "") + KeysJoined(',') + (o_.on_error == 1 ? ",error" : "") +
           "\n";
  }
  std::string KeptHeader(const std::string& line, std::size_t data_end) const {
    return line.substr(0, data_end) + d_ + (o_.numbers ? "line" + std::string(1, d_) : "") +
           KeysJoined(d_) + (o_.on_error == 1 ? d_ + std::string("error") : "") +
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
    } else {
      for (const std::string_view k : tolmerand::kRecordKeys) {
        csv += csv.empty() && json.empty() ? "" : ",";
        json += (json.empty() ? "\"" : ",\"") + std::string(k) + "\":null";
        summary += (summary.empty() ? "" : " ") + std::string(k) + "=-";
      }
    }
    if (o_.keep && o_.format != RecordFormat::kJson) {
      std::string fields;  // the CSV row's fields in the table's delimiter
      std::size_t start = 0;
      for (std::size_t i = 0; i < tolmerand::kRecordFields; ++i) {
        std::size_t comma = csv.find(',', start);
        if (comma == std::string::npos) comma = csv.size();
        const std::string f = csv.substr(start, comma - start);
        fields += (i > 0 ? std::string(1, d_) : "") + (f.empty() ? missing_ : f);
        start = comma + 1;
      }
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
  bool blank_runs_;
  char d_;
  std::string missing_;
};

// The line's columns as a JSON object: keyed by the header's names, a name
// that is empty or repeats an earlier one, and a column beyond them, by the
// column's number.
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
    tolmerand::AppendJsonString(object, m.fields[i].text);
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
      const std::size_t first = line.find_first_not_of(" \t");
      const bool kept_as_is = o.keep && o.format != RecordFormat::kJson;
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
              e.err += "tolmerand: line " + std::to_string(n) + ": " +
                       tolmerand::Printable("no column '" + std::string(wanted[k]) +
                                            "' in the header (" + list + ")") +
                       "\n";
              e.status = 1;
              return e;
            }
            *targets[k] = i + 1;
          }
        }
        if (kept_as_is) e.out += rows.KeptHeader(line, data_end);
        continue;
      }
      // The first fault or empty value in column order, then a missing column.
      const std::size_t spec[] = {week, sow};
      const std::string label[] = {"column " + std::to_string(week) + (o.names ? " (week)" : ""),
                                   "column " + std::to_string(sow) + (o.names ? " (tow)" : "")};
      std::string values[2];
      for (std::size_t index = 1; index <= m.fields.size() && why.empty(); ++index)
        for (int k = 0; k < 2 && why.empty(); ++k) {
          if (spec[k] != index) continue;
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
          if (spec[k] > count && (pick < 0 || spec[k] < spec[pick])) pick = k;
        if (pick >= 0)
          why = label[pick] + " missing: the line has " + std::to_string(count) +
                (count == 1 ? " column" : " columns");
      }
      const tolmerand::SecondsUnitInfo& unit =
          tolmerand::kSecondsUnits[static_cast<std::size_t>(o.unit)];
      if (why.empty() && !fuzzing::ModelSeconds(values[1], unit.decimals, values[1]))
        why = label[1] + ": '" + m.fields[sow - 1].text + "' is no decimal number of " +
              std::string(unit.name);
      if (why.empty()) {
        const std::string_view v[] = {values[0], values[1]};
        if (const std::optional<tolmerand::ParsedEpoch> epoch =
                tolmerand::ParseEpoch(gps, v, false, tolmerand::LeapSecondList::BuiltIn(), why)) {
          const tolmerand::EpochRecord record = tolmerand::ComputeRecord(
              epoch->time, tolmerand::LeapSecondList::BuiltIn(), epoch->decimals);
          std::string input;
          if (o.keep && o.format == RecordFormat::kJson) input = InputObject(names, m);
          e.out += rows.Row(n, &record, "", line, data_end, input);
          continue;
        }
      }
    }
    e.err += "tolmerand: line " + std::to_string(n) + ": " + tolmerand::Printable(why) + "\n";
    e.status = 1;
    if (o.on_error == 2) break;
    if (o.on_error == 1) {
      std::string input = "{}";
      if (!too_long && o.keep && o.format == RecordFormat::kJson) input = InputObject(names, m);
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
