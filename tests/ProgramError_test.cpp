/*
 * Tests that the warning functions write a framed message and return, and that the error functions
 * write the same kind of frame and end the process with status 1. StreamCapture swaps a stream's
 * buffer so that a test can read what was written.
 */
#include "pgminc/ProgramError.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Captures what a call writes to std::cerr or std::cout.
class StreamCapture {
 public:
  // Members are built in declaration order, so buf_ exists before old_ takes the stream's previous
  // buffer and redirects the stream into buf_.
  explicit StreamCapture(std::ostream& s) : stream_(s), old_(s.rdbuf(buf_.rdbuf())) {}
  // Puts back the previous buffer so the stream never keeps pointing at buf_ after buf_ is
  // destroyed.
  ~StreamCapture() { stream_.rdbuf(old_); }
  std::string str() const { return buf_.str(); }

 private:
  std::ostream& stream_;
  std::ostringstream buf_;
  std::streambuf* old_;
};

TEST(ProgramWarning, WritesFrameToStderrAndReturns) {
  StreamCapture err(std::cerr);
  ProgramWarning("Tolmerand", "INPUT PARAMETER [TYPE] NOT CORRECT [ 1 - 5 expected]!");
  EXPECT_EQ(err.str(),
            "\n#### Tolmerand: Warning -> INPUT PARAMETER [TYPE] NOT CORRECT [ 1 - 5 expected]! "
            "####\n     Continuing Tolmerand ... \n\n");
}

TEST(ProgramWarningCout, WritesSameFrameToStdout) {
  StreamCapture out(std::cout);
  ProgramWarningCout("prog", "");
  EXPECT_EQ(out.str(), "\n#### prog: Warning ->  ####\n     Continuing prog ... \n\n");
}

TEST(ProgramError, WritesFrameToStderrAndExitsWithStatus1) {
  // EXPECT_EXIT runs the call in a child process and matches this pattern against the child's
  // stderr.
  EXPECT_EXIT(ProgramError("Function:   ymdhms::TestDatum()", "Input YEAR not valid!"),
              testing::ExitedWithCode(1),
              "^\n\\*\\*\\*\\* Function:   ymdhms::TestDatum\\(\\): Error -> Input YEAR not "
              "valid! \\*\\*\\*\\*\n     Exiting Function:   ymdhms::TestDatum\\(\\) \\.\\.\\. "
              "\n\n$");
}

TEST(ProgramError, EmptyMessageStillPrintsWholeFrame) {
  EXPECT_EXIT(ProgramError("p", ""), testing::ExitedWithCode(1),
              "^\n\\*\\*\\*\\* p: Error ->  \\*\\*\\*\\*\n     Exiting p \\.\\.\\. \n\n$");
}

TEST(ProgramErrorCout, WritesFrameToStdoutNotStderr) {
  // The pattern "^$" only matches empty stderr, which shows the frame went to stdout.
  EXPECT_EXIT({ ProgramErrorCout("p", "m"); }, testing::ExitedWithCode(1), "^$");
}

}  // namespace
