#include "Tolmerand/batch/BatchCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <ostream>
#include <span>
#include <sstream>
#include <vector>

#include "Tolmerand/LineReader.h"
#include "Tolmerand/Process.h"
#include "Tolmerand/batch/Batch.h"
#include "Tolmerand/batch/TableRows.h"

namespace tolmerand {
namespace {

// Length of the leading run of non-blanks of `s`.
std::size_t WordEnd(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !IsBatchBlank(s[end])) ++end;
  return end;
}

// Splits at runs of blanks and tabs into `parts`; `count` is the number of
// values found, also beyond the size of `parts`.
void Split(std::string_view s, std::array<std::string_view, 4>& parts, std::size_t& count) {
  count = 0;
  for (;;) {
    s = TrimBatchBlanks(s);
    if (s.empty()) return;
    const std::size_t end = WordEnd(s);
    if (count < parts.size()) parts[count] = s.substr(0, end);
    ++count;
    s.remove_prefix(end);
  }
}

std::string Values(std::size_t n) { return n == 1 ? "1 value" : std::to_string(n) + " values"; }

// The reason for a line that names no form a line may hold: the type codes
// and the forms with values, from the table of forms.
std::string NoForm(std::string_view name) {
  std::string first, last, options;
  for (const InputForm& f : InputForms()) {
    if (f.ValueCount() == 0) continue;
    if (!f.IsOption()) {
      (first.empty() ? first : last) = f.name;
      continue;
    }
    if (!options.empty()) options += ", ";
    options += f.name;
  }
  return "'" + std::string(name) + "' is no type code " + first + "-" + last +
         " and no input form (" + options + ")";
}

std::string Columns(std::size_t n) { return n == 1 ? "1 column" : std::to_string(n) + " columns"; }

// The line without the carriage return that may end it.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A line written back with --keep: its text and the end of its data; or,
// for a rejected line that cannot stand in the table as it is written,
// `missing` columns of missing values instead.
struct Kept {
  std::string_view line;
  std::size_t data_end;
  std::size_t missing = 0;
};

// The rows of the output with what the options add to the records: the
// line number, the error field, the kept line. The records name the keys of
// --fields, else every key and elapsed with --since.
class RowWriter {
 public:
  explicit RowWriter(const BatchOptions& options)
      : output_(options.output),
        format_(options.output.format),
        elapsed_(options.since.has_value()),
        numbers_(options.line_numbers),
        errors_(options.on_error == OnError::kKeep),
        keep_(options.keep),
        delimiter_(OutputDelimiter(options.columns.delimiter)),
        quote_(options.columns.delimiter != kBlankRuns),
        // A kept table of blank runs cannot hold an empty field.
        missing_(format_ == RecordFormat::kCsv && quote_ ? "" : "-") {
    record_.reserve(4096);
  }

  // True when the records go out as they are (and only then may they be
  // the lines of a template: PrepareBatchOptions sees to it).
  bool plain() const { return !numbers_ && !errors_ && !keep_; }
  const RecordOutput& output() const { return output_; }
  bool keep() const { return keep_; }
  RecordFormat format() const { return format_; }

  // What is written before the first line: the CSV header, unless the
  // table is kept (its own header line then gets the keys).
  std::string Header() const;
  // The header line of a kept table, with the keys added.
  void KeptHeader(std::string& out, Kept kept) const;
  // The record of a line: as it is when plain(), else its row. `kept`: the
  // line, with --keep.
  void Record(std::string& out, std::uint64_t number, const EpochRecord& r, const Kept* kept) {
    plain() ? AppendRecord(out, r, output_) : Row(out, number, &r, {}, kept);
  }
  // The row of a record, or of a rejected line when `r` is null (`why`: the
  // reason). `kept`: the line, with --keep.
  void Row(std::string& out, std::uint64_t number, const EpochRecord* r, std::string_view why,
           const Kept* kept);

