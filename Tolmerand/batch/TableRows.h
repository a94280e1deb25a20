// Rows of a kept table (`--batch --keep`): an input line's text written back
// with fields added in the input's own delimiter, and the input's columns as
// a JSON object.
//
//   std::string row;
//   AppendDelimitedField(row, "a,b", ',');       // "a,b" quoted: "\"a,b\""
//   AppendJsonString(row, "say \"hi\"\t\xff");   // "\"say \\\"hi\\\"\\t\\ufffd\""
//   ReadRowFields("2005,481531,", syntax, scratch);  // 3 fields, none malformed
//   AppendInputObject(row, "ALGO,2005,481530.5", syntax, InputObjectKeys(names), scratch);
//   // {"station":"ALGO","week":2005,"tow":481530.5} with the header's names,
//   // else {"1":"ALGO","2":2005,"3":481530.5}
//   IsJsonNumber("1.5e3");   // true
//   IsJsonNumber("007");     // false: a string in the object
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/batch/Columns.h"

namespace tolmerand {

// The character written between fields for a delimiter: the delimiter
// itself, a blank for blank runs.
char OutputDelimiter(char delimiter);

// `text` as a JSON string, its quotes included: '"' and '\' escaped, the
// control characters as \b \f \n \r \t or \u00XX, every byte that is not
// part of a well-formed UTF-8 sequence as U+FFFD (written \ufffd), so that
// the output is valid UTF-8 whatever the input held.
void AppendJsonString(std::string& out, std::string_view text);

// `text` as one field of a delimited row: as it is, or quoted as RFC 4180
// writes it (in double quotes, a quote doubled) when it holds the output
// delimiter, a double quote, a carriage return or a line feed.
void AppendDelimitedField(std::string& out, std::string_view text, char delimiter);

// The fields of `line` as a row of its table, read as FieldScanner reads
// them: how many, and the first whose quoting is malformed. `scratch` holds
// at least line.size() bytes.
//   "2005,481531,"   -> {3, 0, kNone}
//   "1,\"rain,2005"  -> {3, 2, kQuoteNotClosed}
struct RowFields {
  std::size_t count = 0;
  std::size_t faulty = 0;  // the column of the first malformed field, from 1; 0: none
  FieldFault fault = FieldFault::kNone;
};
RowFields ReadRowFields(std::string_view line, const LineSyntax& syntax, char* scratch);

// The keys of the input's columns for AppendInputObject: the header's
// names, with an empty name for a name that repeats an earlier one.
std::vector<std::string_view> InputObjectKeys(std::span<const std::string_view> names);

// True when `text` is a number as JSON writes it (RFC 8259, section 6),
// whole: -? (0 | [1-9][0-9]*) (.[0-9]+)? ([eE][+-]?[0-9]+)?. No blank, no
// '+' in front, no leading zero, no bare point ("5." ".5"), no NaN or Infinity.
bool IsJsonNumber(std::string_view text);

// The fields of `line` (read with `syntax`, as FieldScanner reads them; a
// malformed field as written) as a JSON object: a field whose text is a
// JSON number (IsJsonNumber) as that number, its text as it is, every other
// field as a string. The key of a field is its entry of `keys`
// (InputObjectKeys) when there is one and it is not empty, else its column
// number from 1. `scratch` holds at least line.size() bytes.
void AppendInputObject(std::string& out, std::string_view line, const LineSyntax& syntax,
                       std::span<const std::string_view> keys, char* scratch);

}  // namespace tolmerand
