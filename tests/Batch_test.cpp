// The batch driver with a stand-in converter (a line of digits becomes a
// record "n=<digits>"): skipped lines, messages with line numbers, statuses,
// output in large blocks. The end-to-end runs of `tolmerand --batch` are in
// BatchRun_test.cpp.
#include "Tolmerand/batch/Batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>

#include "Tolmerand/LineReader.h"
#include "temp_input.h"

namespace {

using namespace std::string_literals;

bool Digits(std::string_view line, std::string& out, std::string& error) {
  if (line.empty() || line.find_first_not_of("0123456789") != std::string_view::npos) {
    error = "'" + std::string(line) + "' is not a number";
    return false;
  }
  out += "n=";
  out += line;
  out += '\n';
  return true;
}

TEST(BatchLineSkipped, SkipsBlankLinesAndComments) {
  for (const char* line : {"", " ", "\t \t", "#", "# 2005 1", "  #x", "\t#"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(tolmerand::BatchLineSkipped(line));
  }
  for (const char* line : {"1", " 1", "1 #", "\v", "\r", "x#"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(tolmerand::BatchLineSkipped(line));
  }
}

TEST(RunBatch, WritesRecordsInOrderAndOneMessagePerBadLine) {
  struct Case {
    const char* name;
    std::string input;
    std::string out, err;
    int status;
  };
  const std::string long_line(tolmerand::LineReader::kMaxLine + 1, '7');
  const Case cases[] = {
      {"empty input", "", "H\n", "", 0},
      {"comments and blank lines only", "# epochs\n\n  \n\t# more\n", "H\n", "", 0},
      {"good lines", "1\n22\n333\n", "H\nn=1\nn=22\nn=333\n", "", 0},
      {"no final line feed", "1\n22", "H\nn=1\nn=22\n", "", 0},
      {"CRLF", "1\r\n# c\r\n\r\n22\r\n", "H\nn=1\nn=22\n", "", 0},
      {"mixed good and bad", "1\nx\n# c\n\n3\n4y\n5\n", "H\nn=1\nn=3\nn=5\n",
       "tolmerand: line 2: 'x' is not a number\ntolmerand: line 6: '4y' is not a number\n", 1},
      {"only bad", "a\n", "H\n", "tolmerand: line 1: 'a' is not a number\n", 1},
      {"too long", "1\n" + long_line + "\n2\n", "H\nn=1\nn=2\n",
       "tolmerand: line 2: longer than 4096 bytes, skipped\n", 1},
      {"binary bytes",
       "1\n\0\n\x1b[7m\n\xff\n\x9b"
       "31m\n2"s,
       "H\nn=1\nn=2\n",
       "tolmerand: line 2: '\\x00' is not a number\n"
       "tolmerand: line 3: '\\x1b[7m' is not a number\n"
       "tolmerand: line 4: '\\xff' is not a number\n"
       "tolmerand: line 5: '\\x9b31m' is not a number\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempInput input(c.input);
    std::ostringstream out, err;
    EXPECT_EQ(tolmerand::RunBatch(input.fd(), "-", Digits, "H\n", out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(RunBatch, ReportsAFailedReadByNameWithStatus74) {
  const int fd = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::ostringstream out, err;
  EXPECT_EQ(tolmerand::RunBatch(fd, "/", Digits, "H\n", out, err), 74);
  close(fd);
  EXPECT_EQ(out.str(), "H\n");
  EXPECT_EQ(err.str(), "tolmerand: reading /: Is a directory\n");
}

// Counts the writes that reach the stream's buffer.
class CountingBuf : public std::streambuf {
 public:
  std::size_t writes = 0, bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    ++writes;
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++writes;
    ++bytes;
    return traits_type::not_eof(c);
  }
};

TEST(RunBatch, WritesLargeBlocksNotLines) {
  std::string input;
  for (int i = 0; i < 100000; ++i) input += std::to_string(i) + "\n";
  TempInput file(input);
  CountingBuf buf;
  std::ostream out(&buf);
  std::ostringstream err;
  ASSERT_EQ(tolmerand::RunBatch(file.fd(), "-", Digits, "", out, err), 0);
  EXPECT_EQ(buf.bytes, input.size() + 2 * 100000);
  // A write for each 64 KiB of output, and at most one more before each
  // 64 KiB read of input: some twenty writes for 100 000 lines.
  EXPECT_LE(buf.writes,
            buf.bytes / tolmerand::kBatchBlock + input.size() / tolmerand::LineReader::kBlock + 2);
}

}  // namespace

// A stream buffer whose every write fails, as standard output on a full disk.
class FailingBuf : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(RunBatch, StopsReadingAnEndlessInputOnceAWriteHasFailed) {
  // `yes` never ends: the run ends only because the output failed.
  FILE* const endless = popen("yes 12345", "r");
  ASSERT_NE(endless, nullptr);
  FailingBuf failing;
  std::ostream out(&failing);
  std::ostringstream err;
  EXPECT_EQ(tolmerand::RunBatch(fileno(endless), "standard input", Digits, "", out, err), 0);
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(err.str(), "");
  pclose(endless);
}
