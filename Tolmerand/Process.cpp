/*
 * Writes the program's messages to standard error with non-printable bytes escaped, and provides
 * stream buffers that read and write a file descriptor in blocks of buffer_. InputBuffer refills
 * its get area with one read() per underflow. OutputBuffer collects bytes in its put area and
 * hands them to WriteAll when the area is full, on sync, or for large pieces. Both retry on EINTR,
 * wait with poll() on EAGAIN, and keep the first errno in error_, after which nothing more is
 * transferred. CheckStandardStreams turns those errnos into messages and status 74.
 */
#include "Tolmerand/Process.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace tolmerand {

std::string Printable(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      s += c;
    } else {
      // A byte such as 0x1b gives u >> 4 = 1 and u & 15 = 11, so it is written as "\x1b".
      constexpr char kHex[] = "0123456789abcdef";
      ((s += "\\x") += kHex[u >> 4]) += kHex[u & 15];
    }
  }
  return s;
}

void WriteMessage(std::ostream& err, std::string_view message) {
  std::string line = "tolmerand: ";
  line += Printable(message);
  line += '\n';
  // The whole line is built first so that it reaches the stream in a single write.
  err.write(line.data(), static_cast<std::streamsize>(line.size()));
}

int ReportUsageError(std::ostream& err, std::string_view message, std::string_view hint) {
  WriteMessage(err, message);
  if (!hint.empty()) WriteMessage(err, hint);
  err << "Try 'tolmerand --help' for more information.\n";
  return kUsageStatus;
}

// ---- InputBuffer -----------------------------------------------------------------

InputBuffer::InputBuffer(int fd) : fd_(fd) { setg(buffer_, buffer_, buffer_); }

std::streamsize InputBuffer::showmanyc() {
  // After a failed read, -1 tells the stream that no more characters will come.
  if (error_ != 0) return -1;
  pollfd p{fd_, POLLIN, 0};
  // The zero timeout only tests readiness and never blocks.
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
    // At end of file error_ stays 0, so Error() reports no failure.
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {  // a non-blocking descriptor: wait here
      WaitForInput(fd_);
      continue;
    }
    // The loop ends here, and every later underflow returns eof at once.
    error_ = errno;
  }
  return traits_type::eof();
}

// ---- OutputBuffer ----------------------------------------------------------------

OutputBuffer::OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

bool OutputBuffer::WriteAll(const char* p, std::size_t left) {
  while (left > 0 && error_ == 0) {
    // A partial write moves p forward: with left 100 and n 60, the next write sends the remaining
    // 40 from p + 60.
    const ssize_t n = write(fd_, p, left);
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitForOutput(fd_);  // a non-blocking descriptor: wait for room
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      // A zero return for a non-empty write counts as EIO so that the loop cannot spin.
      error_ = EIO;
    }
  }
  return error_ == 0;
}

bool OutputBuffer::Drain() {
  // The put area is reset even after a failed write, so those bytes are dropped.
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
  // A short piece that fits is copied straight into the free room.
  if (n <= 16 && n <= epptr() - pptr()) {  // the usual piece of a report: a field
    char* const p = pptr();
    for (std::streamsize i = 0; i < n; ++i) p[i] = text[i];
    pbump(static_cast<int>(n));
    return n;
  }
  if (n >= static_cast<std::streamsize>(sizeof buffer_)) {  // a block: written as it is
    // Pending bytes go first to keep the output in order; returning 0 makes the stream go bad.
    if (!Drain() || !WriteAll(text, static_cast<std::size_t>(n))) return 0;
    return n;
  }
  std::streamsize done = 0;
  while (done < n) {
    // With n 1000 and 300 bytes free, 300 are copied, the buffer is drained, and then 700 more are
    // copied.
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

namespace {

// Waits until poll() reports one of `events` on `fd`, or an error or a hang-up
// there; an interruption (EINTR) only means one more read or write.
void WaitFor(int fd, short events) {
  pollfd p{fd, events, 0};
  // The result is ignored, because the caller's next read or write reports any error itself.
  poll(&p, 1, -1);
}

}  // namespace

void WaitForInput(int fd) { WaitFor(fd, POLLIN); }

void WaitForOutput(int fd) { WaitFor(fd, POLLOUT); }

int CheckStandardStreams(int status, int writeError, int readError) {
  if (writeError != 0)
    std::cerr << "tolmerand: writing standard output: " << std::strerror(writeError) << '\n';
  if (readError != 0)
    std::cerr << "tolmerand: reading standard input: " << std::strerror(readError) << '\n';
  // With status 1 and a write error of EPIPE, the result is 74.
  return writeError != 0 || readError != 0 ? kIoFailureStatus : status;
}

}  // namespace tolmerand
