// The floor of the batch benchmark: reads the input lines as `tolmerand
// --batch` does (LineReader, 64 KiB reads) and, for every epoch line, writes
// the next record of a file that already holds the expected output, in the
// same 64 KiB blocks; nothing is parsed, converted or formatted. Its run time
// is the cost of the I/O alone (plus reading the records from the page cache).
//
//   tolmerand_batch_floor EXPECTED.csv < input.txt > out.csv
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Tolmerand/batch/Batch.h"
#include "Tolmerand/LineReader.h"

namespace {

void WriteAll(const std::string& block) {
  std::size_t done = 0;
  while (done < block.size()) {
    const ssize_t n = write(STDOUT_FILENO, block.data() + done, block.size() - done);
    if (n <= 0) std::_Exit(1);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: tolmerand_batch_floor EXPECTED < input > output\n", stderr);
    return 2;
  }
  const int expected_fd = open(argv[1], O_RDONLY);
  if (expected_fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  tolmerand::LineReader input(STDIN_FILENO);
  tolmerand::LineReader records(expected_fd, 1 << 20);
  std::string block;
  block.reserve(tolmerand::kBatchBlock + 4096);
  const auto copy_record = [&] {
    if (records.Next() != tolmerand::LineReader::kLine) return;
    block.append(records.text());
    block += '\n';
    if (block.size() >= tolmerand::kBatchBlock) {
      WriteAll(block);
      block.clear();
    }
  };
  copy_record();  // the CSV header
  for (tolmerand::LineReader::Result r; (r = input.Next()) != tolmerand::LineReader::kEnd;) {
    if (r == tolmerand::LineReader::kError) return 1;
    if (r == tolmerand::LineReader::kLine && !tolmerand::BatchLineSkipped(input.text()))
      copy_record();
  }
  WriteAll(block);
  return 0;
}