  // The input's columns as JSON (--keep --json): how the line is split and
  // the keys of its columns.
  void SetInput(const LineSyntax* syntax, std::span<const std::string_view> keys) {
    syntax_ = syntax;
    keys_ = keys;
  }

 private:
  void KeptRow(std::string& out, std::uint64_t number, const EpochRecord* r, std::string_view why,
               Kept kept);
  // A row of each format: the record, or with r null the rejected line's.
  void TextRow(std::string& out, std::uint64_t number, const EpochRecord* r, std::string_view why);
  void CsvRow(std::string& out, std::uint64_t number, const EpochRecord* r, std::string_view why);
  void JsonRow(std::string& out, std::uint64_t number, const EpochRecord* r, std::string_view why,
               const Kept* kept);
  // The record of a rejected line: every field missing.
  void Missing(std::string& out) const {
    AppendMissingRecord(out, format_, output_.keys, elapsed_);
  }
  void Number(std::string& out, std::uint64_t number) const {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
  }

  const RecordOutput& output_;
  RecordFormat format_;
  bool elapsed_;  // elapsed among the keys when --fields does not name them
  bool numbers_, errors_, keep_;
  char delimiter_;
  bool quote_;  // a kept field that holds the delimiter is quoted (not between blank runs)
  std::string_view missing_;
  std::string record_;  // a JSON record before its keys join the row
  const LineSyntax* syntax_ = nullptr;
  std::span<const std::string_view> keys_;
  std::vector<char> scratch_ = std::vector<char>(LineReader::kMaxLine + 1);
};

std::string RowWriter::Header() const {
  if (plain()) return RecordHeader(output_, elapsed_);
  if (format_ != RecordFormat::kCsv || keep_) return {};
  std::string header = numbers_ ? "line," : "";
  AppendDelimitedKeys(header, output_.keys, elapsed_, ',');
  if (errors_) header += ",error";
  return header + '\n';
}

void RowWriter::KeptHeader(std::string& out, Kept kept) const {
  out.append(kept.line.substr(0, kept.data_end)) += delimiter_;
  if (numbers_) (out += "line") += delimiter_;
  AppendDelimitedKeys(out, output_.keys, elapsed_, delimiter_);
  if (errors_) (out += delimiter_) += "error";
  out.append(kept.line.substr(kept.data_end)) += '\n';
}

void RowWriter::KeptRow(std::string& out, std::uint64_t number, const EpochRecord* r,
                        std::string_view why, Kept kept) {
  if (kept.missing > 0) {  // the line not written: its columns missing
    out += missing_;
    for (std::size_t i = 1; i < kept.missing; ++i) (out += delimiter_) += missing_;
  } else {
    out.append(kept.line.substr(0, kept.data_end));
  }
  out += delimiter_;
  if (numbers_) {
    Number(out, number);
    out += delimiter_;
  }
  AppendDelimitedFields(out, r, output_.keys, elapsed_, delimiter_, missing_);
  if (errors_) {
    out += delimiter_;
    if (r != nullptr) {
      out += missing_;
    } else if (quote_) {
      AppendDelimitedField(out, Printable(why), delimiter_);
    } else {
      out += Printable(why);
    }
  }
  out.append(kept.line.substr(kept.data_end)) += '\n';
}

void RowWriter::TextRow(std::string& out, std::uint64_t number, const EpochRecord* r,
                        std::string_view why) {
  if (numbers_) {
    out += "line=";
    Number(out, number);
    out += ' ';
  }
  r != nullptr ? AppendRecord(out, *r, output_) : Missing(out);
  if (r == nullptr) {
    out.pop_back();
    (out += " error=") += Printable(why);
    out += '\n';
  }
}

void RowWriter::CsvRow(std::string& out, std::uint64_t number, const EpochRecord* r,
                       std::string_view why) {
  if (numbers_) {
    Number(out, number);
    out += ',';
  }
  const std::size_t begin = out.size();
  r != nullptr ? AppendRecord(out, *r, output_) : Missing(out);
  // A record of one empty field is "" to stand as a row (EpochRecord.h);
  // beside a line number or an error it is a row already.
  if ((numbers_ || errors_) && std::string_view(out).substr(begin) == "\"\"\n")
    out.replace(begin, std::string::npos, "\n");
  if (errors_) {
    out.back() = ',';
    if (r == nullptr) AppendDelimitedField(out, Printable(why), ',');
    out += '\n';
  }
}

void RowWriter::JsonRow(std::string& out, std::uint64_t number, const EpochRecord* r,
                        std::string_view why, const Kept* kept) {
  record_.clear();
  r != nullptr ? AppendRecord(record_, *r, output_) : Missing(record_);
  out += '{';
  if (numbers_) {
    out += "\"line\":";
    Number(out, number);
    out += ',';
  }
  if (kept != nullptr) {
    out += "\"input\":";
    AppendInputObject(out, kept->line, *syntax_, keys_, scratch_.data());
    out += ',';
  }
  out.append(record_, 1,
             record_.size() - 3);  // the keys and values, without {, } and the line end
  if (errors_) {
    out += ",\"error\":";
    r != nullptr ? void(out += "null") : AppendJsonString(out, Printable(why));
  }
  out += "}\n";
}

void RowWriter::Row(std::string& out, std::uint64_t number, const EpochRecord* r,
                    std::string_view why, const Kept* kept) {
  if (kept != nullptr && format_ != RecordFormat::kJson) return KeptRow(out, number, r, why, *kept);
  switch (format_) {
    case RecordFormat::kText:
      return TextRow(out, number, r, why);
    case RecordFormat::kCsv:
      return CsvRow(out, number, r, why);
    case RecordFormat::kJson:
      return JsonRow(out, number, r, why, kept);
  }
}

// The record of an epoch read from a line in `form`: moved by --add, its
// seconds with the line's decimals (at least min_decimals) or --precision,
// elapsed from --since, the spans of a file name that was not moved; false
// and the reason when --add takes the epoch out of the range.
bool ToRecord(const ParsedEpoch& epoch, const InputForm& form, const BatchOptions& options,
              const LeapSecondList& leaps, EpochRecord& record, std::string& why) {
  std::optional<ParsedEpoch> moved = epoch;
  if (options.add.months != 0 || options.add.nanos != 0) {
    std::string reason;
    moved = ShiftEpoch(epoch, options.add, form, options.read.utc, leaps, reason);
    if (!moved) return Fail(why, "--add: " + reason);
  }
  const std::uint32_t decimals =
      options.precision.value_or(std::max(epoch.decimals, options.min_decimals));
  record = ComputeRecord(moved->time, leaps, decimals, options.since, moved->file);
  return true;
}

// The lines of a plain batch: the values of the form, or a form and its values.
class PlainLines final : public BatchLines {
 public:
  PlainLines(const BatchOptions& options, const LeapSecondList& leaps, RowWriter& writer)
      : options_(options), leaps_(leaps), writer_(writer) {}
  Result Line(std::uint64_t number, std::string_view text, std::string& out,
              std::string& why) override;
  void Rejected(std::uint64_t number, std::string_view, std::string_view why,
                std::string& out) override {
    writer_.Row(out, number, nullptr, why, nullptr);
  }

