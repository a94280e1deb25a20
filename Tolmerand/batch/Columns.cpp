/*
 * Reads epoch values from one text line at a time. ColumnReader::Read sorts each line into blank,
 * comment, header or data. ReadHeader or ReadData then runs a FieldScanner over the line, using
 * the byte table that LineSyntax built once from the format. Next hands each field to Quoted or
 * Unquoted. One scratch buffer per reader holds, first, the unquoted values of the current line
 * (max_line_ bytes) and, after that, one slot per list entry for values rewritten as seconds. A
 * header format must see its header line before any data line, and DataEnd resumes the scanner
 * wherever the last Read left it.
 */
#include "Tolmerand/batch/Columns.h"

#include <algorithm>
#include <cstring>

namespace tolmerand {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Used only by TrimBlanks on column-list text, where tab always counts as a blank; inside lines,
// LineSyntax decides this instead.
bool IsLineBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsLineBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsLineBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Columns(1) gives "1 column"; Columns(3) gives "3 columns".
std::string Columns(std::size_t n) { return n == 1 ? "1 column" : std::to_string(n) + " columns"; }

const SecondsUnitInfo& UnitInfo(SecondsUnit unit) {
  // Indexes the table by enum value, which is valid because UnitsInOrder is checked at compile
  // time below.
  return kSecondsUnits[static_cast<std::size_t>(unit)];
}

constexpr bool UnitsInOrder() {
  for (std::size_t i = 0; i < kSecondsUnits.size(); ++i)
    if (static_cast<std::size_t>(kSecondsUnits[i].unit) != i) return false;
  return true;
}
static_assert(UnitsInOrder());
// A unit's text grows by at most a sign's place, "0." and decimals - 1 zeros.
static_assert(kUnitTextGrowth == 2 + kSecondsUnits.back().decimals);

}  // namespace

// ---- Delimiters --------------------------------------------------------------

std::optional<char> DelimiterFromName(std::string_view name) {
  // Exact, case-sensitive match; the first entry with that spelling wins.
  for (const DelimiterName& d : kDelimiterNames)
    if (d.name == name) return d.delimiter;
  return std::nullopt;
}

std::string DelimiterChoices() {
  std::string text;
  for (std::size_t i = 0; i < kDelimiterNames.size(); ++i) {
    const DelimiterName& d = kDelimiterNames[i];
    // The literal tab entry is skipped, so a tab is listed only as "\t" and "tab".
    if (d.name == "\t") continue;  // the tab character itself: shown as \t
    // Checks whether an earlier listed entry spells the same delimiter. If none does, a new group
    // starts after ", "; otherwise the name joins its group after "/". For example "," then
    // "comma" gives ",/comma".
    const bool first_of_its_delimiter = std::none_of(
        kDelimiterNames.begin(), kDelimiterNames.begin() + static_cast<long>(i),
        [&](const DelimiterName& e) { return e.delimiter == d.delimiter && e.name != "\t"; });
    if (!text.empty()) text += first_of_its_delimiter ? ", " : "/";
    text += d.name;
  }
  return text;
}

// ---- Units ----------------------------------------------------------------------

std::optional<SecondsUnit> SecondsUnitFromName(std::string_view name) {
  for (const SecondsUnitInfo& u : kSecondsUnits)
    if (u.name == name) return u.unit;
  return std::nullopt;
}

std::string_view SecondsUnitName(SecondsUnit unit) { return UnitInfo(unit).name; }

