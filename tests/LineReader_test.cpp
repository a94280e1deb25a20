// LineReader: line ends (LF, CRLF, a lone CR), the last line without a line
// end, lines too long to keep, binary bytes, read errors; every split of the
// input into reads.
#include "Tolmerand/LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "temp_input.h"

namespace {

using tolmerand::LineReader;

// One outcome of Next(): kLine with its text, kTooLong, kEnd, kError.
struct Item {
  // The result of one Next() call, the line number reader.number() gave then, and the text
  // reader.text() held.
  LineReader::Result result;
  std::uint64_t number;
  std::string text;
  // The defaulted == lets whole vectors of items be compared, and operator<< below lets gtest
  // print them when they differ.
  bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Item& item) {
  return os << "{" << item.result << ", " << item.number << ", \"" << item.text << "\"}";
}

std::vector<Item> ReadAll(const std::string& content, std::size_t max_line, std::size_t block) {
  TempInput input(content);
  LineReader reader(input.fd(), max_line, block);
  // The guard bounds the loop, so a reader that never returns kEnd or kError fails the test
  // instead of hanging it.
  std::vector<Item> items;
  for (int guard = 0; guard < 100000; ++guard) {
    const LineReader::Result r = reader.Next();
    // The number is recorded as 0 at kEnd, so expected results do not depend on the count the
    // reader keeps after the end. For kTooLong the expected text is empty.
    items.push_back({r, r == LineReader::kEnd ? 0 : reader.number(), std::string(reader.text())});
    if (r == LineReader::kEnd || r == LineReader::kError) break;
  }
  return items;
}

constexpr auto L = LineReader::kLine;
constexpr auto T = LineReader::kTooLong;
constexpr auto E = LineReader::kEnd;

TEST(LineReader, ReadsLinesOfEveryKind) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<Item> items;
  };
  // Built with an explicit length of 9, since the literal holds a NUL that would otherwise end the
  // string early.
  const std::string nul_line("5 2005\0x\n", 9);
  const Case cases[] = {
      {"empty input", "", {{E, 0, ""}}},
      {"one line", "2005 1\n", {{L, 1, "2005 1"}, {E, 0, ""}}},
      {"no final line feed", "a\nbc", {{L, 1, "a"}, {L, 2, "bc"}, {E, 0, ""}}},
      {"CRLF", "a\r\nb\r\n", {{L, 1, "a"}, {L, 2, "b"}, {E, 0, ""}}},
      {"CR of a last line without line feed", "a\r\nb\r", {{L, 1, "a"}, {L, 2, "b"}, {E, 0, ""}}},
      {"a lone CR ends a line (old Mac OS)",
       "a\rb\rc",
       {{L, 1, "a"}, {L, 2, "b"}, {L, 3, "c"}, {E, 0, ""}}},
      {"CR, then CRLF: an empty line between", "a\r\r\n", {{L, 1, "a"}, {L, 2, ""}, {E, 0, ""}}},
      {"LF, then CR: an empty line between",
       "a\n\rb",
       {{L, 1, "a"}, {L, 2, ""}, {L, 3, "b"}, {E, 0, ""}}},
      {"CR and LF mixed",
       "a\rb\r\nc\nd\r",
       {{L, 1, "a"}, {L, 2, "b"}, {L, 3, "c"}, {L, 4, "d"}, {E, 0, ""}}},
      {"lone CRs only", "\r\r", {{L, 1, ""}, {L, 2, ""}, {E, 0, ""}}},
      {"too long before a lone CR",
       "123456789\rok\r\n12345678\r",
       {{T, 1, ""}, {L, 2, "ok"}, {L, 3, "12345678"}, {E, 0, ""}}},
      {"empty lines", "\n\r\n\n", {{L, 1, ""}, {L, 2, ""}, {L, 3, ""}, {E, 0, ""}}},
      {"NUL and high bytes",
       nul_line + "\xff\xfe\n",
       {{L, 1, std::string("5 2005\0x", 8)}, {L, 2, "\xff\xfe"}, {E, 0, ""}}},
      {"longest line kept",
       "12345678\n12345678\r\n",
       {{L, 1, "12345678"}, {L, 2, "12345678"}, {E, 0, ""}}},
      {"too long, then more", "123456789\nok\n", {{T, 1, ""}, {L, 2, "ok"}, {E, 0, ""}}},
      {"too long at the end without line feed",
       "ok\n123456789",
       {{L, 1, "ok"}, {T, 2, ""}, {E, 0, ""}}},
      {"very long",
       std::string(1000, 'x') + "\r\n" + std::string(30, 'y') + "\nz",
       {{T, 1, ""}, {T, 2, ""}, {L, 3, "z"}, {E, 0, ""}}},
  };
  // Every read size from one byte up: a line end, a CR or a long line may be
  // split anywhere between reads.
  for (const Case& c : cases) {
    for (std::size_t block = 1; block <= 24; ++block) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      // With a limit of 8, "12345678" is the longest line kept and "123456789" is reported as too
      // long. A CR or LF does not count toward the length.
      EXPECT_EQ(ReadAll(c.input, 8, block), c.items);
    }
  }
}

