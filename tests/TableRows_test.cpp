// The rows of a kept table: JSON strings of any bytes (read back with
// nlohmann-json, which checks UTF-8), delimited fields quoted as RFC 4180
// writes them, the input's columns as a JSON object.
#include "Tolmerand/batch/TableRows.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(AppendJsonString, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"481530.5", "\"481530.5\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\logs", "\"C:\\\\logs\""},
      {"a\tb\nc\rd\be\ff", "\"a\\tb\\nc\\rd\\be\\ff\""},
      {"\x01\x1f\x7f"s, "\"\\u0001\\u001f\x7f\""},
      {"\0x"s, "\"\\u0000x\""},
      {"h\xc3\xb6he \xe2\x82\xac \xf0\x9f\x9b\xb0",
       "\"h\xc3\xb6he \xe2\x82\xac \xf0\x9f\x9b\xb0\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, an overlong
      // form, a surrogate, beyond U+10FFFF, bytes never in UTF-8.
      {"\x80", "\"\\ufffd\""},
      {"\xc3", "\"\\ufffd\""},
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
      {"\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
      {"\xff\xfe", "\"\\ufffd\\ufffd\""},
      {"a\xc3(b", "\"a\\ufffd(b\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string out = "x";
    tolmerand::AppendJsonString(out, c.text);
    EXPECT_EQ(out, "x"s + c.json);
  }
}

// Any bytes give a JSON string that a strict parser reads; well-formed
// UTF-8 reads back unchanged.
TEST(AppendJsonString, WritesValidJsonForAnyBytes) {
  std::mt19937 random(22);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 12, '\0');
    for (char& c : text) c = static_cast<char>(random() % 256);
    std::string out;
    tolmerand::AppendJsonString(out, text);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(out)) << out;
    ASSERT_TRUE(parsed.is_string());
    bool utf8 = true;
    try {
      (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception&) {
      utf8 = false;
    }
    if (utf8) {
      ASSERT_EQ(parsed.get<std::string>(), text) << out;
    }
  }
}

