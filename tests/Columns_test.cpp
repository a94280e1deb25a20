// The columns of a batch line: column lists, delimiters, RFC 4180
// quoting, comments and headers, units of seconds; the fixture logs of
// tests/logs/ read line by line as the batch reads them, each dump compared
// whole; no allocation per data line.
#include "Tolmerand/batch/Columns.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "Tolmerand/LineReader.h"

// Counts the allocations of the whole test program, for the test that a
// data line allocates nothing.
namespace {
// Running count of calls to the replaced operator new for the whole program, Google Test's own
// included. Tests read it before and after a stretch of code and compare the two readings, so its
// absolute value never matters.
std::size_t g_allocations = 0;
}  // namespace
// Every allocation in the program goes through here, and the default array forms of new forward to
// it, so they count too. A zero size is passed to malloc as 1, so that a zero-byte new still gets
// a distinct non-null pointer. When malloc fails, this throws bad_alloc as operator new must.
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc: free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is replaced as well, so that every delete of this memory ends in free, whichever
// form the compiler picks.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using tolmerand::ColumnFormat;
using tolmerand::ColumnReader;
using tolmerand::LineKind;
using tolmerand::SecondsUnit;

// Builds a format from a column list and checks it with both ParseColumnList and
// CheckColumnFormat. A bad list or format fails the calling test through EXPECT, but the format is
// still returned. The default comment "#%" makes both '#' and '%' comment characters.
ColumnFormat Format(char delimiter, const std::string& list, bool header = false,
                    std::string comment = "#%") {
  ColumnFormat f;
  f.delimiter = delimiter;
  f.comment = std::move(comment);
  f.header = header;
  std::string error;
  EXPECT_TRUE(tolmerand::ParseColumnList(list, f.columns, error)) << error;
  EXPECT_TRUE(tolmerand::CheckColumnFormat(f, error)) << error;
  return f;
}

// Abbreviated template: takes any range whose elements convert to string_view, such as the
// reader's values() and names(), and puts '|' between them.
std::string Join(const auto& texts) {
  std::string joined;
  for (const std::string_view t : texts) {
    if (!joined.empty()) joined += '|';
    joined += t;
  }
  return joined;
}

// Every field of `line`, a malformed one as <text: fault>, joined by '|'.
std::string AllFields(std::string_view line, const tolmerand::LineSyntax& syntax) {
  // Scratch room for field text the scanner may rewrite, such as a quoted field with its doubled
  // quotes undone. It is sized one byte past the line, and each call builds a new scanner on it.
  std::vector<char> scratch(line.size() + 1);
  tolmerand::FieldScanner scanner(line, syntax, scratch.data());
  std::string joined;
  bool first = true;
  // The same Field is refilled by every Next; `first` turns false only after the first field has
  // been appended.
  for (tolmerand::Field f; scanner.Next(f); first = false) {
    if (!first) joined += '|';
    if (f.fault == tolmerand::FieldFault::kNone) {
      joined += f.text;
    } else {
      joined.append("<").append(f.text).append(": ");
      joined.append(tolmerand::FieldFaultText(f.fault)).append(">");
    }
  }
  return joined;
}

// One line's outcome: "data V1|V2", "rejected: REASON", "header N1|N2",
// "comment", "blank"; data and header lines end with the text after their
// data, when there is some, as rest="...".
std::string Outcome(ColumnReader& reader, std::string_view line) {
  // After Read, values(), names(), reason() and DataEnd() describe this line, until the next Read.
  const LineKind kind = reader.Read(line);
  std::string text;
  switch (kind) {
    case LineKind::kData:
      text = "data " + Join(reader.values());
      break;
    case LineKind::kHeader:
      text = "header " + Join(reader.names());
      break;
    case LineKind::kRejected:
      // Rejected, comment and blank lines return here, so they never show a rest.
      return "rejected: " + reader.reason();
    case LineKind::kComment:
      return "comment";
    case LineKind::kBlank:
      return "blank";
  }
  // A final CR is dropped from the view before the substr, so it is never shown as rest. For
  // example, "2005 481530.5\r" yields plain "data 2005|481530.5".
  if (line.ends_with('\r')) line.remove_suffix(1);
  // DataEnd is where the reader's data stops. For "2005\t481530.5  # x" it stops after the tow, so
  // the rest is "  # x".
  const std::string_view rest = line.substr(reader.DataEnd());
  if (!rest.empty()) text.append(" rest=\"").append(rest).append("\"");
  return text;
}

