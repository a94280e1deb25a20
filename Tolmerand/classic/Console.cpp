/*
 * Reads the classic dialogue's input byte by byte straight from the stream buffer. Peek is the
 * only place that may block: it answers from buffered bytes first. Only when none are buffered
 * does it flush the output stream, ask the buffer for more, and latch end of input in ended_.
 * SkipSpace, ReadChar, ReadLine, DiscardLine and ReadInteger are built on Peek and Next. For
 * doubles, ReadLeadingZeros and then ReadSignificant collect a bounded NumberText, which strtod
 * converts.
 */
#include "Tolmerand/classic/Console.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

namespace tolmerand {

namespace {

// White space of the classic locale.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- ConsoleInput ----------------------------------------------------------------

ConsoleInput::ConsoleInput(std::istream& in, std::ostream& flushBeforeWait)
    : in_(in), out_(flushBeforeWait) {}

int ConsoleInput::Peek() {
  std::streambuf* const buffer = in_.rdbuf();
  // Buffered bytes are returned without a flush, so when the input is already there the output
  // goes out in large blocks.
  if (buffer->in_avail() > 0) return buffer->sgetc();
  if (ended_) return -1;
  out_.flush();  // the read may wait: whatever the dialogue wrote goes out first
  // A flush that leaves the output stream failed skips the read, and the input is treated as
  // ended.
  const int c = out_ ? buffer->sgetc() : std::char_traits<char>::eof();
  if (c == std::char_traits<char>::eof()) {
    // Latched: from now on only bytes still buffered are returned, never a new read.
    ended_ = true;
    return -1;
  }
  return c;
}

void ConsoleInput::SkipSpace() {
  while (IsSpace(Peek())) Next();
}

bool ConsoleInput::ReadChar(char& c) {
  SkipSpace();
  const int next = Peek();
  if (next < 0) return false;
  c = static_cast<char>(next);
  Next();
  return true;
}

void ConsoleInput::DiscardLine() {
  for (int c = Peek(); c >= 0; c = Peek()) {
    Next();
    if (c == '\n') return;
  }
}

LineRead ConsoleInput::ReadLine(char* line, std::size_t size) {
  LineRead r;
  int c = Peek();
  // At most size - 1 bytes are stored, keeping a slot for the NUL. With size 0, nothing is stored,
  // not even the NUL.
  while (r.length + 1 < size && c >= 0 && c != '\n') {
    line[r.length++] = static_cast<char>(c);
    Next();
    c = Peek();
  }
  if (size > 0) line[r.length] = '\0';
  // `end` is set only when no byte was read, so a last line without '\n' still counts as a line.
  // Stopping at the size limit leaves the rest of the line unread and sets `cut`.
  if (c < 0)
    r.end = r.length == 0;
  else if (c == '\n')
    Next();
  else
    r.cut = true;
  return r;
}

template <typename Unsigned>
NumberRead ConsoleInput::ReadInteger(Unsigned& value) {
  SkipSpace();
  int c = Peek();
  if (c < 0) return NumberRead::kEnd;
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    Next();
    c = Peek();
  }
  // Leading zeros are consumed without counting, so "0000123" of any length stays within
  // kMaxNumberLength. `zero` lets "0" or "-00" be a number with no counted digits.
  bool zero = false;  // leading zeros: a digit, but not counted in the length
  while (c == '0') {
    zero = true;
    Next();
    c = Peek();
  }
  constexpr Unsigned kMax = std::numeric_limits<Unsigned>::max();
  Unsigned result = 0;
  bool overflow = false;
  std::size_t digits = 0;
  while (IsDigit(c)) {
    if (++digits > kMaxNumberLength) {
      DiscardLine();
      return NumberRead::kOverlong;
    }
    const auto digit = static_cast<Unsigned>(c - '0');
    // Overflow is tested before the multiply. For uint16_t at 6553 with digit 6, 65530 > 65535 −
    // 6, so overflow is set, while the remaining digits are still consumed.
    if (result > kMax / 10 || static_cast<Unsigned>(result * 10u) > kMax - digit)
      overflow = true;
    else
      result = static_cast<Unsigned>(result * 10u + digit);
    Next();
    c = Peek();
  }
  if ((digits == 0 && !zero) || overflow) return c < 0 ? NumberRead::kEnd : NumberRead::kNoNumber;
  // The minus wraps in the unsigned type: "-0" gives 0, and "-65535" gives 1 for uint16_t.
  value = negative ? static_cast<Unsigned>(0u - result) : result;
  return NumberRead::kValue;
}

NumberRead ConsoleInput::ReadNumber(std::uint16_t& value) { return ReadInteger(value); }

NumberRead ConsoleInput::ReadNumber(std::uint32_t& value) { return ReadInteger(value); }

// The text of a decimal number as read: the sign, one zero for all leading
// zeros, the significant characters (at most kMaxNumberLength), a NUL.
struct ConsoleInput::NumberText {
  // Room for a sign, one zero, kMaxNumberLength significant characters and the NUL.
  char text[kMaxNumberLength + 3];
  std::size_t n = 0;
  std::size_t significant = 0;  // where the significant characters begin
  bool overlong = false;

