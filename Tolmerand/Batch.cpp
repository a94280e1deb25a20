#include "Tolmerand/Batch.h"

#include <cstring>
#include <ostream>

#include "Tolmerand/LineReader.h"

namespace tolmerand {
namespace {

void Flush(std::string& block, std::ostream& out) {
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  block.clear();
}

// Writes a message with its control bytes as \xNN, so that no byte of the
// input reaches a terminal as a control sequence.
void WriteVisible(std::ostream& err, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      const char escaped[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
      err.write(escaped, 4);
    } else {
      err.put(c);
    }
  }
}

}  // namespace

bool BatchLineSkipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

int RunBatch(int fd, std::string_view name, const BatchConverter& convert, std::string_view header,
             std::ostream& out, std::ostream& err) {
  std::string block;
  block.reserve(kBatchBlock + 4096);
  block.append(header);
  std::string error;
  int status = 0;
  LineReader reader(fd);
  for (;;) {
    const LineReader::Result result = reader.Next();
    if (result == LineReader::kEnd) break;
    if (result == LineReader::kError) {
      Flush(block, out);
      err << "tolmerand: " << name << ": " << std::strerror(reader.error()) << '\n';
      return 1;
    }
    if (result == LineReader::kTooLong) {
      err << "tolmerand: line " << reader.number() << ": longer than " << LineReader::kMaxLine
          << " bytes, skipped\n";
      status = 1;
      continue;
    }
    if (BatchLineSkipped(reader.text())) continue;
    error.clear();
    if (!convert(reader.text(), block, error)) {
      err << "tolmerand: line " << reader.number() << ": ";
      WriteVisible(err, error);
      err << '\n';
      status = 1;
    }
    if (block.size() >= kBatchBlock) Flush(block, out);
  }
  Flush(block, out);
  return status;
}

}  // namespace tolmerand
