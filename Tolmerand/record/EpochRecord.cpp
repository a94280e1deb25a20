#include "Tolmerand/record/EpochRecord.h"

#include <cstring>
#include <ostream>
#include <string>

#include "Tolmerand/cli/Suggest.h"

namespace tolmerand {

namespace {

// The room for one record in any format: its fields, the braces of a JSON
// object and a line end.
constexpr std::size_t kMaxLine = kMaxRecordRow + 4;

// How a row of fields is written: the library's row (gdata/EpochRecord.h),
// in braces in JSON, then a line end or none.
struct RowStyle {
  RecordRowStyle fields;
  bool line_end;
  // A CSV row: one empty field is written "" (RFC 4180), as an empty line
  // is no row to CSV readers.
  bool csv = false;
};

constexpr RowStyle StyleOf(RecordFormat format) {
  switch (format) {
    case RecordFormat::kText:
      return {{RecordRowLayout::kPairs, ' ', "-"}, true};
    case RecordFormat::kCsv:
      return {{RecordRowLayout::kPlain, ',', ""}, true, true};
    case RecordFormat::kJson:
      break;
  }
  return {{RecordRowLayout::kJson, ',', "null"}, true};
}

char* Copy(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// A row at `p`, which has room for kMaxLine characters, around its fields,
// which `fields(p, row_style)` writes; returns the end.
template <class Fields>
char* WriteRowWith(char* p, const RowStyle& style, Fields fields) {
  const bool json = style.fields.layout == RecordRowLayout::kJson;
  if (json) *p++ = '{';
  p = fields(p, style.fields);
  if (json) *p++ = '}';
  if (style.line_end) *p++ = '\n';
  return p;
}

// The fields `keys` of `r` (every one missing when `r` is null) in `style`.
char* WriteRow(char* p, const EpochRecord* r, std::span<const std::size_t> keys,
               const RowStyle& style) {
  return WriteRowWith(p, style, [&](char* q, RecordRowStyle fields) {
    if (style.csv && keys.size() == 1) fields.missing = "\"\"";
    return WriteRecordRow(q, r, keys.data(), keys.size(), fields);
  });
}

// The fields a row names: `keys` in their order, or when there are none
// every key of kRecordKeys, then elapsed when `elapsed`.
std::span<const std::size_t> RowFields(std::span<const std::size_t> keys, bool elapsed) {
  static constexpr std::array<std::size_t, kRecordFieldCount> kEvery = [] {
    std::array<std::size_t, kRecordFieldCount> every{};
    for (std::size_t k = 0; k < kRecordFieldCount; ++k) every[k] = k;
    return every;
  }();
  if (!keys.empty()) return keys;
  return std::span(kEvery).first(elapsed ? kRecordFieldCount : kRecordFields);
}

// Every field of `r` (elapsed when it has it), or `keys`, in `style`.
void AppendRow(std::string& out, const EpochRecord* r, std::span<const std::size_t> keys,
               const RowStyle& style) {
  char line[kMaxLine];
  out.append(line, WriteRow(line, r, keys, style));
}
// Every key of `r`, then elapsed when `elapsed`: the library's row of every
// field, as the row of those keys writes it (more than one field, so no CSV
// row of one field).
char* WriteEvery(char* p, const EpochRecord& r, bool elapsed, const RowStyle& style) {
  return WriteRowWith(p, style, [&](char* q, const RecordRowStyle& fields) {
    return WriteRecordRow(q, r, elapsed, fields);
  });
}
char* WriteEvery(char* p, const EpochRecord& r, const RowStyle& style) {
  return WriteEvery(p, r, (r.has & kHasElapsed) != 0, style);
}
void AppendEvery(std::string& out, const EpochRecord& r, const RowStyle& style) {
  char line[kMaxLine];
  out.append(line, WriteEvery(line, r, style));
}

// The fields of a template: every row's, then the parts of a file name.
class RecordSource final : public FieldSource {
 public:
  explicit RecordSource(const EpochRecord& r) : r_(r), parts_(r.gps, r.gps_week) {}
  bool AppendText(std::size_t field, std::string& out) const override {
    if (field >= kRecordFieldCount) return parts_.AppendText(field - kRecordFieldCount, out);
    const RecordField& f = kRecordFieldRows[field];
    if (!RecordFieldExists(f, r_)) return false;
    char text[kMaxRecordText];
    out.append(text, f.text(r_, text));
    return true;
  }
  std::optional<ExactNumber> Number(std::size_t field) const override {
    if (field >= kRecordFieldCount) return parts_.Number(field - kRecordFieldCount);
    const RecordField& f = kRecordFieldRows[field];
    const bool number = f.kind == RecordKind::kWhole || f.kind == RecordKind::kSeconds ||
                        f.kind == RecordKind::kMeasure;
    if (!number || !RecordFieldExists(f, r_)) return std::nullopt;
    return RecordFieldExact(f, r_);
  }

 private:
  const EpochRecord& r_;
  NameParts parts_;
};

// ---- The text layout ---------------------------------------------------------

// One line of the text layout: a label padded to one column, then `text`,
// where {key} is the field's text ("-" when missing) and {key s} the same
// followed by " s" when it is there.
struct TextLine {
  std::string_view label;
  std::string_view text;
  bool (*shown)(const EpochRecord&);  // null: always
};

// The scale of a line whose quantity could be read on another: "  (GPS time)".
constexpr std::array<TextLine, 24> kTextLines{{
    {"GPS time", "{gps_time}  {weekday}", nullptr},
    {"Day of year", "{day_of_year}  second of day {second_of_day}  (GPS time)", nullptr},
    {"Decimal year", "{decimal_year}  (GPS time)", nullptr},
    {"MJD", "{mjd}  JD {jd}  (GPS time)", nullptr},
    {"GPS seconds", "{gps_seconds}", nullptr},
    {"GPS week", "{gps_week}  day {gps_day_of_week}  second {gps_second_of_week}", nullptr},
    {"10-bit week", "{gps_week_10bit}  rollovers {gps_rollovers}", nullptr},
    {"Galileo week", "{gal_week}  second {gal_second_of_week}", nullptr},
    {"BeiDou week", "{bds_week}  second {bds_second_of_week}", nullptr},
    {"NavIC week", "{irn_week}  second {irn_second_of_week}", nullptr},
    {"UTC", "{utc}  GPS-UTC {gps_minus_utc} s", nullptr},
    // past the data's expiry: two lines of 80 columns at most
    {"", "the leap-second data has expired: see tolmerand --leap-info",
     [](const EpochRecord& r) { return (r.has & kHasUtc) != 0 && r.utc_provisional; }},
    // the calendar on UTC: 78 columns at most (9 decimals, MJD 124592)
    {"UTC MJD", "{utc_mjd}  day of year {utc_day_of_year}  second {utc_second_of_day}", nullptr},
    {"TAI", "{tai}", nullptr},
    {"TT", "{tt}", nullptr},
    {"GLONASS", "{glonass_time}  N4 {glonass_n4}  NT {glonass_nt}", nullptr},
    {"Unix time", "{unix}", nullptr},
    {"RINEX", "day {rinex2_day}  long-name start {rinex_long_start}  (GPS time)", nullptr},
    {"File starts", "day {rinex_day_start}  hour {rinex_hour_start}  15 min {rinex_quarter_start}",
     nullptr},
    {"RINEX 2 files", "day {rinex2_daily}  hour {rinex2_hourly}", nullptr},
    {"SINEX", "{sinex}  (GPS time)", nullptr},
    {"IGS week/day", "{igs_wwwwd}", nullptr},
    {"File name", "period {file_period s}  sampling {file_sampling s}",
     [](const EpochRecord& r) { return r.file.from_file_name; }},
    {"Elapsed", "{elapsed} s", [](const EpochRecord& r) { return (r.has & kHasElapsed) != 0; }},
}};

// Every placeholder of the layout names a key, at compile time.
constexpr bool LinesNameKeys() {
  for (const TextLine& line : kTextLines) {
    for (std::size_t at = line.text.find('{'); at != std::string_view::npos;
         at = line.text.find('{', at + 1)) {
      std::string_view key = line.text.substr(at + 1, line.text.find('}', at) - at - 1);
      if (key.ends_with(" s")) key.remove_suffix(2);
      if (RecordFieldIndex(key) == kRecordFieldCount) return false;
    }
  }
  return true;
}
static_assert(LinesNameKeys(), "every {key} of the text layout is a key of the record");

// The line's text of `r` at `p`: its literals and fields.
char* WriteLineText(char* p, std::string_view text, const EpochRecord& r) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t open = text.find('{', at);
    p = Copy(p, text.substr(at, open - at));
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('}', open);
    std::string_view key = text.substr(open + 1, close - open - 1);
    const bool seconds = key.ends_with(" s");
    if (seconds) key.remove_suffix(2);
    const RecordField& f = kRecordFieldRows[RecordFieldIndex(key)];
    if (!RecordFieldExists(f, r)) {
      *p++ = '-';
    } else {
      p = f.text(r, p);
      if (seconds) p = Copy(p, " s");
    }
    at = close + 1;
  }
  return p;
}

// The UTC line's note when the leap-second data has expired, which the
// line after it explains.
constexpr std::string_view kProvisional = "  (provisional)";

}  // namespace