 private:
  // The epoch of a line and its form, or nullopt and the reason in `why`.
  std::optional<ParsedEpoch> Read(std::string_view line, const InputForm*& form,
                                  std::string& why) const;

  const BatchOptions& options_;
  const LeapSecondList& leaps_;
  RowWriter& writer_;
};

BatchLines::Result PlainLines::Line(std::uint64_t number, std::string_view line, std::string& out,
                                    std::string& why) {
  if (BatchLineSkipped(line)) return kDone;
  // The plain "WEEK SOW" lines of a week form of full weeks take the short way.
  std::optional<ParsedEpoch> epoch;
  const InputForm* form = options_.form;
  if (form && options_.read.week_bits == 0) epoch = ParsePlainWeekLine(*form, line);
  if (!epoch) epoch = Read(line, form, why);
  EpochRecord record;
  if (!epoch || !ToRecord(*epoch, *form, options_, leaps_, record, why)) return kRejected;
  writer_.Record(out, number, record, nullptr);
  return kDone;
}

std::optional<ParsedEpoch> PlainLines::Read(std::string_view line, const InputForm*& form,
                                            std::string& why) const {
  std::string_view rest = TrimBatchBlanks(line);
  if (!form) {
    const std::size_t end = WordEnd(rest);
    form = FindInputForm(rest.substr(0, end));
    if (!form || form->ValueCount() == 0) {
      Fail(why, NoForm(rest.substr(0, end)));
      return std::nullopt;
    }
    rest = TrimBatchBlanks(rest.substr(end));
  }
  const std::size_t wanted = form->ValueCount();
  std::array<std::string_view, 4> values{};
  std::size_t count = 0;
  if (wanted == 1) {
    values[0] = rest;
    count = rest.empty() ? 0 : 1;
  } else {
    Split(rest, values, count);
  }
  if (count != wanted) {
    Fail(why,
         form->Display() + " takes " + Values(wanted) + ", the line has " + std::to_string(count));
    return std::nullopt;
  }
  return ParseEpoch(*form, FormValues(values.data(), count), options_.read, leaps_, why);
}

// "; with --delimiter ','?" when a header that named no column sought is one
// column holding commas (or semicolons, whichever comes first) that are not
// the `delimiter` (quoted); else empty.
std::string DelimiterHint(std::span<const std::string_view> names, char delimiter) {
  if (names.size() != 1) return "";
  const std::size_t at = names[0].find_first_of(",;");
  if (at == std::string_view::npos || names[0][at] == delimiter) return "";
  return "; with --delimiter '" + std::string(1, names[0][at]) + "'?";
}

// The lines of a table: the form's values in columns among others.
class TableLines final : public BatchLines {
 public:
  TableLines(const BatchOptions& options, const LeapSecondList& leaps, RowWriter& writer)
      : options_(options), leaps_(leaps), writer_(writer), reader_(options.columns) {
    constexpr std::size_t kValue = LineReader::kMaxLine + kUnitTextGrowth;
    week_line_.reserve(2 * kValue + 1);
    joined_.reserve(kMaxEpochColumns * (kValue + 1));
    writer_.SetInput(&reader_.syntax(), {});
  }
  Result Line(std::uint64_t number, std::string_view text, std::string& out,
              std::string& why) override;
  void Rejected(std::uint64_t number, std::string_view text, std::string_view why,
                std::string& out) override;

