// Console input and standard output of the converter.
//
// ConsoleInput reads the dialogue's input from a file descriptor in blocks
// and parses it the way formatted stream extraction (`std::cin >> value`)
// reads the classic locale's numbers, byte for byte the same values, the same
// characters consumed, the same failures. Just before a read that would wait
// for input, it flushes the output stream it was given: a person at a
// terminal, or a program that drives the dialogue through pipes, sees every
// prompt before the converter waits for the answer, while a scripted session
// whose input is already there is written in large blocks.
//
// OutputBuffer is standard output as a stream buffer over a file descriptor:
// written when its buffer is full or on flush, with the first failure kept
// (its errno) for the final check in main.
//
//   tolmerand::OutputBuffer out(1);
//   std::cout.rdbuf(&out);
//   tolmerand::ConsoleInput in(0, std::cout);
//   std::uint16_t year = 0;
//   in.ReadNumber(year);                // typed "2018 6 15": kValue, year == 2018
//   std::cout.flush();
//   if (out.Error() != 0) ...           // errno of a failed write
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Reads file descriptor `fd`; `flushBeforeWait` is flushed just before a
  // read that would wait for input. Reading stops for good at the end of
  // input, at a failed read (see Error()) and once `flushBeforeWait` has
  // failed (its reader is gone: there is nobody left to answer).
  ConsoleInput(int fd, std::ostream& flushBeforeWait);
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

  // errno of a failed read (0: none).
  int Error() const { return error_; }

 private:
  // The next byte (0..255) without consuming it, or -1 at the end of input.
  int Peek() { return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : Fill(); }
  int Fill();
  void SkipSpace();
  template <typename Unsigned>
  NumberRead ReadInteger(Unsigned& value);

  int fd_;
  std::ostream& out_;
  bool ended_ = false;
  int error_ = 0;
  std::size_t pos_ = 0, end_ = 0;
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
