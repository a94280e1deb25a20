// Columns of a batch input line: the table a receiver or a script writes
// (whitespace-aligned, CSV, tab- or bar-separated), its comments and header,
// the columns that hold the epoch's values, and the unit they are written in.
//
// A line is split into fields by its delimiter:
//   blanks (the default)  runs of spaces and tabs; no empty fields
//   , ; \t |              that one character; empty fields count. Blanks
//                         around a field are not part of its value.
// With the comma, a field may be quoted as RFC 4180 writes it: it starts
// (after blanks) with a double quote, holds any character, the delimiter
// included, a quote written as two, and ends at its closing quote, which
// only blanks and the delimiter (or the line's end) may follow. A field that
// starts with a quote and breaks this is malformed: it rejects the line when
// it is one of the epoch's columns, and elsewhere reads as written, up to
// the next delimiter. A quoted field ends on its line.
//
// Comments. A blank is a space, or a tab that is not the delimiter. A line
// whose first non-blank character is a comment character (default `#` and
// `%`) is a comment line. Outside quotes, a comment character that follows a
// blank starts a trailing comment, which runs to the line's end and is not
// data; right after the delimiter or inside a word it is data ("#12", "a#b",
// ",#3" with the comma as delimiter, "\t#7" with the tab: a line that
// starts with the delimiter starts with an empty field). A line of blanks
// only is blank; a line of delimiters is a row of empty fields.
//
// The epoch's columns are named by number from 1, or by name when the input
// has a header: the first line that is neither blank nor a comment, its
// fields the names (unquoted, blanks around them dropped; the first of two
// equal names counts).
//
//   2005  481530.500  45.9588 # a
//   "ALGO",2005,"481530.5","rain, light"
//
//   ColumnFormat f;                       // blanks, comments "#%", no header
//   ParseColumnList("1,2", f.columns, error);
//   ColumnReader reader(f);
//   reader.Read("2005  481530.500  45.9588 # a");  // kData; values(): "2005", "481530.500"
//   reader.Read("  % week tow");                    // kComment
//   reader.Read("2005");                            // kRejected; reason():
//                                                   //   "column 2 missing: the line has 1 column"
//
// Units. A column of seconds may be written in milliseconds, microseconds or
// nanoseconds ("481530500" milliseconds of week): its value is rewritten as
// seconds by moving the decimal point, digit for digit, so nothing is
// rounded ("481530.500").
//
// Memory: a reader allocates its buffers when it is made and, for the
// header's names, once at the header line; reading a data line allocates
// nothing (a rejected line's reason may). Values are views into the line or
// into the reader's buffer, valid until the next Read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolmerand {

// ---- Delimiters --------------------------------------------------------------

// The delimiter "runs of blanks and tabs".
inline constexpr char kBlankRuns = '\0';

struct DelimiterName {
  std::string_view name;  // as given to --delimiter
  char delimiter;
};
// The accepted spellings: the character itself (a tab also as "\t") or its name.
inline constexpr std::array<DelimiterName, 10> kDelimiterNames{{{"blanks", kBlankRuns},
                                                                {",", ','},
                                                                {"comma", ','},
                                                                {";", ';'},
                                                                {"semicolon", ';'},
                                                                {"|", '|'},
                                                                {"pipe", '|'},
                                                                {"\t", '\t'},
                                                                {"\\t", '\t'},
                                                                {"tab", '\t'}}};

// The delimiter a name spells, or none.
std::optional<char> DelimiterFromName(std::string_view name);
// The spellings, for messages and help: "blanks, ,/comma, ;/semicolon, |/pipe, \t/tab".
std::string DelimiterChoices();

// ---- Units of seconds ------------------------------------------------------------

enum class SecondsUnit { kSecond, kMilli, kMicro, kNano };