 private:
  std::optional<ParsedEpoch> Epoch(std::string& why);
  // Comment and blank lines, and the header, go into a kept table as they are.
  bool KeepsText() const { return writer_.keep() && writer_.format() != RecordFormat::kJson; }
  // Why a line of data cannot go into the kept table as it is written, or
  // empty: a field with malformed quoting (a CSV reader would run its quote
  // on into the rows after it), or another count of fields than the
  // header's (the added fields would stand under other keys). `fields`: the
  // line's count of fields.
  std::string NotKeepable(std::string_view line, std::size_t& fields);

  const BatchOptions& options_;
  const LeapSecondList& leaps_;
  RowWriter& writer_;
  ColumnReader reader_;
  std::vector<std::string_view> keys_;  // of the input's columns in JSON
  std::string week_line_;               // "WEEK SOW" for the short way
  std::string joined_;                  // the columns of a one-value form
  std::vector<char> scratch_ = std::vector<char>(LineReader::kMaxLine + 1);
};

std::string TableLines::NotKeepable(std::string_view line, std::size_t& fields) {
  const RowFields row = ReadRowFields(line, reader_.syntax(), scratch_.data());
  fields = row.count;
  if (row.fault != FieldFault::kNone)
    return "column " + std::to_string(row.faulty) + ": " + std::string(FieldFaultText(row.fault));
  const std::size_t width = reader_.names().size();
  if (options_.columns.header && row.count != width)
    return "the line has " + Columns(row.count) + ", the header " + std::to_string(width);
  return {};
}

void TableLines::Rejected(std::uint64_t number, std::string_view text, std::string_view why,
                          std::string& out) {
  if (!writer_.keep()) return writer_.Row(out, number, nullptr, why, nullptr);
  // A line too long to keep arrives empty.
  Kept kept{WithoutCr(text), text.empty() ? 0 : reader_.DataEnd()};
  std::size_t fields = 1;
  if (KeepsText() && (text.empty() || !NotKeepable(kept.line, fields).empty())) {
    const std::size_t width = reader_.names().size();
    kept = Kept{
        {}, 0, options_.columns.header && width > 0 ? width : std::max<std::size_t>(fields, 1)};
  }
  writer_.Row(out, number, nullptr, why, &kept);
}

BatchLines::Result TableLines::Line(std::uint64_t number, std::string_view text, std::string& out,
                                    std::string& why) {
  switch (reader_.Read(text)) {
    case LineKind::kBlank:
    case LineKind::kComment:
      if (KeepsText()) out.append(WithoutCr(text)) += '\n';
      return kDone;
    case LineKind::kHeader: {
      keys_ = InputObjectKeys(reader_.names());
      writer_.SetInput(&reader_.syntax(), keys_);
      if (!KeepsText()) return kDone;
      const RowFields row = ReadRowFields(WithoutCr(text), reader_.syntax(), scratch_.data());
      if (row.fault != FieldFault::kNone) {  // no row could be read under it
        why = "the header: column " + std::to_string(row.faulty) + ": " +
              std::string(FieldFaultText(row.fault));
        return kEndRun;
      }
      writer_.KeptHeader(out, {WithoutCr(text), reader_.DataEnd()});
      return kDone;
    }
    case LineKind::kRejected:
      why = reader_.reason();
      if (!reader_.header_failed()) return kRejected;
      why += DelimiterHint(reader_.names(), options_.columns.delimiter);
      return kEndRun;
    case LineKind::kData:
      break;
  }
  std::size_t fields = 0;
  if (KeepsText() && !(why = NotKeepable(WithoutCr(text), fields)).empty()) return kRejected;
  const std::optional<ParsedEpoch> epoch = Epoch(why);
  EpochRecord record;
  if (!epoch || !ToRecord(*epoch, *options_.form, options_, leaps_, record, why)) return kRejected;
  const Kept kept{WithoutCr(text), writer_.keep() ? reader_.DataEnd() : 0};
  writer_.Record(out, number, record, writer_.keep() ? &kept : nullptr);
  return kDone;
}

std::optional<ParsedEpoch> TableLines::Epoch(std::string& why) {
  const InputForm& form = *options_.form;
  const std::span<const std::string_view> values = reader_.values();
  // A full week and second in their plainest spelling take the short way.
  if (form.weeks != nullptr && options_.read.week_bits == 0 && values.size() == 2) {
    week_line_.assign(values[0]).append(1, ' ').append(values[1]);
    if (std::optional<ParsedEpoch> epoch = ParsePlainWeekLine(form, week_line_)) return epoch;
  }
  if (values.size() == form.ValueCount())
    return ParseEpoch(form, values, options_.read, leaps_, why);
  joined_.clear();  // a one-value form in several columns
  for (const std::string_view v : values) (joined_.empty() ? joined_ : joined_ += ' ') += v;
  const std::string_view joined = joined_;
  return ParseEpoch(form, FormValues(&joined, 1), options_.read, leaps_, why);
}

// The options of a unit of seconds, and the value of a form each applies to.
struct UnitOption {
  std::string_view option;
  std::optional<SecondsUnit> BatchOptions::*unit;
  // Its index among the form's values; nullopt: the option does not apply.
  std::optional<std::size_t> (*value)(const InputForm& form);
};
constexpr UnitOption kUnitOptions[] = {
    {"--sow-unit", &BatchOptions::sow_unit, &SowUnitValue},
    {"--unix-unit", &BatchOptions::unix_unit, &UnixUnitValue},
};

// "--gps, --gal, --bds": the forms a unit option applies to.
std::string FormsOf(const UnitOption& u) {
  std::string forms;
  for (const InputForm& f : InputForms())
    if (u.value(f)) (forms.empty() ? forms : forms += ", ") += f.name;
  return forms;
}

}  // namespace