std::optional<std::vector<std::size_t>> ParseRecordKeys(std::string_view list, std::string& why,
                                                        std::string* hint) {
  if (hint) hint->clear();
  std::vector<std::size_t> keys;
  std::array<bool, kRecordFieldCount> named{};
  for (std::size_t at = 0;;) {
    const std::size_t comma = list.find(',', at);
    const std::string_view key =
        list.substr(at, comma == std::string_view::npos ? comma : comma - at);
    const std::size_t k = RecordFieldIndex(key);
    if (key.empty() || k == kRecordFieldCount) {
      why = (key.empty() ? "empty key in '" + std::string(list) + "'"
                         : "unknown key '" + std::string(key) + "'") +
            "; the keys are: " + RecordKeyList();
      if (hint && !key.empty()) {
        std::array<std::string_view, kRecordFieldCount> names;
        for (std::size_t i = 0; i < kRecordFieldCount; ++i) names[i] = kRecordFieldRows[i].key;
        *hint = DidYouMean(key, names, "");
      }
      return std::nullopt;
    }
    if (named[k]) {
      why = "key '" + std::string(key) + "' given twice";
      return std::nullopt;
    }
    named[k] = true;
    keys.push_back(k);
    if (comma == std::string_view::npos) return keys;
    at = comma + 1;
  }
}

