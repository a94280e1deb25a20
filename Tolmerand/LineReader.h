// LineReader: the lines of a file descriptor, read in large blocks.
//
// Memory stays bounded however long the input or its lines: one buffer of
// `block + max_line + 1` bytes. A line is the bytes up to its line end: a
// line feed (Unix), a carriage return and a line feed (CRLF, DOS and
// Windows), or a carriage return alone (old Mac OS files); the last line
// counts even without one. Every other byte, NUL included, is part of the
// line. A line longer than `max_line` bytes is not kept: it is
// skipped up to its end and reported as `kTooLong`, with its number. A
// non-blocking descriptor is waited for as a blocking one (WaitForInput,
// Tolmerand/Process.h).
//
//   LineReader reader(STDIN_FILENO);
//   for (;;) {
//     const LineReader::Result r = reader.Next();
//     if (r == LineReader::kLine) Use(reader.number(), reader.text());
//     else if (r == LineReader::kTooLong) Complain(reader.number());
//     else break;  // kEnd, or kError with reader.error()
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace tolmerand {

class LineReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;  // bytes per read
  static constexpr std::size_t kMaxLine = 4096;                // longest line kept

  enum Result {
    kLine,     // text() holds the next line
    kTooLong,  // the next line was longer than max_line and was skipped
    kEnd,      // no more lines
    kError     // a read failed; error() holds its errno
  };

  // Reads `fd`, which stays open and owned by the caller.
  explicit LineReader(int fd, std::size_t max_line = kMaxLine, std::size_t block = kBlock);

  // The next line. After kEnd and kError, every call returns the same.
  Result Next();

  // The line of the last kLine; valid until the next call.
  std::string_view text() const { return text_; }
  // Number of the line of the last kLine or kTooLong; the first line is 1.
  std::uint64_t number() const { return number_; }
  // errno of the failed read after kError.
  int error() const { return error_; }

  // Called before every read of the input, i.e. whenever no whole line is
  // left in the buffer: a caller that holds output back can write it there,
  // before the program may wait for more input.
  void BeforeRead(std::function<void()> call) { before_read_ = std::move(call); }

 private:
  bool Fill();  // reads once at end_; false at the end of input or on error
  // The first `byte` at or after begin_ among the bytes read, else end_,
  // searched from `at` on, which it moves there: no byte from begin_ up to
  // `at` is one, so a file of one kind of line end is searched once for
  // the other kind, not once per line.
  std::size_t Find(char byte, std::size_t& at) const;

  int fd_;
  std::size_t max_line_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_ = false;    // the input is exhausted
  int error_ = 0;
  bool after_cr_ = false;  // the last line ended at a carriage return
  std::size_t feed_ = 0;   // Find's place of the next line feed
  std::size_t cr_ = 0;     // and of the next carriage return
  std::uint64_t number_ = 0;
  std::string_view text_;
  std::function<void()> before_read_;
};

}  // namespace tolmerand