// ---- Column lists -----------------------------------------------------------------------

TEST(ParseColumnList, ReadsNumbersAndNamesInTheirOrder) {
  struct Case {
    const char* text;
    const char* parsed;  // numbers and names, '|' between; or the error
  };
  // "007" reads as 7, but "000" is refused and the error quotes the text as written. 65535 is the
  // highest column. "2w" is not all digits, so it is a name. At most four columns may be listed,
  // and an empty entry anywhere is refused.
  const Case cases[] = {
      {"2,3", "2|3"},
      {"week,tow", "week|tow"},
      {" 3 , tow ", "3|tow"},
      {"007", "7"},
      {"date,time,2,1", "date|time|2|1"},
      {"65535", "65535"},
      {"2w", "2w"},
      {"", "error: a column left empty"},
      {"1,,2", "error: a column left empty"},
      {"1,", "error: a column left empty"},
      {"0", "error: column 0: columns count from 1"},
      {"000", "error: column 000: columns count from 1"},
      {"65536", "error: column 65536 beyond the last, 65535"},
      {"99999999999999999999999", "error: column 99999999999999999999999 beyond the last, 65535"},
      {"1,2,3,4,5", "error: more than 4 columns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    tolmerand::ColumnList list;
    std::string error;
    std::string parsed;
    if (tolmerand::ParseColumnList(c.text, list, error)) {
      for (std::size_t k = 0; k < list.count; ++k) {
        if (k > 0) parsed += '|';
        const tolmerand::ColumnRef& ref = list.refs[k];
        // A zero number marks a reference by name; numbered columns count from 1, so zero never
        // stands for a column.
        parsed += ref.number != 0 ? std::to_string(ref.number) : ref.name;
      }
    } else {
      parsed = "error: " + error;
    }
    EXPECT_EQ(parsed, c.parsed);
  }
}

TEST(CheckColumnFormat, RefusesWhatCannotBeRead) {
  struct Case {
    const char* name;
    char delimiter;
    const char* comment;
    bool header;
    const char* list;
    const char* error;  // empty: readable
  };
  // An empty error means the format must be accepted. Delimiter '\0' is the blank-separated table,
  // the delimiter that DelimiterFromName gives for "blanks". A column name needs the header flag
  // set.
  const Case cases[] = {
      {"the defaults", '\0', "#%", false, "1,2", ""},
      {"names with a header", ',', "#", true, "week,tow", ""},
      {"no comments", '\t', "", false, "1", ""},
      {"names without a header", ',', "#", false, "1,tow",
       "a column named (tow) needs a header line"},
      {"a delimiter outside the table", ':', "#", false, "1", ""},
      {"the delimiter as comment", ';', "#;", false, "1",
       "';' cannot be a comment character: it is the delimiter"},
      {"the quote of CSV as comment", ',', "\"", false, "1", "'\"' cannot be a comment character"},
      {"a blank as comment", '\0', "# ", false, "1", "' ' cannot be a comment character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnFormat f;
    f.delimiter = c.delimiter;
    f.comment = c.comment;
    f.header = c.header;
    std::string error;
    ASSERT_TRUE(tolmerand::ParseColumnList(c.list, f.columns, error));
    const bool ok = tolmerand::CheckColumnFormat(f, error);
    // The ':' case must be refused even though its error field is empty. Its message, which lists
    // the delimiters, is compared here instead.
    if (c.delimiter == ':') {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error,
                "no such delimiter; the delimiters: blanks, ,/comma, ;/semicolon, |/pipe, "
                "\\t/tab");
      continue;
    }
    // Acceptance is expected exactly when the case's error string is empty.
    EXPECT_EQ(ok, *c.error == '\0');
    if (!ok) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(DelimiterFromName, AcceptsTheCharacterOrItsName) {
  // Both a literal tab and the two-character "\t" name the tab. Names are case-sensitive, so "TAB"
  // is refused, and so are doubled characters and a blank.
  const std::pair<const char*, std::optional<char>> cases[] = {
      {",", ','},    {"comma", ','}, {";", ';'},    {"semicolon", ';'}, {"|", '|'},
      {"pipe", '|'}, {"\t", '\t'},   {"\\t", '\t'}, {"tab", '\t'},      {"blanks", '\0'},
      {":", {}},     {"", {}},       {",,", {}},    {" ", {}},          {"TAB", {}},
  };
  for (const auto& [name, delimiter] : cases) {
    SCOPED_TRACE(name);
    // An empty optional in the table matches a refused name.
    EXPECT_EQ(tolmerand::DelimiterFromName(name), delimiter);
  }
}

// ---- Units of seconds ------------------------------------------------------------------------

TEST(UnitToSeconds, MovesTheDecimalPointDigitForDigit) {
  struct Case {
    const char* value;
    SecondsUnit unit;
    const char* seconds;  // nullptr: not a decimal number
  };
  // Milli, micro and nano move the point 3, 6 and 9 digits left, padding with zeros: "5" ns gives
  // "0.000000005". Decimals already in the value are kept after the moved digits: "481530500.25"
  // ms gives "481530.50025". Leading zeros and a '+' sign are dropped, and a '-' sign is kept.
  // Seconds pass unchanged, even with an exponent; every other unit refuses exponents, blanks, hex
  // and doubled signs.
  const Case cases[] = {
      {"481530500", SecondsUnit::kMilli, "481530.500"},
      {"481530500000", SecondsUnit::kMicro, "481530.500000"},
      {"481530500000000", SecondsUnit::kNano, "481530.500000000"},
      {"481530500.25", SecondsUnit::kMilli, "481530.50025"},
      {"1000", SecondsUnit::kMilli, "1.000"},
      {"999", SecondsUnit::kMilli, "0.999"},
      {"5", SecondsUnit::kNano, "0.000000005"},
      {"-5", SecondsUnit::kNano, "-0.000000005"},
      {".5", SecondsUnit::kNano, "0.0000000005"},
      {"5.", SecondsUnit::kMilli, "0.005"},
      {"0", SecondsUnit::kMilli, "0.000"},
      {"000481530500", SecondsUnit::kMilli, "481530.500"},
      {"+1000", SecondsUnit::kMicro, "0.001000"},
      {"-1.5", SecondsUnit::kMilli, "-0.0015"},
      {"1529070312500", SecondsUnit::kMilli, "1529070312.500"},
      {"481530.5", SecondsUnit::kSecond, "481530.5"},
      {"4.8e8", SecondsUnit::kSecond, "4.8e8"},  // seconds pass as given
      {"4.8e8", SecondsUnit::kMilli, nullptr},
      {"", SecondsUnit::kMilli, nullptr},
      {".", SecondsUnit::kMilli, nullptr},
      {"-", SecondsUnit::kMilli, nullptr},
      {"1.2.3", SecondsUnit::kMilli, nullptr},
      {" 1", SecondsUnit::kMilli, nullptr},
      {"0x10", SecondsUnit::kMilli, nullptr},
      {"--1", SecondsUnit::kMilli, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + std::string(tolmerand::SecondsUnitName(c.unit)));
    char buffer[64];
    // The sentinel checks that a refused value leaves the output view as it was.
    std::string_view seconds = "untouched";
    const bool ok = tolmerand::UnitToSeconds(c.value, c.unit, buffer, seconds);
    EXPECT_EQ(ok, c.seconds != nullptr);
    EXPECT_EQ(seconds, c.seconds != nullptr ? c.seconds : "untouched");
  }
}

// The seconds text read back as whole nanoseconds and the decimals after
// its point, by integer arithmetic on its two parts.
struct Nanos {
  // The whole seconds times 1e9, plus the fraction padded to nine digits.
  std::uint64_t nanos;
  // How many digits the text had after its point, before padding.
  std::size_t decimals;
};
// Expects a non-negative value with a point and at most nine decimals, since resize would cut any
// more. For example, "481530.500" gives whole 481530 and the fraction "500", padded to
// "500000000", so nanos is 481530500000000 and decimals is 3.
Nanos ReadSeconds(std::string_view text) {
  const std::size_t point = text.find('.');
  std::uint64_t whole = 0;
  std::from_chars(text.data(), text.data() + point, whole);
  std::string fraction(text.substr(point + 1));
  const std::size_t decimals = fraction.size();
  fraction.resize(9, '0');
  std::uint64_t nanos = 0;
  std::from_chars(fraction.data(), fraction.data() + 9, nanos);
  return {whole * 1000000000 + nanos, decimals};
}

TEST(UnitToSeconds, GivesTheSameNanosecondsAsIntegerArithmetic) {
  // A fixed seed, so a failing value comes back on every run.
  std::mt19937_64 random(22);
  // Nanoseconds in one unit; a count times this is the exact value the conversion must reproduce.
  const std::pair<SecondsUnit, std::uint64_t> units[] = {
      {SecondsUnit::kMilli, 1000000}, {SecondsUnit::kMicro, 1000}, {SecondsUnit::kNano, 1}};
  for (const auto& [unit, nanos_per_unit] : units) {
    SCOPED_TRACE(tolmerand::SecondsUnitName(unit));
    for (int i = 0; i < 100000; ++i) {
      // Counts of the unit from 0 to the last second of a century, with and
      // without leading zeros.
      const std::uint64_t count = random() % (3200000000ULL * 1000000000ULL / nanos_per_unit);
      // Every third value carries two leading zeros, which the check below requires to be gone.
      const std::string value = (i % 3 == 0 ? "00" : "") + std::to_string(count);
      char buffer[64];
      std::string_view seconds;
      ASSERT_TRUE(tolmerand::UnitToSeconds(value, unit, buffer, seconds)) << value;
      const Nanos read = ReadSeconds(seconds);
      ASSERT_EQ(read.nanos, count * nanos_per_unit) << value << " -> " << seconds;
      // The decimals must equal the unit's digit count, trailing zeros kept. Ms: 1000000 has 7
      // digits, so 9-7+1 gives 3. Micro gives 6, and nano gives 9.
      ASSERT_EQ(read.decimals, 9 - std::to_string(nanos_per_unit).size() + 1) << seconds;
      // A single "0" before the point is allowed; a second zero would mean the leading zeros were
      // kept.
      ASSERT_NE(seconds.substr(0, 2), "00") << seconds;
    }
  }
}

// ---- Fields -------------------------------------------------------------------------------------

TEST(FieldScanner, SplitsAtTheDelimiterHonouringQuotesAndComments) {
  struct Case {
    char delimiter;
    const char* line;
    const char* fields;
  };
  // In comma mode a comment character starts a comment only after a blank: "a, #b,c" ends at the
  // blank, while "a,#b,c" and "a,b#c" keep it as data. Blanks around CSV fields are trimmed, and
  // an empty quoted field gives an empty field. With ';' and '|', quotes are plain data, so
  // "\"a;b\"" splits in two. A leading '|' or tab gives an empty first field.
  const Case cases[] = {
      // Runs of blanks: no empty fields; a comment character after a blank
      // ends the data, inside a word it is data.
      {'\0', "2005 481530.5", "2005|481530.5"},
      {'\0', "  2005 \t 481530.5\t ", "2005|481530.5"},
      {'\0', "2005 481530.5 # slip", "2005|481530.5"},
      {'\0', "2005 481530.5#1 a%b", "2005|481530.5#1|a%b"},
      {'\0', "\"2005\" 481530.5", "\"2005\"|481530.5"},
      {'\0', "", ""},
      {'\0', "# all comment", ""},
      // Comma: empty fields count; RFC 4180 quotes.
      {',', "a,b,c", "a|b|c"},
      {',', "a,,c,", "a||c|"},
      {',', ",", "|"},
      {',', " a , b ", "a|b"},
      {',', "\"a,b\",c", "a,b|c"},
      {',', "\"say \"\"hi\"\"\",x", "say \"hi\"|x"},
      {',', "\"\"\"\"", "\""},
      {',', "\"\",x", "|x"},
      {',', "  \"a\"  ,b", "a|b"},
      {',', "a,\"b\" # note", "a|b"},
      {',', "a,b # note, with a comma", "a|b"},
      {',', "a,#b,c", "a|#b|c"},
      {',', "a, #b,c", "a|"},
      {',', "a,b#c", "a|b#c"},
      {',', "a,\"#b\"", "a|#b"},
      {',', "a,\"b", "a|<\"b: quote not closed>"},
      {',', "\"a\"b,c", "<\"a\"b: text after the closing quote>|c"},
      {',', "\"a\"#b,c", "<\"a\"#b: text after the closing quote>|c"},
      {',', "\"a,b\"\"c,d", "<\"a: quote not closed>|b\"\"c|d"},
      {',', "a\"b\",c", "a\"b\"|c"},
      // Other delimiters: quotes are data.
      {';', "2005;481530,5", "2005|481530,5"},
      {';', "\"a;b\";c", "\"a|b\"|c"},
      {'|', "| 2005 | 481530.5 |", "|2005|481530.5|"},
      {'\t', "2005\t\t9", "2005||9"},
      {'\t', "2005\t481531.5\t1.6  # smoothed", "2005|481531.5|1.6"},
      {'\t', "2005\t#1.6", "2005|#1.6"},
      {'\t', "a b\tc", "a b|c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.delimiter) + " " + c.line);
    ColumnFormat f;
    f.delimiter = c.delimiter;
    // Only the delimiter is set; everything else keeps ColumnFormat's defaults.
    EXPECT_EQ(AllFields(c.line, tolmerand::LineSyntax(f)), c.fields);
  }
}

TEST(FieldScanner, EndsTheDataBeforeTheBlanksAndTheComment) {
  struct Case {
    char delimiter;
    const char* line;
    const char* data;
  };
  // The data end leaves out trailing blanks and a comment, but keeps a trailing delimiter and any
  // leading blanks. For an all-comment line, it is 0.
  const Case cases[] = {
      {'\0', "2005 481530.5   # slip", "2005 481530.5"},
      {'\0', " 2005 481530.5 \t", " 2005 481530.5"},
      {',', "a,b, # note", "a,b,"},
      {',', "a,b,", "a,b,"},
      {',', "a,\"b\"  ", "a,\"b\""},
      {',', "a,\"b\" # x", "a,\"b\""},
      {'\t', "a\tb\t", "a\tb\t"},
      {'\0', "# c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ColumnFormat f;
    f.delimiter = c.delimiter;
    const tolmerand::LineSyntax syntax(f);
    const std::string_view line = c.line;
    std::vector<char> scratch(line.size() + 1);
    tolmerand::FieldScanner scanner(line, syntax, scratch.data());
    // Every field is drained before data_end is read, as the reader does.
    for (tolmerand::Field field; scanner.Next(field);) {
    }
    EXPECT_EQ(line.substr(0, scanner.data_end()), c.data);
  }
}

// ---- Lines -------------------------------------------------------------------------------------

TEST(ColumnReader, ClassifiesEachLineAndReadsTheEpochColumns) {
  struct Case {
    const char* name;
    ColumnFormat format;
    std::vector<std::string> lines;
    std::string outcomes;  // one per line
  };
  // units[k] applies to the k-th listed column, so units[1] here converts column 2.
  ColumnFormat units = Format('\0', "1,2");
  units.units[1] = SecondsUnit::kMilli;
  ColumnFormat unix_units = Format(',', "2");
  // One listed column, so units[0] applies to column 2 of the line.
  unix_units.units[0] = SecondsUnit::kNano;
  // Repeated and reordered columns are read in list order. With list 5,1,4 on three columns, the
  // message names column 4. A '%' inside a word is data, so "x%" has one column. With a header,
  // "tow" resolves to the first column of that name, column 2. A header lacking a named column
  // makes every later line rejected with the same reason.
  const Case cases[] = {
      {"blanks, comments and data",
       Format('\0', "1,2"),
       {"2005 481530.5", "", " \t ", "# c", "  % week tow", "2005\t481530.5  # x", "2005",
        "2005 481530.5\r", "x%"},
       "data 2005|481530.5\nblank\nblank\ncomment\ncomment\ndata 2005|481530.5 rest=\"  # x\"\n"
       "rejected: column 2 missing: the line has 1 column\ndata 2005|481530.5\n"
       "rejected: column 2 missing: the line has 1 column\n"},
      {"columns in any order, repeated",
       Format('\0', "3,1,3"),
       {"a b c d", "a b"},
       "data c|a|c\nrejected: column 3 missing: the line has 2 columns\n"},
      {"the first missing column is named",
       Format('\0', "5,1,4"),
       {"a b c"},
       "rejected: column 4 missing: the line has 3 columns\n"},
      {"CSV: quotes, blanks, empty and malformed epoch columns",
       Format(',', "2,3"),
       {"A,2005,481530.5", "A, \"2005\" ,\"481530.5\"", "A,2005,", "A,2005,\"481530.5",
        "A,2005,\"481530.5\"x", "A,2005,481530.5,\"bad", "A,\"20\"\"05\",1"},
       "data 2005|481530.5\ndata 2005|481530.5\nrejected: column 3 is empty\n"
       "rejected: column 3: quote not closed\n"
       "rejected: column 3: text after the closing quote\n"
       "data 2005|481530.5\ndata 20\"05|1\n"},
      {"the tab as delimiter: a line that starts with one starts with an empty field",
       Format('\t', "3,4"),
       {"\t#7\t2101\t0", " %c", "\t\t\t", " \t#x\t1\t2", "  "},
       "data 2101|0\ncomment\nrejected: column 3 is empty\ndata 1|2\nblank\n"},
      {"no comment characters",
       Format('\0', "1,2", false, ""),
       {"#2005 481530.5", "%"},
       "data #2005|481530.5\nrejected: column 2 missing: the line has 1 column\n"},
      {"another comment character",
       Format('|', "1,2", false, ";"),
       {"; note", "2005|481530.5 ; note", "# 2005|481530.5"},
       "comment\ndata 2005|481530.5 rest=\" ; note\"\ndata # 2005|481530.5\n"},
      {"a header by name",
       Format(',', "tow,week", true),
       {"# log", "", "week,\"tow\",tow", "2005,481530.5,9", "2005"},
       "comment\nblank\nheader week|tow|tow\ndata 481530.5|2005\n"
       "rejected: column 2 (tow) missing: the line has 1 column\n"},
      {"a header, columns by number",
       Format('\0', "1,2", true),
       {"week tow", "2005 481530.5"},
       "header week|tow\ndata 2005|481530.5\n"},
      {"a header without the named column",
       Format('\0', "week,tow", true),
       {"week sow  cn0", "2005 481530.5 45", "2005 481530.5 45"},
       "rejected: no column 'tow' in the header (week, sow, cn0)\n"
       "rejected: no column 'tow' in the header (week, sow, cn0)\n"
       "rejected: no column 'tow' in the header (week, sow, cn0)\n"},
      {"milliseconds of week",
       units,
       {"2005 481530500", "2005 481530500.5", "2005 4.8e8", "2005 "},
       "data 2005|481530.500\ndata 2005|481530.5005\n"
       "rejected: column 2: '4.8e8' is no decimal number of ms\n"
       "rejected: column 2 missing: the line has 1 column\n"},
      {"nanoseconds of Unix time",
       unix_units,
       {"x,1529070312500000000", "x,1.5e18"},
       "data 1529070312.500000000\nrejected: column 2: '1.5e18' is no decimal number of ns\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnReader reader(c.format);
    std::string outcomes;
    // One reader serves all lines of a case, so a header read earlier applies to the lines after
    // it.
    for (const std::string& line : c.lines) outcomes += Outcome(reader, line) + "\n";
    EXPECT_EQ(outcomes, c.outcomes);
  }
}

TEST(ColumnReader, RejectsALineOverItsLimit) {
  // A 16-byte limit on each line.
  ColumnReader reader(Format(',', "1"), 16);
  EXPECT_EQ(Outcome(reader, std::string(16, '1')), "data 1111111111111111");
  EXPECT_EQ(Outcome(reader, std::string(17, '1')), "rejected: longer than 16 bytes");
  // After a rejection for length, DataEnd covers the whole 17-byte line.
  EXPECT_EQ(reader.DataEnd(), 17u);
  // A final CR does not count toward the limit: 16 digits plus CR is still data.
  EXPECT_EQ(Outcome(reader, std::string(16, '1') + "\r"), "data 1111111111111111");
}

// Scratch space used to the full: every field quoted with a doubled quote,
// and a value of the most digits in nanoseconds.
TEST(ColumnReader, KeepsItsValuesWithinItsBuffersOnTheLongestLines) {
  const std::size_t max_line = 64;
  ColumnFormat f = Format(',', "1,2,3,4");
  f.units = {SecondsUnit::kNano, SecondsUnit::kNano, SecondsUnit::kNano, SecondsUnit::kNano};
  ColumnReader reader(f, max_line);
  // A single field of 64 digits is within the limit, so the line is rejected only for its missing
  // columns.
  EXPECT_EQ(Outcome(reader, std::string(64, '7')),
            "rejected: column 2 missing: the line has 1 column");
  // 57 digits of ns become 48 whole digits and 9 decimals. ".1" ns moves the point nine places
  // past one decimal, giving ten decimals, "0.0000000001".
  EXPECT_EQ(Outcome(reader, std::string(57, '7') + ",.1,1,1"),
            "data " + std::string(48, '7') + "." + std::string(9, '7') +
                "|0.0000000001|0.000000001|0.000000001");
  ColumnReader quoted(Format(',', "1,4"), max_line);
  // An opening and a closing quote around six doubled quotes. Four such fields and three commas
  // make 59 bytes, within the 64-byte limit.
  const std::string field = "\"\"\"\"\"\"\"\"\"\"\"\"\"\"";  // 14 bytes: six quotes
  EXPECT_EQ(Outcome(quoted, field + "," + field + "," + field + "," + field),
            "data \"\"\"\"\"\"|\"\"\"\"\"\"");
}

// ---- The fixture logs
// ------------------------------------------------------------------------------

// Each line of a log as the batch reads it (LineReader), with its number and
// outcome; a data line also lists all its fields as FieldScanner reads them.
std::string Dump(const char* log, const ColumnFormat& format) {
  const std::string path = std::string(TOLMERAND_SOURCE_DIR) + "/tests/logs/" + log;
  const int fd = open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  tolmerand::LineReader lines(fd);
  ColumnReader reader(format);
  std::string dump;
  // Reads until Next returns anything but a line.
  while (lines.Next() == tolmerand::LineReader::kLine) {
    dump += std::to_string(lines.number()) + " " + Outcome(reader, lines.text()) + "\n";
  }
  close(fd);
  return dump;
}

// Splits every line with the scanner alone, whatever its kind, so a comment line shows as empty
// and a header line shows its names.
std::string FieldsDump(const char* log, const ColumnFormat& format) {
  const std::string path = std::string(TOLMERAND_SOURCE_DIR) + "/tests/logs/" + log;
  const int fd = open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  tolmerand::LineReader lines(fd);
  const tolmerand::LineSyntax syntax(format);
  std::string dump;
  while (lines.Next() == tolmerand::LineReader::kLine)
    dump += std::to_string(lines.number()) + " " + AllFields(lines.text(), syntax) + "\n";
  close(fd);
  return dump;
}

TEST(ColumnLogs, WhitespaceTableWithAPercentHeader) {
  EXPECT_EQ(Dump("position_week_tow.txt", Format('\0', "1,2")),
            "1 comment\n"
            "2 comment\n"
            "3 data 2005|481530.500\n"
            "4 data 2005|481531.000 rest=\"   # cycle slip G12\"\n"
            "5 data 2005|481531.500\n"
            "6 blank\n"
            "7 comment\n"
            "8 rejected: column 2 missing: the line has 1 column\n"
            "9 data 2005|481540.000\n");
}

TEST(ColumnLogs, CsvWithQuotedFieldsAndAHeader) {
  const ColumnFormat format = Format(',', "week,tow", true);
  EXPECT_EQ(Dump("stations.csv", format),
            "1 comment\n"
            "2 header station|week|tow|note, free text|status\n"
            "3 data 2005|481530.5\n"
            "4 data 2005|481531.0\n"
            "5 data 2005|481532.0 rest=\" # antenna swapped\"\n"
            "6 data 2005|481533.0\n"
            "7 rejected: column 3 (tow): text after the closing quote\n"
            "8 data 2005|#481535\n");
  EXPECT_EQ(FieldsDump("stations.csv", format),
            "1 \n"
            "2 station|week|tow|note, free text|status\n"
            "3 ALGO|2005|481530.5|clear \"sky\"|OK\n"
            "4 ALGO|2005|481531.0|rain, light|OK\n"
            "5 NRC1|2005|481532.0||WARN\n"
            "6 DRAO|2005|481533.0|<\"unclosed: quote not closed>|OK\n"
            "7 YELL|2005|<\"481534\"x: text after the closing quote>|snow|OK\n"
            "8 PIE1|2005|#481535||OK\n");
}

TEST(ColumnLogs, TabSeparatedWithCrLf) {
  const ColumnFormat format = Format('\t', "week,tow", true);
  EXPECT_EQ(Dump("receiver.tsv", format),
            "1 header week|tow|sats|pdop\n"
            "2 data 2005|481530.5\n"
            "3 rejected: column 2 (tow) is empty\n"
            "4 blank\n"
            "5 comment\n"
            "6 data 2005|481531.5 rest=\"  # smoothed\"\n"
            "7 data 2005|481532.5\n"
            "8 data 2005|481533.5\n");
  EXPECT_EQ(FieldsDump("receiver.tsv", format),
            "1 week|tow|sats|pdop\n"
            "2 2005|481530.5|9|1.4\n"
            "3 2005||9|1.4\n"
            "4 \n"
            "5 \n"
            "6 2005|481531.5|8|1.6\n"
            "7 2005|481532.5|8|#1.6\n"
            "8 2005|481533.5\n");
}

TEST(ColumnLogs, MillisecondsOfWeek) {
  ColumnFormat format = Format('\0', "1,2");
  format.units[1] = SecondsUnit::kMilli;
  // 481531000.25 ms becomes 481531.00025, and 1 ms becomes 0.001.
  EXPECT_EQ(Dump("milliseconds_of_week.txt", format),
            "1 comment\n"
            "2 data 2005|481530.500\n"
            "3 data 2005|481531.000\n"
            "4 data 2005|481531.00025\n"
            "5 data 2005|0.001\n"
            "6 rejected: column 2: '4.8e8' is no decimal number of ms\n");
}

// ---- Memory
// ----------------------------------------------------------------------------------------

TEST(ColumnReader, ReadsDataLinesWithoutAllocating) {
  ColumnFormat csv = Format(',', "week,tow", true);
  csv.units[1] = SecondsUnit::kMilli;
  // Taken before the reader exists, so its buffers and the header's names are counted.
  const std::size_t at_start = g_allocations;
  ColumnReader reader(csv);
  ASSERT_EQ(reader.Read("station,week,tow,note"), LineKind::kHeader);
  EXPECT_GT(g_allocations, at_start);  // the buffers and the header's names: the count counts
  // The lines exercise doubled quotes, quoted epoch columns, a trailing comment and a quoted
  // comma, each of which may need scratch space.
  const std::string lines[] = {"ALGO,2005,481530500,\"clear \"\"sky\"\"\"",
                               "\"ALGO\",\"2005\",\"481530500\",x # comment",
                               "ALGO,2005,481530500,\"rain, light\""};
  // Taken after the header and after these strings are built, so only the reading below is
  // measured.
  const std::size_t before = g_allocations;
  for (int i = 0; i < 1000; ++i) {
    for (const std::string& line : lines) {
      ASSERT_EQ(reader.Read(line), LineKind::kData);
      // DataEnd is called as well, so any allocation it made would also show in the count.
      reader.DataEnd();
    }
  }
  EXPECT_EQ(g_allocations, before);
}

}  // namespace
