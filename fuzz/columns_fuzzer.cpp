// Fuzzes the columns of batch lines (Tolmerand/batch/Columns.h): delimiters, RFC
// 4180 quoting, comments, headers, units of seconds, the line limit.
//
// Input bytes: the first five choose the format (delimiter and header, the
// comment characters, the number of epoch columns and the line limit, the
// columns, their units), the rest are lines, split at line feeds, read in
// order by one reader. Every line's outcome (its kind, its values or the
// reason it was rejected, the end of its data) is checked against a model
// of the line (fuzz/columns_model.h).
#include <cstdint>
#include <string>
#include <vector>

#include "Tolmerand/batch/Columns.h"
#include "fuzz/columns_model.h"
#include "fuzz/harness.h"

namespace {

using fuzzing::ColumnsModel;
using fuzzing::ModelField;
using fuzzing::ModelLine;
using fuzzing::ModelSeconds;
using tolmerand::ColumnFormat;
using tolmerand::LineKind;
using tolmerand::SecondsUnit;

// Stops the fuzz run through fuzzing::Fail with `what` and the whole input whenever a model check
// does not hold.
void Check(bool ok, const std::string& what, const std::string& input) {
  if (!ok) fuzzing::Fail(what, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first five bytes are the format, so shorter inputs are skipped; the remaining bytes,
  // possibly none, are the lines.
  if (size < 5) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  static constexpr char kDelimiters[] = {tolmerand::kBlankRuns, ',', ';', '|', '\t'};
  static const char* const kComments[] = {"#%", "", "#", ";"};
  ColumnFormat f;
  // data[0] % 5 picks the delimiter and bit 0x80 asks for a header; for example, 0x83 gives 131 %
  // 5 = 1, a comma, with a header.
  f.delimiter = kDelimiters[data[0] % 5];
  f.header = (data[0] & 0x80) != 0;
  f.comment = kComments[data[1] % 4];
  // A ';' comment character beside a ';' delimiter would make the two clash, so "#" is used
  // instead.
  if (f.comment == ";" && f.delimiter == ';') f.comment = "#";
  // The low two bits give 1 to 4 epoch columns, and the other six bits give a line limit of 8 to
  // 71 bytes.
  f.columns.count = 1 + (data[2] & 3);
  const std::size_t max_line = 8 + (data[2] >> 2);
  for (std::size_t k = 0; k < f.columns.count; ++k) {
    // Column numbers run from 1 to 5: two bits of data[3], plus one for odd k; for example,
    // data[3] = 0 gives columns 1, 2, 1 and 2.
    f.columns.refs[k].number = 1 + ((data[3] >> (2 * k)) & 3) + (k == 0 ? 0 : k % 2);
    // Two bits of data[4] per column choose its seconds unit.
    f.units[k] = static_cast<SecondsUnit>((data[4] >> (2 * k)) & 3);
  }
  std::string error;
  // Every format built above is expected to be accepted, so a refusal is a failure.
  if (!tolmerand::CheckColumnFormat(f, error)) fuzzing::Fail("format refused: " + error, input);

  tolmerand::ColumnReader reader(f, max_line);
  const ColumnsModel model{f};
  bool header_seen = false;
  std::size_t start = 5;
  // Using <= means a trailing line feed still yields a final empty line; after the last line,
  // start becomes size + 1 and the loop ends.
  while (start <= size) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = size;
    std::string line = input.substr(start, end - start);
    start = end + 1;
    // The reader gets the raw line, while the model's copy drops one trailing carriage return
    // before every later check, including the length limit.
    const LineKind kind = reader.Read(line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string context = "line '" + line + "': ";

    if (line.size() > max_line) {
      Check(kind == LineKind::kRejected &&
                reader.reason() == "longer than " + std::to_string(max_line) + " bytes",
            context + "a line over the limit not rejected", input);
      continue;
    }
    const std::size_t first = model.FirstNonBlank(line);
    if (first == std::string::npos) {
      Check(kind == LineKind::kBlank, context + "not blank", input);
      continue;
    }
    if (model.Comment(line[first])) {
      Check(kind == LineKind::kComment, context + "not a comment", input);
      continue;
    }
    const ModelLine m = model.Split(line);
    // The data end is compared before the header branch, so header lines are checked too.
    Check(reader.DataEnd() == m.data_end,
          context + "data ends at " + std::to_string(reader.DataEnd()) + ", not " +
              std::to_string(m.data_end),
          input);
    // Only the first line that is neither blank, a comment, nor over the limit is taken as the
    // header.
    if (f.header && !header_seen) {
      header_seen = true;
      Check(kind == LineKind::kHeader, context + "not the header", input);
      Check(reader.names().size() == m.fields.size(), context + "header names miscounted", input);
      for (std::size_t i = 0; i < m.fields.size(); ++i)
        Check(reader.names()[i] == m.fields[i].text, context + "header name " + m.fields[i].text,
              input);
      continue;
    }
    // The first fault in column order, then the first missing column.
    std::string reason;
    std::vector<std::string> values(f.columns.count);
    // Fields are scanned in column-number order, and each is tested against every reference to it;
    // the first quoting fault or empty field becomes the reason.
    for (std::size_t index = 1; index <= m.fields.size() && reason.empty(); ++index) {
      for (std::size_t k = 0; k < f.columns.count && reason.empty(); ++k) {
        if (f.columns.refs[k].number != index) continue;
        const ModelField& field = m.fields[index - 1];
        const std::string label = "column " + std::to_string(index);
        if (!field.fault.empty()) {
          reason = label + ": " + field.fault;
        } else if (field.text.empty()) {
          reason = label + " is empty";
        } else {
          values[k] = field.text;
        }
      }
    }
    if (reason.empty()) {
      std::size_t missing = 0;
      for (std::size_t k = 0; k < f.columns.count; ++k) {
        const std::size_t number = f.columns.refs[k].number;
        // Picks the smallest referenced column past the line's fields; for example, references 3
        // and 5 on a two-field line give "column 3 missing: the line has 2 columns".
        if (number > m.fields.size() && (missing == 0 || number < missing)) missing = number;
      }
      if (missing != 0) {
        const std::size_t n = m.fields.size();
        reason = "column " + std::to_string(missing) + " missing: the line has " +
                 std::to_string(n) + (n == 1 ? " column" : " columns");
      }
    }
    // Units are converted only when every column was found, in reference order k; each value is
    // rewritten as seconds in place.
    for (std::size_t k = 0; k < f.columns.count && reason.empty(); ++k) {
      const tolmerand::SecondsUnitInfo& unit =
          tolmerand::kSecondsUnits[static_cast<std::size_t>(f.units[k])];
      if (!ModelSeconds(values[k], unit.decimals, values[k]))
        reason = "column " + std::to_string(f.columns.refs[k].number) + ": '" + values[k] +
                 "' is no decimal number of " + std::string(unit.name);
    }
    if (!reason.empty()) {
      Check(kind == LineKind::kRejected, context + "not rejected: " + reason, input);
      Check(reader.reason() == reason,
            context + "reason '" + reader.reason() + "', not '" + reason + "'", input);
      continue;
    }
    Check(kind == LineKind::kData, context + "not data: " + reader.reason(), input);
    // Accepted data must give exactly the model's values, already converted to seconds.
    for (std::size_t k = 0; k < f.columns.count; ++k)
      Check(reader.values()[k] == values[k],
            context + "value " + std::string(reader.values()[k]) + ", not " + values[k], input);
  }
  return 0;
}
