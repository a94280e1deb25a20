// A model of the columns of batch lines (Tolmerand/batch/Columns.h) for the
// harnesses: a plain reading of its rules, character by character, with
// std::string for every value. A line's fields with their text, their
// quoting faults and where each ends; the end of the line's data; a value of
// milliseconds to nanoseconds rewritten as seconds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Tolmerand/batch/Columns.h"

namespace fuzzing {

using tolmerand::ColumnFormat;

struct ModelField {
  std::string text;
  std::string fault;    // malformed quoting: what is wrong
  std::size_t end = 0;  // one past the field as written; after its delimiter when empty
};

struct ModelLine {
  std::vector<ModelField> fields;
  std::size_t data_end = 0;
};

struct ColumnsModel {
  const ColumnFormat& f;

  bool Blank(char c) const { return (c == ' ' || c == '\t') && c != f.delimiter; }
  bool Comment(char c) const { return f.comment.find(c) != std::string::npos; }
  bool Delimiter(char c) const {
    return f.delimiter == tolmerand::kBlankRuns ? false : c == f.delimiter;
  }
  bool Quotes() const { return f.delimiter == ','; }

  // Where the line's first character that is no blank stands (a tab that is
  // the delimiter is none), or npos for a blank line.
  std::size_t FirstNonBlank(const std::string& line) const {
    std::size_t i = 0;
    while (i < line.size() && Blank(line[i])) ++i;
    return i < line.size() ? i : std::string::npos;
  }

  // The text from `i` read unquoted: to the delimiter, to a comment
  // character after a blank, or to the end; blanks at its end dropped.
  // Returns where it stopped.
  std::size_t Plain(const std::string& line, std::size_t i, ModelField& field) const {
    std::size_t k = i;
    while (k < line.size() && !Delimiter(line[k]) &&
           !(k > i && Comment(line[k]) && Blank(line[k - 1])))
      ++k;
    std::size_t e = k;
    while (e > i && Blank(line[e - 1])) --e;
    field.text = line.substr(i, e - i);
    field.end = e;
    return k;
  }

  ModelLine Split(const std::string& line) const {
    ModelLine m;
    if (f.delimiter == tolmerand::kBlankRuns) {
      std::size_t cut = line.size();
      for (std::size_t i = 0; i < line.size(); ++i)
        if (Comment(line[i]) && (i == 0 || Blank(line[i - 1]))) {
          cut = i;
          break;
        }
      std::string word;
      for (std::size_t i = 0; i <= cut; ++i) {
        if (i == cut || Blank(line[i])) {
          if (!word.empty()) m.fields.push_back({word, "", i});
          word.clear();
        } else {
          word += line[i];
        }
      }
    } else {
      std::size_t i = 0;
      for (bool first = true;; first = false) {
        std::size_t j = i;
        while (j < line.size() && Blank(line[j])) ++j;
        if (j == line.size() || (Comment(line[j]) && (j > i || j == 0))) {
          if (!first) m.fields.push_back({"", "", i});
          break;
        }
        ModelField field;
        std::size_t stop = 0;  // where the field's reading ended
        bool quoted_ok = false;
        if (Quotes() && line[j] == '"') {
          std::string value;
          std::size_t k = j + 1;
          for (; k < line.size(); ++k) {
            if (line[k] != '"') {
              value += line[k];
            } else if (k + 1 < line.size() && line[k + 1] == '"') {
              value += '"';
              ++k;
            } else {
              break;
            }
          }
          if (k < line.size()) {  // closed at k
            std::size_t r = k + 1;
            while (r < line.size() && Blank(line[r])) ++r;
            if (r == line.size() || Delimiter(line[r]) || (Comment(line[r]) && r > k + 1)) {
              quoted_ok = true;
              field = {value, "", k + 1};
              stop = r;
            }
          }
          if (!quoted_ok)
            field.fault = k < line.size() ? "text after the closing quote" : "quote not closed";
        }
        if (!quoted_ok) {
          const std::string fault = field.fault;
          stop = Plain(line, j, field);
          field.fault = fault;
          if (field.text.empty()) field.end = i;
        }
        m.fields.push_back(field);
        if (stop < line.size() && Delimiter(line[stop])) {
          i = stop + 1;
          continue;
        }
        break;
      }
    }
    if (!m.fields.empty()) m.data_end = m.fields.back().end;
    return m;
  }
};

// `text` as seconds, from a count of `decimals`-digit units: exact decimal
// shifting by string operations; false for no decimal number.
inline bool ModelSeconds(const std::string& text, int decimals, std::string& seconds) {
  if (decimals == 0) {
    seconds = text;
    return true;
  }
  std::string s = text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  const std::size_t point = s.find('.');
  std::string whole = s.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
  const auto digits = [](const std::string& d) {
    return d.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(whole) || !digits(fraction) || whole.size() + fraction.size() == 0) return false;
  std::string all = std::string(static_cast<std::size_t>(decimals), '0') + whole + fraction;
  const std::size_t at = all.size() - fraction.size() - static_cast<std::size_t>(decimals);
  std::string w = all.substr(0, at);
  w.erase(0, w.find_first_not_of('0'));
  if (w.empty()) w = "0";
  seconds = (negative ? "-" : "") + w + "." + all.substr(at);
  return true;
}

}  // namespace fuzzing