TEST(AppendDelimitedField, QuotesAFieldThatHoldsTheDelimiterOrAQuote) {
  struct Case {
    const char* text;
    char delimiter;
    const char* field;
  };
  const Case cases[] = {
      {"2018-06-15T13:45:30.500", ',', "2018-06-15T13:45:30.500"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"a;b", ',', "a;b"},
      {"a;b", ';', "\"a;b\""},
      {"say \"hi\"", '|', "\"say \"\"hi\"\"\""},
      {"column 2 missing: the line has 1 column", ' ',
       "\"column 2 missing: the line has 1 column\""},
      {"a\tb", '\t', "\"a\tb\""},
      {"a\nb", ',', "\"a\nb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    tolmerand::AppendDelimitedField(out, c.text, c.delimiter);
    EXPECT_EQ(out, c.field);
  }
}

// A field written by AppendDelimitedField reads back as itself.
TEST(AppendDelimitedField, ReadsBackAsItselfInCsv) {
  tolmerand::ColumnFormat f;
  f.delimiter = ',';
  f.comment = "";
  const tolmerand::LineSyntax syntax(f);
  for (const std::string text : {"a", "a,b", "\"", "say \"hi\", twice", ",,", " "}) {
    SCOPED_TRACE(text);
    std::string row = "x,";
    tolmerand::AppendDelimitedField(row, text, ',');
    row += ",y";
    std::vector<char> scratch(row.size());
    tolmerand::FieldScanner scanner(row, syntax, scratch.data());
    std::vector<std::string> fields;
    for (tolmerand::Field field; scanner.Next(field);) fields.emplace_back(field.text);
    const std::string trimmed = text == " " ? "" : text;  // blanks around a field are not data
    EXPECT_EQ(fields, (std::vector<std::string>{"x", trimmed, "y"}));
  }
}

// The count of a row's fields and its first of malformed quoting, which
// decide whether a kept table may hold the line as it is written.
TEST(ReadRowFields, CountsTheFieldsAndFindsTheFirstMalformedQuoting) {
  using tolmerand::FieldFault;
  struct Case {
    char delimiter;
    const char* line;
    std::size_t count, faulty;
    FieldFault fault;
  };
  const Case cases[] = {
      {',', "2005,481531", 2, 0, FieldFault::kNone},
      {',', "2005,481531,", 3, 0, FieldFault::kNone},
      {',', "\"a, b\",2005  # c, d", 2, 0, FieldFault::kNone},
      {',', "1,\"rain,2005", 3, 2, FieldFault::kQuoteNotClosed},
      {',', "\"a\"b,\"open", 2, 1, FieldFault::kTextAfterQuote},
      {'\t', "\t#7\t2101\t0", 4, 0, FieldFault::kNone},
      {'\t', "\"open\t1", 2, 0, FieldFault::kNone},  // quotes are CSV's only
      {'\0', "2005  481531 # c", 2, 0, FieldFault::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tolmerand::ColumnFormat f;
    f.delimiter = c.delimiter;
    const tolmerand::LineSyntax syntax(f);
    const std::string_view line = c.line;
    std::vector<char> scratch(line.size());
    const tolmerand::RowFields row = tolmerand::ReadRowFields(line, syntax, scratch.data());
    EXPECT_EQ(row.count, c.count);
    EXPECT_EQ(row.faulty, c.faulty);
    EXPECT_EQ(row.fault, c.fault);
  }
}

TEST(AppendInputObject, NamesColumnsByTheHeaderElseByNumber) {
  struct Case {
    const char* name;
    char delimiter;
    std::vector<std::string_view> names;
    const char* line;
    const char* object;
  };
  const Case cases[] = {
      {"a header",
       ',',
       {"station", "week", "tow"},
       "ALGO,2005,481530.5",
       R"({"station":"ALGO","week":2005,"tow":481530.5})"},
      {"no header", '\0', {}, "2005  481530.5  # c", R"({"1":2005,"2":481530.5})"},
      {"more columns than names",
       ',',
       {"week"},
       "2005,481530.5,",
       R"({"week":2005,"2":481530.5,"3":""})"},
      {"an empty and a repeated name",
       ',',
       {"", "tow", "tow"},
       "a,b,c",
       R"({"1":"a","tow":"b","3":"c"})"},
      {"quotes and malformed quoting",
       ',',
       {"note", "x"},
       R"("say ""hi""","a"b)",
       R"({"note":"say \"hi\"","x":"\"a\"b"})"},
      {"no fields", ',', {"a"}, "# comment", "{}"},
      {"numbers as read, other texts as strings",
       ',',
       {"a", "b", "c", "d", "e", "f", "g"},
       R"(-0.50,1E-7,007,+1,"12","1 ",NaN)",
       R"({"a":-0.50,"b":1E-7,"c":"007","d":"+1","e":12,"f":"1 ","g":"NaN"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tolmerand::ColumnFormat f;
    f.delimiter = c.delimiter;
    const tolmerand::LineSyntax syntax(f);
    const std::string_view line = c.line;
    std::vector<char> scratch(line.size());
    std::string out;
    tolmerand::AppendInputObject(out, line, syntax, tolmerand::InputObjectKeys(c.names),
                                 scratch.data());
    EXPECT_EQ(out, c.object);
    EXPECT_TRUE(nlohmann::json::accept(out));
  }
}

// The number grammar of RFC 8259, section 6, with the examples it and its
// errata discuss: what JSON.parse and nlohmann::json accept as a whole
// number value, and nothing else.
TEST(IsJsonNumber, TakesExactlyTheGrammarOfRfc8259) {
  const std::regex kRfc8259Number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
  struct Case {
    const char* text;
    bool number;
  };
  const Case cases[] = {
      {"0", true},          {"-0", true},
      {"1.5e3", true},      {"1E-7", true},
      {"2005", true},       {"481530.5", true},
      {"-12.250", true},    {"0.0", true},
      {"1e+10", true},      {"0E0", true},
      {"-0.0e-0", true},    {"123456789012345678901234567890", true},
      {"01", false},        {"+1", false},
      {".5", false},        {"5.", false},
      {"1e", false},        {"1e+", false},
      {"--1", false},       {"-", false},
      {" 1", false},        {"1 ", false},
      {"NaN", false},       {"Infinity", false},
      {"-Infinity", false}, {"0x10", false},
      {"", false},          {"1.5.2", false},
      {"1,5", false},       {"1e5.5", false},
      {"00", false},        {"-01", false},
      {"1_000", false},     {"\xef\xbc\x91", false},  // a fullwidth digit one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tolmerand::IsJsonNumber(c.text), c.number);
    // The grammar as the RFC's ABNF reads, as a regular expression.
    EXPECT_EQ(std::regex_match(c.text, kRfc8259Number), c.number);
    // nlohmann::json as a second judge: the text as a member's value parses
    // to a number (JSON allows blanks around a value: those cases are the
    // regular expression's alone).
    const std::string text = c.text;
    if (text.find(' ') != std::string::npos) continue;
    const std::string member = "{\"v\":" + text + "}";
    EXPECT_EQ(nlohmann::json::accept(member) && nlohmann::json::parse(member)["v"].is_number(),
              c.number);
  }
}

}  // namespace