std::string RecordKeyList() {
  std::string s;
  AppendDelimitedKeys(s, {}, true, ' ');
  return s;
}

std::span<const TemplateField> RecordTemplateFields() {
  static const std::vector<TemplateField> fields = [] {
    std::vector<TemplateField> f;
    for (const RecordField& row : kRecordFieldRows) {
      const RecordKind kind = row.kind;
      f.push_back({row.key, kind == RecordKind::kWhole || kind == RecordKind::kSeconds
                                ? FieldKind::kCount
                            : kind == RecordKind::kMeasure ? FieldKind::kMeasure
                                                           : FieldKind::kText});
    }
    f.insert(f.end(), kNamePartFields.begin(), kNamePartFields.end());
    return f;
  }();
  return fields;
}

bool NamesElapsed(const RecordOutput& output) {
  if (output.line) return output.line->Uses(kElapsedField);
  for (const std::size_t k : output.keys)
    if (k == kElapsedField) return true;
  return false;
}

void AppendRecord(std::string& out, const EpochRecord& r, const RecordOutput& output) {
  if (output.line) {
    output.line->Render(RecordSource(r), out);
    out += '\n';
    return;
  }
  if (!output.keys.empty()) return AppendRow(out, &r, output.keys, StyleOf(output.format));
  AppendEvery(out, r, StyleOf(output.format));
}

std::string RecordHeader(const RecordOutput& output, bool elapsed) {
  if (output.line || output.format != RecordFormat::kCsv) return "";
  std::string header;
  AppendDelimitedKeys(header, output.keys, elapsed, ',');
  return header + '\n';
}

void WriteRecord(std::ostream& out, const EpochRecord& r, const RecordOutput& output) {
  if (output.format == RecordFormat::kText && output.keys.empty() && !output.line)
    return WriteTextRecord(out, r);
  std::string text = RecordHeader(output, (r.has & kHasElapsed) != 0);
  AppendRecord(text, r, output);
  out << text;
}

void WriteCsvHeader(std::ostream& out) {
  std::string header;
  AppendDelimitedKeys(header, {}, false, ',');
  out << header << '\n';
}

void WriteCsvRecord(std::ostream& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.write(line, WriteEvery(line, r, StyleOf(RecordFormat::kCsv)) - line);
}

void WriteJsonRecord(std::ostream& out, const EpochRecord& r) {
  char line[kMaxLine];
  out.write(line, WriteEvery(line, r, StyleOf(RecordFormat::kJson)) - line);
}

void AppendCsvRecord(std::string& out, const EpochRecord& r) {
  AppendEvery(out, r, StyleOf(RecordFormat::kCsv));
}

void AppendJsonRecord(std::string& out, const EpochRecord& r) {
  AppendEvery(out, r, StyleOf(RecordFormat::kJson));
}

void AppendSummaryRecord(std::string& out, const EpochRecord& r) {
  AppendEvery(out, r, StyleOf(RecordFormat::kText));
}

void AppendMissingRecord(std::string& out, RecordFormat format, std::span<const std::size_t> keys,
                         bool elapsed) {
  AppendRow(out, nullptr, RowFields(keys, elapsed), StyleOf(format));
}

void AppendDelimitedFields(std::string& out, const EpochRecord* r,
                           std::span<const std::size_t> keys, bool elapsed, char delimiter,
                           std::string_view missing) {
  const RowStyle style{{RecordRowLayout::kPlain, delimiter, missing.substr(0, kMaxRecordText)},
                       false};
  if (r == nullptr || !keys.empty()) return AppendRow(out, r, RowFields(keys, elapsed), style);
  char line[kMaxLine];
  out.append(line, WriteEvery(line, *r, elapsed, style));
}

void AppendDelimitedKeys(std::string& out, std::span<const std::size_t> keys, bool elapsed,
                         char delimiter) {
  const std::span<const std::size_t> fields = RowFields(keys, elapsed);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += delimiter;
    out += kRecordFieldRows[fields[i]].key;
  }
}

void WriteTextRecord(std::ostream& out, const EpochRecord& r) {
  char text[kMaxLine];
  for (const TextLine& line : kTextLines) {
    if (line.shown != nullptr && !line.shown(r)) continue;
    char* p = Copy(text, line.label);
    p = Copy(p, std::string_view("                ", 16 - line.label.size()));
    p = WriteLineText(p, line.text, r);
    const bool provisional = line.label == "UTC" && (r.has & kHasUtc) != 0 && r.utc_provisional;
    if (provisional) p = Copy(p, kProvisional);
    *p++ = '\n';
    out.write(text, p - text);
  }
}

}  // namespace tolmerand
