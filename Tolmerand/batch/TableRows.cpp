/*
 * Writes the rows of a kept table: fields quoted for delimited output, text escaped into JSON
 * strings that stay valid UTF-8, a line's fields counted with its first malformed one found, and a
 * line's fields turned into a JSON object. Utf8Length feeds AppendJsonString, which
 * AppendInputObject uses for both keys and non-numeric values, while IsJsonNumber decides which
 * values go in bare. ReadRowFields and AppendInputObject both read through FieldScanner into the
 * caller's scratch buffer, which must hold at least the line's length.
 */
#include "Tolmerand/batch/TableRows.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tolmerand {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty; AppendJsonString only calls it while
  // text remains.
  const unsigned char b0 = byte(0);
  std::size_t length = 0;
  // Each lead byte narrows this range: 0xe0 0x80 0x80 would be an overlong form and is refused
  // because 0x80 lies below 0xa0.
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (b0 < 0x80) return 1;
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    length = 2;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    length = 3;
    if (b0 == 0xe0) low = 0xa0;   // no overlong form
    if (b0 == 0xed) high = 0x9f;  // no surrogate
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    length = 4;
    if (b0 == 0xf0) low = 0x90;   // no overlong form
    if (b0 == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    // Lead bytes 0x80..0xc1 and 0xf5..0xff land here: a continuation byte, an overlong two-byte
    // form, or a value above U+10FFFF.
    return 0;
  }
  // The size test comes first, so a sequence cut off at the end of the text returns 0 instead of
  // reading past it.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  return length;
}

}  // namespace

char OutputDelimiter(char delimiter) { return delimiter == kBlankRuns ? ' ' : delimiter; }

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out.append("\\u00").append(1, kHex[c >> 4]).append(1, kHex[c & 15]);
        } else {
          length = Utf8Length(text);
          if (length == 0) {
            out += "\\ufffd";
            length = 1;
          } else {
            out.append(text.substr(0, length));
          }
        }
    }
    text.remove_prefix(length);
  }
  out += '"';
}

void AppendDelimitedField(std::string& out, std::string_view text, char delimiter) {
  const bool quote = std::any_of(text.begin(), text.end(), [&](char c) {
    return c == delimiter || c == '"' || c == '\r' || c == '\n';
  });
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // Example: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

RowFields ReadRowFields(std::string_view line, const LineSyntax& syntax, char* scratch) {
  FieldScanner scanner(line, syntax, scratch);
  RowFields row;
  for (Field f; scanner.Next(f);) {
    ++row.count;
    // Every field is counted, but only the first fault is kept: later malformed fields leave
    // `faulty` and `fault` as they are.
    if (f.fault == FieldFault::kNone || row.faulty != 0) continue;
    row.faulty = row.count;
    row.fault = f.fault;
  }
  return row;
}

std::vector<std::string_view> InputObjectKeys(std::span<const std::string_view> names) {
  std::vector<std::string_view> keys(names.begin(), names.end());
  // An earlier equal name blanks this key, so AppendInputObject keys that column by its number:
  // names {a, b, a} give keys {a, b, ""}, and the third column becomes "3".
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) !=
        names.begin() + static_cast<long>(i))
      keys[i] = {};
  return keys;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at` on; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t from = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at > from;
}

}  // namespace

bool IsJsonNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  // "007": the zero is taken, the next '0' is neither point nor exponent, so the final check
  // fails.
  if (at < text.size() && text[at] == '0') {
    ++at;  // a zero is the whole integer part
  } else if (!SkipDigits(text, at)) {
    return false;
  }
  // "5." fails here because no digit follows the point; ".5" has already failed because it has no
  // integer digits.
  if (at < text.size() && text[at] == '.' && !SkipDigits(text, ++at)) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!SkipDigits(text, at)) return false;
  }
  return at == text.size();
}

void AppendInputObject(std::string& out, std::string_view line, const LineSyntax& syntax,
                       std::span<const std::string_view> keys, char* scratch) {
  FieldScanner scanner(line, syntax, scratch);
  out += '{';
  std::size_t column = 0;
  for (Field f; scanner.Next(f); ++column) {
    if (column > 0) out += ',';
    if (column < keys.size() && !keys[column].empty()) {
      AppendJsonString(out, keys[column]);
    } else {
      char number[24];
      // 24 bytes hold any 64-bit column number in decimal (at most 20 digits).
      const std::to_chars_result r = std::to_chars(number, number + sizeof number, column + 1);
      out.append(1, '"').append(number, r.ptr).append(1, '"');
    }
    out += ':';
    // A number keeps its exact text, e.g. 481530.5, rather than being reformatted.
    IsJsonNumber(f.text) ? void(out += f.text) : AppendJsonString(out, f.text);
  }
  out += '}';
}

}  // namespace tolmerand
