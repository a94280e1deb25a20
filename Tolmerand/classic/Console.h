// Console input of the classic dialogue.
//
// ConsoleInput parses the dialogue's input straight from an input stream's
// buffer the way formatted extraction (`std::cin >> value`) reads the
// classic locale's numbers: the same values, the same characters consumed,
// the same failures. Just before a read that would wait for input, it
// flushes the output stream it was given: a person at a terminal, or a
// program that drives the dialogue through pipes, sees every prompt before
// the converter waits for the answer, while a scripted session whose input
// is already there is written in large blocks. (The standard streams
// themselves are in Tolmerand/Process.h.)
//
//   tolmerand::ConsoleInput console(std::cin, std::cout);
//   std::uint16_t year = 0;
//   console.ReadNumber(year);           // typed "2018 6 15": kValue, year == 2018
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace tolmerand {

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
  struct NumberText;
  // A decimal number's sign and leading zeros into `t`; the next byte.
  int ReadLeadingZeros(NumberText& t, bool& mantissa);
  // From `c` on, its significant characters into `t`, up to the first that
  // cannot continue the number (left unread); that byte.
  int ReadSignificant(NumberText& t, int c, bool mantissa);

  std::istream& in_;
  std::ostream& out_;
  bool ended_ = false;
};

}  // namespace tolmerand
