#include "Tolmerand/Console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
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

// True when a read of `fd` would wait for input now.
bool WouldWait(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

}  // namespace

// ---- ConsoleInput ----------------------------------------------------------------

ConsoleInput::ConsoleInput(int fd, std::ostream& flushBeforeWait)
    : fd_(fd), out_(flushBeforeWait) {}

int ConsoleInput::Fill() {
  pos_ = end_ = 0;
  while (!ended_) {
    if (WouldWait(fd_)) out_.flush();
    if (!out_) break;  // nobody left to read the dialogue
    const ssize_t n = read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      end_ = static_cast<std::size_t>(n);
      return static_cast<unsigned char>(buffer_[0]);
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {  // a non-blocking descriptor
      out_.flush();
      pollfd p{fd_, POLLIN, 0};
      poll(&p, 1, -1);
      continue;
    }
    error_ = errno;
    break;
  }
  ended_ = true;
  return -1;
}

void ConsoleInput::SkipSpace() {
  for (;;) {
    while (pos_ < end_ && IsSpace(static_cast<unsigned char>(buffer_[pos_]))) ++pos_;
    if (pos_ < end_ || Fill() < 0) return;
  }
}

bool ConsoleInput::ReadChar(char& c) {
  SkipSpace();
  if (Peek() < 0) return false;
  c = buffer_[pos_++];
  return true;
}

void ConsoleInput::DiscardLine() {
  for (;;) {
    const void* const eol = std::memchr(buffer_ + pos_, '\n', end_ - pos_);
    if (eol != nullptr) {
      pos_ = static_cast<std::size_t>(static_cast<const char*>(eol) - buffer_) + 1;
      return;
    }
    pos_ = end_;
    if (Fill() < 0) return;
  }
}

LineRead ConsoleInput::ReadLine(char* line, std::size_t size) {
  LineRead r;
  int c = Peek();
  while (r.length + 1 < size && c >= 0 && c != '\n') {
    line[r.length++] = static_cast<char>(c);
    ++pos_;
    c = Peek();
  }
  if (size > 0) line[r.length] = '\0';
  if (c < 0)
    r.end = r.length == 0;
  else if (c == '\n')
    ++pos_;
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
    ++pos_;
    c = Peek();
  }
  bool zero = false;  // leading zeros: a digit, but not counted in the length
  while (c == '0') {
    zero = true;
    ++pos_;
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
    ++pos_;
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
    ++pos_;
    c = Peek();
  }
  bool mantissa = false;  // a digit seen: an exponent may follow
  while (c == '0') {
    if (!mantissa) text[n++] = '0';
    mantissa = true;
    ++pos_;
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
      ++pos_;
      c = Peek();
      if (c < 0) break;
      if (c != '+' && c != '-') continue;  // the exponent's digits
      if (!append(c)) break;
    } else {
      break;
    }
    ++pos_;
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

// ---- OutputBuffer ----------------------------------------------------------------

OutputBuffer::OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool OutputBuffer::Drain() {
  const char* p = pbase();
  auto left = static_cast<std::size_t>(pptr() - pbase());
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