struct SecondsUnitInfo {
  SecondsUnit unit;
  std::string_view name;  // as given to --sow-unit and --unix-unit
  int decimals;           // the unit is 10^-decimals s
};
inline constexpr std::array<SecondsUnitInfo, 4> kSecondsUnits{{{SecondsUnit::kSecond, "s", 0},
                                                               {SecondsUnit::kMilli, "ms", 3},
                                                               {SecondsUnit::kMicro, "us", 6},
                                                               {SecondsUnit::kNano, "ns", 9}}};

std::optional<SecondsUnit> SecondsUnitFromName(std::string_view name);
std::string_view SecondsUnitName(SecondsUnit unit);

// Bytes `UnitToSeconds` may add to a value.
inline constexpr std::size_t kUnitTextGrowth = 11;

// `value`, a decimal number of `unit`s ([+-]DIGITS[.DIGITS] or [+-].DIGITS),
// written as seconds into `buffer`, which holds at least value.size() +
// kUnitTextGrowth bytes: the decimal point moved left by the unit's
// decimals, the zeros that then lead the whole part dropped, a plus sign
// dropped. Every digit kept, so the decimals count the input's resolution.
// Seconds are returned as given. False (and `seconds` untouched) for any
// other text.
//   "481530500" ms -> "481530.500"     "5" ns -> "0.000000005"
//   "-1.5" ms      -> "-0.0015"        "+1000" us -> "0.001000"
bool UnitToSeconds(std::string_view value, SecondsUnit unit, char* buffer,
                   std::string_view& seconds);

// ---- Column lists ---------------------------------------------------------------

// Most columns an epoch is read from (1 YYYY MM DD takes three; a date and a
// time may sit in two).
inline constexpr std::size_t kMaxEpochColumns = 4;
// Largest column number.
inline constexpr std::size_t kMaxColumnNumber = 65535;

struct ColumnRef {
  std::size_t number = 0;  // [1, kMaxColumnNumber]; 0 when named
  std::string name;        // the header's name, when `number` is 0
};

struct ColumnList {
  std::array<ColumnRef, kMaxEpochColumns> refs{};
  std::size_t count = 0;
  bool NeedsHeader() const;  // a column is named
};

// "2,3", "week,tow", "date, time": numbers (all digits) or names, separated
// by commas, blanks around each dropped. On a bad text returns false and the
// reason, e.g. "column 0: columns count from 1", "more than 4 columns".
bool ParseColumnList(std::string_view text, ColumnList& list, std::string& error);

// ---- Line format -------------------------------------------------------------------

struct ColumnFormat {
  char delimiter = kBlankRuns;
  std::string comment = "#%";  // comment characters; empty: no comments
  bool header = false;  // the first line that is neither blank nor a comment names the columns
  ColumnList columns;   // the epoch's columns, in the order the values are read
  // The unit of each value of `columns` (by position in the list).
  std::array<SecondsUnit, kMaxEpochColumns> units{};
};

// True when `format` can be read; else false and the reason, e.g. "column
// names need a header line", "'\"' cannot be a comment character".
bool CheckColumnFormat(const ColumnFormat& format, std::string& error);

// ---- Fields ------------------------------------------------------------------------------

// What classifies a byte of a line, made once for a format.
class LineSyntax {
 public:
  enum Class : std::uint8_t { kOther, kBlank, kDelimiter, kComment, kQuote };

  explicit LineSyntax(const ColumnFormat& format);
  Class Of(char c) const { return classes_[static_cast<unsigned char>(c)]; }
  bool blank_runs() const { return blank_runs_; }

 private:
  std::array<Class, 256> classes_{};
  bool blank_runs_ = true;
};

enum class FieldFault : std::uint8_t {
  kNone,
  kQuoteNotClosed,  // "abc
  kTextAfterQuote,  // "abc"def
};
// "quote not closed", "text after the closing quote".
std::string_view FieldFaultText(FieldFault fault);

struct Field {
  std::string_view text;  // the value: blanks around it dropped, quotes removed, "" read as "
  std::size_t begin = 0;  // the field as written: line[begin, end), without the blanks around it
  std::size_t end = 0;
  FieldFault fault = FieldFault::kNone;  // malformed quoting; `text` is then as written
};

