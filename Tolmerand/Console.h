// Console input and the standard streams of the converter.
//
// ConsoleInput parses the dialogue's input straight from an input stream's
// buffer the way formatted extraction (`std::cin >> value`) reads the
// classic locale's numbers: the same values, the same characters consumed,
// the same failures. Just before a read that would wait for input, it
// flushes the output stream it was given: a person at a terminal, or a
// program that drives the dialogue through pipes, sees every prompt before
// the converter waits for the answer, while a scripted session whose input
// is already there is written in large blocks.
//
// InputBuffer and OutputBuffer are standard input and output as stream
// buffers over file descriptors, read and written in blocks, each keeping
// its first failure (errno) for the final check in main.
//
//   tolmerand::InputBuffer in(0);
//   tolmerand::OutputBuffer out(1);
//   std::cin.rdbuf(&in);
//   std::cout.rdbuf(&out);
//   tolmerand::ConsoleInput console(std::cin, std::cout);
//   std::uint16_t year = 0;
//   console.ReadNumber(year);           // typed "2018 6 15": kValue, year == 2018
//   std::cout.flush();
//   if (out.Error() != 0) ...           // errno of a failed write
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <streambuf>

namespace tolmerand {

// Exit status after a failed read of standard input or write of standard
// output (EX_IOERR of <sysexits.h>): distinct from 1 (an epoch outside the
// range) and 2 (a usage error of the modern command line).
inline constexpr int kIoFailureStatus = 74;

// A console number may hold at most this many characters besides its sign
// and its leading zeros; a longer one is no number. Memory stays bounded on
// endless digits.
inline constexpr std::size_t kMaxNumberLength = 1024;

// The outcome of reading one console number.
enum class NumberRead {
  kValue,     // a number that fits its type
  kNoNumber,  // not a number, or out of the type's range
  kOverlong,  // longer than kMaxNumberLength: no number; the rest of its line is discarded
  kEnd,       // the input ended before a number was complete
};

// The outcome of reading one line with ConsoleInput::ReadLine.
struct LineRead {
  std::size_t length = 0;  // characters stored (NUL bytes included)
  bool cut = false;        // the line is longer: its rest is still unread
  bool end = false;        // nothing was read: the input had ended
};

class ConsoleInput {
 public:
  // Reads the buffer of `in` (whichever it holds at each read);
  // `flushBeforeWait` is flushed just before a read that would wait for
  // input. Reading stops for good at the end of input and once
  // `flushBeforeWait` has failed (its reader is gone: nobody is left to
  // answer).
  ConsoleInput(std::istream& in, std::ostream& flushBeforeWait);
  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  // Skips white space (blank, tab, line ends, vertical tab, form feed) and
  // reads one character; false at the end of input.
  bool ReadChar(char& c);

  // Skip white space, then read a decimal number as formatted extraction
  // does: integers as an optional sign and digits, a minus sign wrapping
  // modulo 2^16 or 2^32 (`-1` is 65535) and a magnitude above the type's
  // maximum failing; the double as sign, digits, one decimal point and an
  // exponent, converted by strtod, an infinite result failing. The number
  // ends before the first character that cannot continue it, which stays
  // unread. A number longer than kMaxNumberLength is no number, and the rest
  // of its line is discarded.
  NumberRead ReadNumber(std::uint16_t& value);
  NumberRead ReadNumber(std::uint32_t& value);
  NumberRead ReadNumber(double& value);

  // Discards the rest of the current line, its line end included.
  void DiscardLine();

  // Reads up to `size` - 1 characters of a line into `line` and terminates
  // it with a NUL; the line end is consumed and not stored. When the line is
  // longer, its rest stays unread (`cut`).
  LineRead ReadLine(char* line, std::size_t size);

 private:
  // The next byte (0..255) without consuming it, or -1 at the end of input.
  int Peek();
  void Next() { in_.rdbuf()->sbumpc(); }
  void SkipSpace();
  template <typename Unsigned>
  NumberRead ReadInteger(Unsigned& value);

  std::istream& in_;
  std::ostream& out_;
  bool ended_ = false;
};

// Standard input in blocks over a file descriptor. A failed read ends the
// input; its errno is kept.
class InputBuffer final : public std::streambuf {
 public:
  explicit InputBuffer(int fd);
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;

  // errno of the first failed read (0: none).
  int Error() const { return error_; }

 protected:
  // The bytes a read would return now without waiting, 0 when it would wait
  // (or cannot tell).
  std::streamsize showmanyc() override;
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Standard output in blocks over a file descriptor. After the first failed
// write every later byte is dropped and the stream using it goes bad.
class OutputBuffer final : public std::streambuf {
 public:
  explicit OutputBuffer(int fd);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // errno of the first failed write (0: none).
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* p, std::size_t size);  // false once a write has failed

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Reports what failed on standard error, one line each,
// "tolmerand: writing standard output: <strerror>" and
// "tolmerand: reading standard input: <strerror>", and returns
// kIoFailureStatus when anything failed, `status` otherwise.
int CheckStandardStreams(int status, int writeError, int readError);

}  // namespace tolmerand