bool CheckSecondsUnits(const BatchOptions& options, std::string& why) {
  for (const UnitOption& u : kUnitOptions)
    if ((options.*u.unit) && (!options.form || !u.value(*options.form)))
      return Fail(why, std::string(u.option) + " applies to " + FormsOf(u) + " only");
  return true;
}

bool PrepareBatchOptions(BatchOptions& options, std::string& why) {
  if (options.output.line) {  // a template writes the whole line of a record
    if (options.keep) return Fail(why, "--format and --keep exclude each other");
    if (options.on_error == OnError::kKeep)
      return Fail(why, "--format and --on-error keep exclude each other");
    if (options.line_numbers) return Fail(why, "--format and --line-numbers exclude each other");
  }
  if (!CheckSecondsUnits(options, why)) return false;
  if (options.table_option.empty()) return true;
  if (!options.form)
    return Fail(why, options.table_option +
                         " needs the input form given with --batch (e.g. --batch --gps)");
  const InputForm& form = *options.form;
  const std::size_t n = form.ValueCount();
  ColumnList& chosen = options.columns.columns;
  if (chosen.count == 0) {
    chosen.count = n;
    for (std::size_t k = 0; k < n; ++k) chosen.refs[k].number = k + 1;
  } else if (n > 1 && chosen.count != n) {
    return Fail(why, "--columns names " + Columns(chosen.count) + "; " + form.Display() +
                         " takes " + Values(n) + " (" + std::string(form.values) + ")");
  }
  for (const UnitOption& u : kUnitOptions) {
    if (!(options.*u.unit)) continue;
    if (chosen.count != n)
      return Fail(why, std::string(u.option) + " needs the value in one column, not " +
                           Columns(chosen.count));
    options.columns.units[*u.value(form)] = *(options.*u.unit);  // applies: checked above
  }
  if (chosen.NeedsHeader() && !options.columns.header)
    return Fail(why, "--columns names its columns: the names need --header");
  std::string reason;
  if (!CheckColumnFormat(options.columns, reason)) return Fail(why, "--comment: " + reason);
  return true;
}

int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err) {
  if (options.form && options.form->ValueCount() == 0)
    return ReportUsageError(err, "--batch " + options.form->Display() +
                                     ": this form reads no values; give a form with values "
                                     "(--gps, --date, ...)");
  const bool from_stdin = options.file == nullptr || std::strcmp(options.file, "-") == 0;
  // The name as every message shows an input: control bytes as \xNN.
  const std::string name = from_stdin ? "standard input" : Printable(options.file);
  int fd = STDIN_FILENO;
  if (!from_stdin) {
    fd = open(options.file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      WriteMessage(err, std::string(name) + ": " + std::strerror(errno));
      return kInvalidStatus;
    }
  }
  RowWriter writer(options);
  int status = 0;
  if (!options.table_option.empty()) {
    TableLines lines(options, leaps, writer);
    status = RunBatch(fd, name, lines, writer.Header(), options.on_error, out, err);
  } else {
    PlainLines lines(options, leaps, writer);
    status = RunBatch(fd, name, lines, writer.Header(), options.on_error, out, err);
  }
  if (!from_stdin) close(fd);
  return status;
}

}  // namespace tolmerand
