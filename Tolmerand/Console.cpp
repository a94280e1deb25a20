#include "Tolmerand/Console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include "Tolmerand/LineReader.h"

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
  if (buffer->in_avail() > 0) return buffer->sgetc();
  if (ended_) return -1;
  out_.flush();  // the read may wait: whatever the dialogue wrote goes out first
  const int c = out_ ? buffer->sgetc() : std::char_traits<char>::eof();
  if (c == std::char_traits<char>::eof()) {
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
  while (r.length + 1 < size && c >= 0 && c != '\n') {
    line[r.length++] = static_cast<char>(c);
    Next();
    c = Peek();
  }
  if (size > 0) line[r.length] = '\0';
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
    if (result > kMax / 10 || static_cast<Unsigned>(result * 10u) > kMax - digit)
      overflow = true;
    else
      result = static_cast<Unsigned>(result * 10u + digit);
    Next();
    c = Peek();
  }
  if ((digits == 0 && !zero) || overflow) return c < 0 ? NumberRead::kEnd : NumberRead::kNoNumber;
  value = negative ? static_cast<Unsigned>(0u - result) : result;
  return NumberRead::kValue;
}

NumberRead ConsoleInput::ReadNumber(std::uint16_t& value) { return ReadInteger(value); }

NumberRead ConsoleInput::ReadNumber(std::uint32_t& value) { return ReadInteger(value); }

NumberRead ConsoleInput::ReadNumber(double& value) {
  SkipSpace();
  int c = Peek();
  if (c < 0) return NumberRead::kEnd;
  // Sign, one zero for all leading zeros, the significant characters, NUL.
  char text[kMaxNumberLength + 3];
  std::size_t n = 0;
  if (c == '+' || c == '-') {
    text[n++] = static_cast<char>(c);
    Next();
    c = Peek();
  }
  bool mantissa = false;  // a digit seen: an exponent may follow
  while (c == '0') {
    if (!mantissa) text[n++] = '0';
    mantissa = true;
    Next();
    c = Peek();
  }
  const std::size_t significant = n;
  bool overlong = false;
  auto append = [&](int ch) {
    if (n - significant == kMaxNumberLength) {
      overlong = true;
      return false;
    }
    text[n++] = static_cast<char>(ch);
    return true;
  };
  bool point = false, exponent = false;
  while (c >= 0) {
    if (IsDigit(c)) {
      if (!append(c)) break;
      mantissa = true;
    } else if (c == '.' && !point && !exponent) {
      if (!append('.')) break;
      point = true;
    } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
      if (!append('e')) break;
      exponent = true;
      Next();
      c = Peek();
      if (c < 0) break;
      if (c != '+' && c != '-') continue;  // the exponent's digits
      if (!append(c)) break;
    } else {
      break;
    }
    Next();
    c = Peek();
  }
  if (overlong) {
    DiscardLine();
    return NumberRead::kOverlong;
  }
  text[n] = '\0';
  char* stop = nullptr;
  const double v = std::strtod(text, &stop);
  if (stop == text || *stop != '\0' || std::isinf(v))
    return c < 0 ? NumberRead::kEnd : NumberRead::kNoNumber;
  value = v;
  return NumberRead::kValue;
}

// ---- InputBuffer -----------------------------------------------------------------

InputBuffer::InputBuffer(int fd) : fd_(fd) { setg(buffer_, buffer_, buffer_); }

std::streamsize InputBuffer::showmanyc() {
  if (error_ != 0) return -1;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) != 1) return 0;  // would wait
  int ready = 0;
  if (ioctl(fd_, FIONREAD, &ready) != 0 || ready <= 0) return 0;
  return ready;
}

InputBuffer::int_type InputBuffer::underflow() {
  while (error_ == 0) {
    const ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(buffer_[0]);
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {  // a non-blocking descriptor: wait here
      WaitForInput(fd_);
      continue;
    }
    error_ = errno;
  }
  return traits_type::eof();
}

// ---- OutputBuffer ----------------------------------------------------------------

OutputBuffer::OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool OutputBuffer::WriteAll(const char* p, std::size_t left) {
  while (left > 0 && error_ == 0) {
    const ssize_t n = write(fd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    }
  }
  return error_ == 0;
}

bool OutputBuffer::Drain() {
  WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize n) {
  if (n <= 16 && n <= epptr() - pptr()) {  // the usual piece of a report: a field
    char* const p = pptr();
    for (std::streamsize i = 0; i < n; ++i) p[i] = text[i];
    pbump(static_cast<int>(n));
    return n;
  }
  if (n >= static_cast<std::streamsize>(sizeof buffer_)) {  // a block: written as it is
    if (!Drain() || !WriteAll(text, static_cast<std::size_t>(n))) return 0;
    return n;
  }
  std::streamsize done = 0;
  while (done < n) {
    if (pptr() == epptr() && !Drain()) break;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize part = n - done < room ? n - done : room;
    std::memcpy(pptr(), text + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int OutputBuffer::sync() { return Drain() ? 0 : -1; }

int CheckStandardStreams(int status, int writeError, int readError) {
  if (writeError != 0)
    std::cerr << "tolmerand: writing standard output: " << std::strerror(writeError) << '\n';
  if (readError != 0)
    std::cerr << "tolmerand: reading standard input: " << std::strerror(readError) << '\n';
  return writeError != 0 || readError != 0 ? kIoFailureStatus : status;
}

}  // namespace tolmerand