bool UnitToSeconds(std::string_view value, SecondsUnit unit, char* buffer,
                   std::string_view& seconds) {
  const auto decimals = static_cast<std::size_t>(UnitInfo(unit).decimals);
  // A value already in seconds is passed through without checking its syntax.
  if (decimals == 0) {
    seconds = value;
    return true;
  }
  const std::size_t n = value.size();
  std::size_t i = 0;
  bool negative = false;
  // A plus sign is consumed and dropped; only a minus is written back out.
  if (i < n && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  std::size_t whole_begin = i;
  while (i < n && IsDigit(value[i])) ++i;
  const std::size_t whole_end = i;
  std::size_t fraction_begin = i;
  if (i < n && value[i] == '.') fraction_begin = ++i;
  while (i < n && IsDigit(value[i])) ++i;
  const std::size_t fraction_end = i;
  // Rejects trailing text and values with no digit at all, such as "", "+" or ".".
  if (i != n || whole_end - whole_begin + fraction_end - fraction_begin == 0) return false;
  while (whole_begin < whole_end && value[whole_begin] == '0') ++whole_begin;
  const std::string_view whole = value.substr(whole_begin, whole_end - whole_begin);
  const std::string_view fraction = value.substr(fraction_begin, fraction_end - fraction_begin);
  char* out = buffer;
  const auto put = [&out](std::string_view s) { out = std::copy(s.begin(), s.end(), out); };
  if (negative) *out++ = '-';
  // There are enough whole digits to place the point inside them. For "481530500" ms, 9 > 3, so
  // the result is "481530" + "." + "500".
  if (whole.size() > decimals) {
    put(whole.substr(0, whole.size() - decimals));
    *out++ = '.';
    put(whole.substr(whole.size() - decimals));
  } else {
    // Otherwise the point moves past all whole digits and zeros are padded in. For "5" ns this is
    // "0." + 8 zeros + "5". For "-1.5" ms it is "-0." + "00" + "1", and then the fraction "5" is
    // added.
    put("0.");
    out = std::fill_n(out, decimals - whole.size(), '0');
    put(whole);
  }
  put(fraction);
  seconds = std::string_view(buffer, static_cast<std::size_t>(out - buffer));
  return true;
}

// ---- Column lists -----------------------------------------------------------------

bool ColumnList::NeedsHeader() const {
  // Only the first `count` refs are used; number 0 marks a named column.
  return std::any_of(refs.begin(), refs.begin() + static_cast<long>(count),
                     [](const ColumnRef& r) { return r.number == 0; });
}

bool ParseColumnList(std::string_view text, ColumnList& list, std::string& error) {
  // The result is built in a local, so `list` is left untouched on any failure.
  ColumnList parsed;
  for (;;) {
    // The last entry has no comma; substr with npos then takes the rest of the text.
    const std::size_t comma = text.find(',');
    const std::string_view entry = TrimBlanks(text.substr(0, comma));
    // Catches "", "1,," and a trailing comma such as "1,".
    if (entry.empty()) {
      error = "a column left empty";
      return false;
    }
    // Checked before an entry is added, so a fifth entry fails even if it is valid.
    if (parsed.count == kMaxEpochColumns) {
      error = "more than " + std::to_string(kMaxEpochColumns) + " columns";
      return false;
    }
    ColumnRef& ref = parsed.refs[parsed.count++];
    if (std::all_of(entry.begin(), entry.end(), IsDigit)) {
      std::size_t number = 0;
      for (const char c : entry) {
        number = number * 10 + static_cast<std::size_t>(c - '0');
        // The loop stops once the limit is passed, so a long digit string cannot overflow. "70000"
        // stops at 70000 and is rejected; "007" reads as 7.
        if (number > kMaxColumnNumber) break;
      }
      if (number == 0) {
        error = "column " + std::string(entry) + ": columns count from 1";
        return false;
      }
      if (number > kMaxColumnNumber) {
        error = "column " + std::string(entry) + " beyond the last, " +
                std::to_string(kMaxColumnNumber);
        return false;
      }
      ref.number = number;
    } else {
      // Anything not all digits becomes a header name, "-1" and "3a" included.
      ref.name = entry;
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  list = std::move(parsed);
  return true;
}

// ---- Line format -----------------------------------------------------------------------

bool CheckColumnFormat(const ColumnFormat& format, std::string& error) {
  if (!std::any_of(kDelimiterNames.begin(), kDelimiterNames.end(),
                   [&](const DelimiterName& d) { return d.delimiter == format.delimiter; })) {
    error = "no such delimiter; the delimiters: " + DelimiterChoices();
    return false;
  }
  for (const char c : format.comment) {
    // Rejects space, control bytes, DEL and every byte at or above 0x80, whether char is signed or
    // not. The quote is refused only with the comma, because only then does it start a quoted
    // field.
    const bool printable = c > ' ' && c < '\x7f';
    if (!printable || c == format.delimiter || (c == '"' && format.delimiter == ',')) {
      error = "'";
      error += c;
      error += "' cannot be a comment character";
      if (c == format.delimiter) error += ": it is the delimiter";
      return false;
    }
  }
  if (format.columns.count == 0) {
    error = "no column named";
    return false;
  }
  for (std::size_t k = 0; k < format.columns.count; ++k) {
    const ColumnRef& ref = format.columns.refs[k];
    if (ref.number == 0 && !format.header) {
      error = "a column named (" + ref.name + ") needs a header line";
      return false;
    }
  }
  return true;
}

// ---- Fields ------------------------------------------------------------------------------

LineSyntax::LineSyntax(const ColumnFormat& format) : blank_runs_(format.delimiter == kBlankRuns) {
  // The order matters: a tab delimiter overwrites tab's blank class below. This is why, with the
  // tab as delimiter, a tab is no blank.
  classes_[static_cast<unsigned char>(' ')] = kBlank;
  classes_[static_cast<unsigned char>('\t')] = kBlank;
  for (const char c : format.comment) classes_[static_cast<unsigned char>(c)] = kComment;
  // With blank runs no byte is marked as delimiter; fields end at blanks instead.
  if (!blank_runs_) classes_[static_cast<unsigned char>(format.delimiter)] = kDelimiter;
  if (format.delimiter == ',') classes_[static_cast<unsigned char>('"')] = kQuote;
}

std::string_view FieldFaultText(FieldFault fault) {
  switch (fault) {
    case FieldFault::kNone:
      // kNone falls through and yields an empty view.
      break;
    case FieldFault::kQuoteNotClosed:
      return "quote not closed";
    case FieldFault::kTextAfterQuote:
      return "text after the closing quote";
  }
  return {};
}

bool FieldScanner::Next(Field& field) {
  if (done_) return false;
  const std::size_t n = line_.size();
  const std::size_t start = pos_;
  std::size_t p = start;
  while (p < n && syntax_.Of(line_[p]) == LineSyntax::kBlank) ++p;
  // A comment starts the line's data or follows a blank; with blank runs as
  // delimiter every field follows one.
  const bool comment = p < n && syntax_.Of(line_[p]) == LineSyntax::kComment &&
                       (p > start || p == 0 || syntax_.blank_runs());
  // A comment character right after a delimiter ("a,#3") is data, since p == start there. At the
  // line's start, or after a leading blank, it ends the data.
  if (p == n || comment) {
    done_ = true;
    // After a delimiter, one more field, empty.
    if (syntax_.blank_runs() || !fields_) return false;
    // Reached only after a delimiter has set pos_. For example "a," yields a second, empty field
    // at the position after the comma.
    field = Field{std::string_view(), start, start, FieldFault::kNone};
    data_end_ = start;
    return true;
  }
  fields_ = true;
  if (syntax_.Of(line_[p]) == LineSyntax::kQuote) {
    Quoted(p, field);
  } else {
    Unquoted(p, field);
  }
  if (field.begin == field.end)
    field.begin = field.end = start;  // empty: right after the delimiter
  data_end_ = field.end;
  return true;
}

void FieldScanner::Unquoted(std::size_t p, Field& field) {
  const std::size_t n = line_.size();
  std::size_t q = p;
  if (syntax_.blank_runs()) {
    while (q < n && syntax_.Of(line_[q]) != LineSyntax::kBlank) ++q;
    field = Field{line_.substr(p, q - p), p, q, FieldFault::kNone};
    pos_ = q;
    return;
  }
  std::size_t last = p;  // one past the last non-blank
  for (; q < n; ++q) {
    const LineSyntax::Class c = syntax_.Of(line_[q]);
    if (c == LineSyntax::kDelimiter) break;
    // A comment character ends the field only when a blank precedes it. In "12 #x" the field is
    // "12"; in "a#b" it is all data.
    if (c == LineSyntax::kComment && q > p && syntax_.Of(line_[q - 1]) == LineSyntax::kBlank) break;
    // `last` excludes trailing blanks, so "  x  ," gives "x".
    if (c != LineSyntax::kBlank) last = q + 1;
  }
  field = Field{line_.substr(p, last - p), p, last, FieldFault::kNone};
  // Stopping at a comment or at the line's end finishes the line. Only a delimiter lets another
  // field follow.
  if (q < n && syntax_.Of(line_[q]) == LineSyntax::kDelimiter) {
    pos_ = q + 1;
  } else {
    done_ = true;
  }
}

void FieldScanner::Quoted(std::size_t p, Field& field) {
  const std::size_t n = line_.size();
  const char* const data = line_.data();
  char* out = scratch_;  // the value, when it holds a doubled quote
  std::size_t copied_to = p + 1;
  std::size_t q = p + 1;
  std::size_t close = n;
  while (q < n) {
    const void* hit = std::memchr(data + q, '"', n - q);
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    // For `"a""b"`, this copies `a"` into the scratch and resumes after the second quote, which
    // gives `a"b` once the tail is added.
    if (at + 1 < n && data[at + 1] == '"') {  // a doubled quote: one quote of the value
      out = std::copy(data + copied_to, data + at + 1, out);
      q = copied_to = at + 2;
      continue;
    }
    close = at;
    break;
  }
  FieldFault fault = FieldFault::kQuoteNotClosed;
  if (close < n) {
    std::size_t r = close + 1;
    while (r < n && syntax_.Of(line_[r]) == LineSyntax::kBlank) ++r;
    fault = FieldFault::kNone;
    if (r == n) {
      done_ = true;
    } else if (syntax_.Of(line_[r]) == LineSyntax::kDelimiter) {
      pos_ = r + 1;
    } else if (syntax_.Of(line_[r]) == LineSyntax::kComment && r > close + 1) {
      done_ = true;
    } else {
      fault = FieldFault::kTextAfterQuote;
    }
  }
  if (fault != FieldFault::kNone) {  // read as written; the scratch given back
    // scratch_ is not advanced here, so whatever the failed attempt copied is overwritten by later
    // fields.
    Unquoted(p, field);
    field.fault = fault;
    return;
  }
  std::string_view text;
  if (out == scratch_) {
    // Without a doubled quote the value is a view into the line and uses no scratch.
    text = line_.substr(p + 1, close - p - 1);
  } else {
    out = std::copy(data + copied_to, data + close, out);
    text = std::string_view(scratch_, static_cast<std::size_t>(out - scratch_));
    // Advancing scratch_ keeps later quoted fields on the same line from overwriting this value.
    // Each value is shorter than its quoted span, so all of them fit in line.size() bytes.
    scratch_ = out;
  }
  field = Field{text, p, close + 1, FieldFault::kNone};
}

// ---- Lines --------------------------------------------------------------------------------

ColumnReader::ColumnReader(const ColumnFormat& format, std::size_t max_line)
    : format_(format),
      syntax_(format_),
      max_line_(max_line),
      // Quoted values (at most the line), then each value in seconds.
      scratch_(new char[max_line + kMaxEpochColumns * (max_line + kUnitTextGrowth)]) {
  reason_.reserve(256);
  // Numbered columns are resolved here; named ones stay 0 until the header sets them.
  for (std::size_t k = 0; k < format_.columns.count; ++k) {
    numbers_[k] = format_.columns.refs[k].number;
    last_number_ = std::max(last_number_, numbers_[k]);
  }
}

LineKind ColumnReader::Read(std::string_view line) {
  // Reset first, so that values() and DataEnd() refer to this line even when it is rejected.
  count_ = 0;
  scanner_.reset();
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line_ = line;
  // Checked before any scanning, since the scratch slots are sized by max_line_.
  if (line.size() > max_line_) {
    reason_ = "longer than " + std::to_string(max_line_) + " bytes";
    return LineKind::kRejected;
  }
  // With the tab as delimiter a tab is no blank: a line that starts with one
  // starts with an empty field, and a comment character after it is data.
  std::size_t p = 0;
  while (p < line.size() && syntax_.Of(line[p]) == LineSyntax::kBlank) ++p;
  // Blank and comment lines are classified before the header test, so neither can become the
  // header.
  if (p == line.size()) return LineKind::kBlank;
  if (syntax_.Of(line[p]) == LineSyntax::kComment) return LineKind::kComment;
  if (format_.header && !header_seen_) return ReadHeader(line);
  if (!header_error_.empty()) {
    reason_ = header_error_;
    return LineKind::kRejected;
  }
  return ReadData(line);
}

LineKind ColumnReader::ReadHeader(std::string_view line) {
  // Set first, so a header that fails is never retried on a later line.
  header_seen_ = true;
  scanner_.emplace(line, syntax_, scratch_.get());
  std::vector<std::size_t> ends;
  for (Field f; scanner_->Next(f);) {
    names_text_ += f.text;
    // Only end offsets are kept while appending, because names_text_ may reallocate. The views are
    // built afterwards, once the text is final.
    ends.push_back(names_text_.size());
  }
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    names_.push_back(std::string_view(names_text_).substr(begin, end - begin));
    begin = end;
  }
  for (std::size_t k = 0; k < format_.columns.count; ++k) {
    const ColumnRef& ref = format_.columns.refs[k];
    if (ref.number != 0) continue;
    // std::find returns the first of two equal names.
    const auto found = std::find(names_.begin(), names_.end(), ref.name);
    if (found == names_.end()) {
      header_error_ = "no column '" + ref.name + "' in the header (";
      for (std::size_t i = 0; i < names_.size(); ++i)
        header_error_.append(i == 0 ? "" : ", ").append(names_[i]);
      header_error_ += ')';
      reason_ = header_error_;
      return LineKind::kRejected;
    }
    // Column numbers count from 1; for example, the third header field gives 3.
    numbers_[k] = static_cast<std::size_t>(found - names_.begin()) + 1;
    last_number_ = std::max(last_number_, numbers_[k]);
  }
  return LineKind::kHeader;
}

std::string ColumnReader::Label(std::size_t k) const {
  std::string label = "column " + std::to_string(numbers_[k]);
  if (format_.columns.refs[k].number == 0) label += " (" + format_.columns.refs[k].name + ")";
  return label;
}

LineKind ColumnReader::Reject(std::size_t k, std::string_view what) {
  reason_ = Label(k);
  reason_ += what;
  return LineKind::kRejected;
}

LineKind ColumnReader::ReadData(std::string_view line) {
  const std::size_t count = format_.columns.count;
  scanner_.emplace(line, syntax_, scratch_.get());
  std::size_t index = 0;
  // Scanning stops after the highest column needed. scanner_ then stays mid-line for DataEnd to
  // resume.
  for (Field f; index < last_number_ && scanner_->Next(f);) {
    ++index;
    // Several list entries may name the same column, so every entry is checked against each field.
    for (std::size_t k = 0; k < count; ++k) {
      if (numbers_[k] != index) continue;
      // A field with a quoting fault rejects the line only when it is one of the epoch's columns.
      if (f.fault != FieldFault::kNone)
        return Reject(k, ": " + std::string(FieldFaultText(f.fault)));
      if (f.text.empty()) return Reject(k, " is empty");
      values_[k] = f.text;
    }
  }
  if (index < last_number_) {
    // Picks the missing entry with the smallest number. For numbers {1,5,3} and index 2, this is
    // entry 2, which gives "column 3 missing: the line has 2 columns".
    std::size_t first_missing = 0;
    for (std::size_t k = 0; k < count; ++k)
      if (numbers_[k] > index &&
          (numbers_[first_missing] <= index || numbers_[k] < numbers_[first_missing]))
        first_missing = k;
    return Reject(first_missing, " missing: the line has " + Columns(index));
  }
  // The unit slots begin after the quoted-value area. Each entry k gets max_line_ +
  // kUnitTextGrowth bytes, which is enough for any value of a line that passed the length check.
  char* const units = scratch_.get() + max_line_;
  for (std::size_t k = 0; k < count; ++k) {
    const SecondsUnit unit = format_.units[k];
    if (unit == SecondsUnit::kSecond) continue;
    const std::string_view text = values_[k];
    if (!UnitToSeconds(text, unit, units + k * (max_line_ + kUnitTextGrowth), values_[k]))
      return Reject(k, ": '" + std::string(text) + "' is no decimal number of " +
                           std::string(SecondsUnitName(unit)));
  }
  // Set only on success, so values() stays empty after a rejection.
  count_ = count;
  return LineKind::kData;
}

std::size_t ColumnReader::DataEnd() {
  // An over-long line was never scanned, so all of it counts as data.
  if (line_.size() > max_line_) return line_.size();
  // Lines that Read returned early, such as blank, comment or header-failed lines, have no scanner
  // yet. A fresh one reports 0 for blank and comment lines.
  if (!scanner_) scanner_.emplace(line_, syntax_, scratch_.get());
  // Drains the remaining fields; a second call finds the scanner done and returns the same end.
  for (Field f; scanner_->Next(f);) {
  }
  return scanner_->data_end();
}

}  // namespace tolmerand
