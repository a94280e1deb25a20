// Batch conversion: one record per input line, streamed.
//
// `RunBatch` reads lines from a file descriptor through a LineReader and
// hands each to a converter, which appends the line's output to the output
// block or says what is wrong with it. Records keep the input order. The
// output is written to the stream in blocks of at least kBatchBlock bytes,
// and whatever is held back before each read of the input (so that a slow
// producer gets each record once its line is complete), and at the end. A
// rejected line gets one message on the error stream with its line number;
// then, as `OnError` says, no row (skip), a row of its own that the
// converter writes (keep), or the end of the run (stop).
//
//   input line 3 "2005 481530.5x"  ->  "tolmerand: line 3: ...reason...\n" on err
//
// The plain converter (a function of the line) sees no blank lines (blanks
// and tabs only) and no comments (the first non-blank character is `#`); a
// BatchLines converter sees every line. A UTF-8 byte-order mark (EF BB BF)
// at the very start of the input, which some editors write, is not part of
// line 1; elsewhere it is a byte like any other.
//
// Status: 0 when every epoch line converted, 1 when any line was rejected
// (too long, not an epoch) or the input could not be read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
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

// What happens after a rejected line's message.
enum class OnError {
  kSkip,  // nothing more: the line leaves no row
  kKeep,  // the converter writes a row for it (BatchLines::Rejected)
  kStop,  // the run ends there, with what came before written
};

// The names of --on-error, in the order of OnError.
inline constexpr std::array<std::string_view, 3> kOnErrorNames{"skip", "keep", "stop"};
std::optional<OnError> OnErrorFromName(std::string_view name);

// A converter that sees every line, with its number.
class BatchLines {
 public:
  enum Result {
    kDone,      // the line's output, if any, is appended
    kRejected,  // `why` holds the reason; nothing appended
    kEndRun,    // as kRejected, and no later line can be read either
  };
  virtual ~BatchLines() = default;
  // Line `number` (from 1), without its line end.
  virtual Result Line(std::uint64_t number, std::string_view text, std::string& out,
                      std::string& why) = 0;
  // Appends the row of a rejected line, for OnError::kKeep: `text` is the
  // line, empty when it was too long to keep.
  virtual void Rejected(std::uint64_t number, std::string_view text, std::string_view why,
                        std::string& out) = 0;
};

// Reads `fd` to its end. `header` (possibly empty) is written first, even for
// an empty input. `name` names the input in a read error message, e.g.
// "tolmerand: reading epochs.txt: Is a directory", as it is given: the
// caller makes it printable.
int RunBatch(int fd, std::string_view name, BatchLines& lines, std::string_view header,
             OnError on_error, std::ostream& out, std::ostream& err);
// The same with a plain converter, which sees neither blank lines nor
// comments; a rejected line leaves no row.
int RunBatch(int fd, std::string_view name, const BatchConverter& convert, std::string_view header,
             std::ostream& out, std::ostream& err);

}  // namespace tolmerand