// The fields of one line, in order, up to its end or its trailing comment.
//   FieldScanner s(line, syntax, scratch);   // scratch: at least line.size() bytes
//   for (Field f; s.Next(f);) Use(f.text);
//   s.data_end();                            // where the data ends
class FieldScanner {
 public:
  // `scratch` receives the values of quoted fields with doubled quotes; it
  // must hold line.size() bytes and outlive the values.
  FieldScanner(std::string_view line, const LineSyntax& syntax, char* scratch)
      : line_(line), syntax_(syntax), scratch_(scratch) {}

  // The next field, or false after the last.
  bool Next(Field& field);
  // After Next returned false: the end of the line's data, i.e. of its last
  // field as written, or right after the delimiter when that field is
  // empty; the blanks and the comment after it are not data.
  std::size_t data_end() const { return data_end_; }

 private:
  void Quoted(std::size_t start, Field& field);
  void Unquoted(std::size_t start, Field& field);

  std::string_view line_;
  const LineSyntax& syntax_;
  char* scratch_;
  std::size_t pos_ = 0;  // where the next field's blanks start
  std::size_t data_end_ = 0;
  bool fields_ = false;  // a field was read
  bool done_ = false;
};

// ---- Lines --------------------------------------------------------------------------------

enum class LineKind {
  kData,      // values() holds the epoch's values
  kBlank,     // empty or blanks only
  kComment,   // a comment line
  kHeader,    // the header line; names() holds its names
  kRejected,  // reason() says why: a column missing or empty, bad quoting, a
              // value not in its unit, a header without a named column
};

class ColumnReader {
 public:
  // `format` must pass CheckColumnFormat. Lines of more than `max_line`
  // bytes are rejected.
  explicit ColumnReader(const ColumnFormat& format, std::size_t max_line = 4096);

  // Classifies one line (without its line end; a carriage return that ends
  // it is dropped) and reads its values.
  LineKind Read(std::string_view line);

  // After kData: the epoch's values, in the order of the list.
  std::span<const std::string_view> values() const { return {values_.data(), count_}; }
  // After kRejected: why, one line without the program's name (it may quote
  // bytes of the line as they are).
  const std::string& reason() const { return reason_; }
  // After kData, kHeader or kRejected: the end of the line's data (see
  // FieldScanner::data_end); the rest is blanks and a trailing comment.
  std::size_t DataEnd();
  // True once the header line lacked a named column: every later line is
  // rejected with the same reason.
  bool header_failed() const { return !header_error_.empty(); }
  // The header's names once the header line was read; empty before.
  std::span<const std::string_view> names() const { return names_; }
  // The column numbers of the list, once resolved (at once for numbers,
  // after the header for names).
  std::span<const std::size_t> numbers() const { return {numbers_.data(), format_.columns.count}; }
  const LineSyntax& syntax() const { return syntax_; }

 private:
  LineKind ReadHeader(std::string_view line);
  LineKind ReadData(std::string_view line);
  LineKind Reject(std::size_t k, std::string_view what);
  std::string Label(std::size_t k) const;  // "column 3" or "column 3 (tow)"

  ColumnFormat format_;
  LineSyntax syntax_;
  std::size_t max_line_;
  std::unique_ptr<char[]> scratch_;  // quoted values, then values rewritten in seconds
  std::array<std::size_t, kMaxEpochColumns> numbers_{};
  std::size_t last_number_ = 0;  // the largest of numbers_
  std::array<std::string_view, kMaxEpochColumns> values_{};
  std::size_t count_ = 0;
  std::string reason_;
  bool header_seen_ = false;
  std::string header_error_;  // not empty: the header lacks a named column
  std::string names_text_;
  std::vector<std::string_view> names_;
  std::string_view line_;                // the last line
  std::optional<FieldScanner> scanner_;  // where its reading stopped
};

}  // namespace tolmerand