  // Appends a significant character; false when there are too many.
  bool Append(int ch) {
    // Counts only from `significant`, so the sign and the single kept zero do not use up the
    // limit.
    if (n - significant == kMaxNumberLength) {
      overlong = true;
      return false;
    }
    text[n++] = static_cast<char>(ch);
    return true;
  }
};

int ConsoleInput::ReadLeadingZeros(NumberText& t, bool& mantissa) {
  int c = Peek();
  if (c == '+' || c == '-') {
    t.text[t.n++] = static_cast<char>(c);
    Next();
    c = Peek();
  }
  while (c == '0') {
    // Only one zero is kept for all leading zeros. Setting mantissa lets "0e5" take an exponent.
    if (!mantissa) t.text[t.n++] = '0';
    mantissa = true;
    Next();
    c = Peek();
  }
  t.significant = t.n;
  return c;
}

int ConsoleInput::ReadSignificant(NumberText& t, int c, bool mantissa) {
  bool point = false, exponent = false;
  while (c >= 0) {
    if (IsDigit(c)) {
      if (!t.Append(c)) break;
      mantissa = true;
    } else if (c == '.' && !point && !exponent) {
      if (!t.Append('.')) break;
      point = true;
    } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
      if (!t.Append('e')) break;
      exponent = true;
      Next();
      c = Peek();
      if (c < 0) break;
      // A byte other than a sign goes back to the loop unconsumed. If it is not a digit, the
      // number ends with "e" in the text, so "1ex" fails as no number.
      if (c != '+' && c != '-') continue;  // the exponent's digits
      if (!t.Append(c)) break;
    } else {
      break;
    }
    Next();
    c = Peek();
  }
  return c;
}

NumberRead ConsoleInput::ReadNumber(double& value) {
  SkipSpace();
  if (Peek() < 0) return NumberRead::kEnd;
  NumberText t;
  bool mantissa = false;  // a digit seen: an exponent may follow
  int c = ReadLeadingZeros(t, mantissa);
  c = ReadSignificant(t, c, mantissa);
  if (t.overlong) {
    DiscardLine();
    return NumberRead::kOverlong;
  }
  t.text[t.n] = '\0';
  char* stop = nullptr;
  const double v = std::strtod(t.text, &stop);
  // The whole collected text must convert, so a trailing 'e', a lone sign or a lone point fails,
  // and so does an infinite result such as "1e999".
  if (stop == t.text || *stop != '\0' || std::isinf(v))
    return c < 0 ? NumberRead::kEnd : NumberRead::kNoNumber;
  value = v;
  return NumberRead::kValue;
}

}  // namespace tolmerand
