#include "Tolmerand/batch/Batch.h"

#include <cstdint>
#include <cstring>
#include <ostream>

#include "Tolmerand/LineReader.h"
#include "Tolmerand/Process.h"

namespace tolmerand {
namespace {

void Flush(std::string& block, std::ostream& out) {
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  block.clear();
}

// Writes "tolmerand: line N: <reason>" and a line end in one write, the
// control bytes of the reason as \xNN, so that no byte of the input reaches
// a terminal as a control sequence.
void Complain(std::ostream& err, std::uint64_t line, std::string_view reason) {
  const std::string message =
      "tolmerand: line " + std::to_string(line) + ": " + Printable(reason) + '\n';
  err.write(message.data(), static_cast<std::streamsize>(message.size()));
}

}  // namespace

std::string_view TrimBatchBlanks(std::string_view line) {
  std::size_t first = 0;
  std::size_t end = line.size();
  while (first < end && IsBatchBlank(line[first])) ++first;
  while (end > first && IsBatchBlank(line[end - 1])) --end;
  return line.substr(first, end - first);
}

bool BatchLineSkipped(std::string_view line) {
  const std::string_view text = TrimBatchBlanks(line);
  return text.empty() || text[0] == '#';
}

std::optional<OnError> OnErrorFromName(std::string_view name) {
  for (std::size_t i = 0; i < kOnErrorNames.size(); ++i)
    if (kOnErrorNames[i] == name) return static_cast<OnError>(i);
  return std::nullopt;
}

namespace {

// What became of a line.
enum class LineOutcome { kTaken, kRejected, kStopped };

// The reader's line (`too_long`: beyond LineReader::kMaxLine) through
// `lines`: its record or row into `block`, or its message on `err` and, with
// --on-error keep, its row.
LineOutcome TakeLine(const LineReader& reader, bool too_long, BatchLines& lines, OnError on_error,
                     std::string& block, std::string& why, std::ostream& err) {
  std::string_view line = reader.text();  // empty when too long
  if (reader.number() == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  BatchLines::Result done = BatchLines::kRejected;
  if (too_long) {
    why = "longer than " + std::to_string(LineReader::kMaxLine) + " bytes, skipped";
  } else {
    why.clear();
    done = lines.Line(reader.number(), line, block, why);
  }
  if (done == BatchLines::kDone) return LineOutcome::kTaken;
  Complain(err, reader.number(), why);
  if (done == BatchLines::kEndRun || on_error == OnError::kStop) return LineOutcome::kStopped;
  if (on_error == OnError::kKeep) lines.Rejected(reader.number(), line, why, block);
  return LineOutcome::kRejected;
}

}  // namespace

int RunBatch(int fd, std::string_view name, BatchLines& lines, std::string_view header,
             OnError on_error, std::ostream& out, std::ostream& err) {
  std::string block;
  block.reserve(kBatchBlock + 4096);
  block.append(header);
  std::string why;
  int status = 0;
  LineReader reader(fd);
  // Before the reader may wait for input, the records so far go out: a slow
  // producer (a pipe from a receiver, a person typing) sees each record as
  // soon as its line is complete; from a file this adds one write per read.
  bool unflushed = false;
  reader.BeforeRead([&] {
    if (!block.empty()) {
      Flush(block, out);
      unflushed = true;
    }
    if (unflushed) out.flush();
    unflushed = false;
  });
  // Once a write has failed, nothing more can reach the reader: stop reading
  // (an endless producer would otherwise keep the run going for ever).
  while (out) {
    const LineReader::Result result = reader.Next();
    if (result == LineReader::kEnd) break;
    if (result == LineReader::kError) {
      Flush(block, out);
      err << "tolmerand: reading " << name << ": " << std::strerror(reader.error()) << '\n';
      return kIoFailureStatus;
    }
    const LineOutcome taken =
        TakeLine(reader, result == LineReader::kTooLong, lines, on_error, block, why, err);
    if (taken != LineOutcome::kTaken) status = kInvalidStatus;
    if (taken == LineOutcome::kStopped) break;
    if (block.size() >= kBatchBlock) {
      Flush(block, out);
      unflushed = true;
    }
  }
  Flush(block, out);
  return status;
}

namespace {

// A plain converter as BatchLines: blank lines and comments skipped.
class PlainLines final : public BatchLines {
 public:
  explicit PlainLines(const BatchConverter& convert) : convert_(convert) {}
  Result Line(std::uint64_t, std::string_view text, std::string& out, std::string& why) override {
    if (BatchLineSkipped(text)) return kDone;
    return convert_(text, out, why) ? kDone : kRejected;
  }
  void Rejected(std::uint64_t, std::string_view, std::string_view, std::string&) override {}

 private:
  const BatchConverter& convert_;
};

}  // namespace

int RunBatch(int fd, std::string_view name, const BatchConverter& convert, std::string_view header,
             std::ostream& out, std::ostream& err) {
  PlainLines lines(convert);
  return RunBatch(fd, name, lines, header, OnError::kSkip, out, err);
}

}  // namespace tolmerand