TEST(LineReader, KeepsReturningEndAfterTheEnd) {
  TempInput input("a");
  LineReader reader(input.fd());
  EXPECT_EQ(reader.Next(), L);
  EXPECT_EQ(reader.Next(), E);
  EXPECT_EQ(reader.Next(), E);
  // Calling Next() again after the end does not advance the line number, which stays at 1.
  EXPECT_EQ(reader.number(), 1u);
}

TEST(LineReader, ReportsAReadErrorWithItsErrno) {
  // A directory opens with O_DIRECTORY, but reading it fails with EISDIR.
  const int fd = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  LineReader reader(fd);
  EXPECT_EQ(reader.Next(), LineReader::kError);
  EXPECT_EQ(reader.error(), EISDIR);
  // The error repeats on the next call instead of turning into kEnd.
  EXPECT_EQ(reader.Next(), LineReader::kError);
  close(fd);
}

// Input arriving through a pipe in pieces of every size, with the default
// buffer: lines of every length around the limit, ended by CRLF, CR or LF,
// keep their order and count.
TEST(LineReader, PipeInPiecesKeepsEveryLineInOrder) {
  std::string input;
  std::vector<std::size_t> lengths;
  for (std::size_t i = 0; i < 3000; ++i) {
    // Multiplying by 7919 spreads the lengths from 0 to kMaxLine + 39. The decimal index written
    // before the dots adds to each line's length, which is why the check below compares
    // number.size() + lengths[i] with kMaxLine.
    const std::size_t length = (i * 7919) % (LineReader::kMaxLine + 40);
    lengths.push_back(length);
    input += std::to_string(i);
    input.append(length, '.');
    // The line ends cycle through CRLF, a lone CR and LF.
    input += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n";
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child writes the input in pieces whose sizes follow piece * 3 % 10007 + 1, so reads in the
  // parent end at unrelated places. _exit skips the atexit handlers and stdio buffers the child
  // shares with the parent.
  if (pid == 0) {
    close(fds[0]);
    std::size_t done = 0, piece = 1;
    while (done < input.size()) {
      const std::size_t n = std::min(piece, input.size() - done);
      if (write(fds[1], input.data() + done, n) != static_cast<ssize_t>(n)) _exit(1);
      done += n;
      piece = piece * 3 % 10007 + 1;
    }
    _exit(0);
  }
  // The parent closes its copy of the write end. Otherwise the pipe never reaches end of file and
  // Next() would block once the child is done.
  close(fds[1]);
  LineReader reader(fds[0]);
  std::size_t i = 0;
  for (LineReader::Result r; (r = reader.Next()) != LineReader::kEnd; ++i) {
    ASSERT_LT(i, lengths.size());
    ASSERT_EQ(reader.number(), i + 1);
    const std::string number = std::to_string(i);
    if (number.size() + lengths[i] > LineReader::kMaxLine) {
      ASSERT_EQ(r, LineReader::kTooLong) << i;
    } else {
      ASSERT_EQ(r, LineReader::kLine) << i;
      ASSERT_EQ(reader.text(), number + std::string(lengths[i], '.'));
    }
  }
  EXPECT_EQ(i, lengths.size());
  close(fds[0]);
  int status = 0;
  // A status of 0 means the child wrote every piece completely.
  waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
}

}  // namespace
