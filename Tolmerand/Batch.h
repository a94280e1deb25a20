// Batch conversion: one record per input line, streamed.
//
// `RunBatch` reads lines from a file descriptor through a LineReader, skips
// blank lines (blanks and tabs only) and lines whose first non-blank
// character is `#`, and hands every other line to a converter, which appends
// the line's record to the output block or says what is wrong with it. Records
// keep the input order. The output is written to the stream in blocks of at
// least kBatchBlock bytes, and whatever is held back before each read of the
// input (so that a slow producer gets each record once its line is complete),
// and at the end; a rejected line gets one message on the error stream with
// its line number and no record.
//
//   input line 3 "2005 481530.5x"  ->  "tolmerand: line 3: ...reason...\n" on err
//
// A UTF-8 byte-order mark (EF BB BF) at the very start of the input, which
// some editors write, is not part of line 1; elsewhere it is a byte like any
// other.
//
// Status: 0 when every epoch line converted, 1 when any line was rejected
// (too long, not an epoch) or the input could not be read.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tolmerand {

inline constexpr std::size_t kBatchBlock = std::size_t{1} << 16;

// Converts one line (without its line end). On success appends the record,
// line end included, to `out` and returns true; on failure leaves `out` as
// it was, sets `error` to the reason and returns false.
using BatchConverter =
    std::function<bool(std::string_view line, std::string& out, std::string& error)>;

// The blanks of a batch line, between and around its values: space and tab.
constexpr bool IsBatchBlank(char c) { return c == ' ' || c == '\t'; }
// `line` without its leading and trailing blanks.
std::string_view TrimBatchBlanks(std::string_view line);

// True for a line the batch skips: empty, blanks and tabs only, or a comment
// (its first non-blank is '#').
bool BatchLineSkipped(std::string_view line);

// The UTF-8 byte-order mark.
inline constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Reads `fd` to its end. `header` (possibly empty) is written first, even for
// an empty input. `name` names the input in a read error message, e.g.
// "tolmerand: reading epochs.txt: Is a directory", as it is given: the
// caller makes it printable.
int RunBatch(int fd, std::string_view name, const BatchConverter& convert, std::string_view header,
             std::ostream& out, std::ostream& err);

}  // namespace tolmerand
