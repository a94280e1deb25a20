#include "Tolmerand/Batch.h"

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

int RunBatch(int fd, std::string_view name, const BatchConverter& convert, std::string_view header,
             std::ostream& out, std::ostream& err) {
  std::string block;
  block.reserve(kBatchBlock + 4096);
  block.append(header);
  std::string error;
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
    if (result == LineReader::kTooLong) {
      Complain(err, reader.number(),
               "longer than " + std::to_string(LineReader::kMaxLine) + " bytes, skipped");
      status = 1;
      continue;
    }
    if (BatchLineSkipped(reader.text())) continue;
    error.clear();
    if (!convert(reader.text(), block, error)) {
      Complain(err, reader.number(), error);
      status = 1;
    }
    if (block.size() >= kBatchBlock) {
      Flush(block, out);
      unflushed = true;
    }
  }
  Flush(block, out);
  return status;
}

}  // namespace tolmerand
