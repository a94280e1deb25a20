#include "Tolmerand/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Tolmerand/Process.h"

namespace tolmerand {

LineReader::LineReader(int fd, std::size_t max_line, std::size_t block)
    : fd_(fd),
      max_line_(max_line),
      capacity_(block + max_line + 1),
      buffer_(new char[block + max_line + 1]) {}

bool LineReader::Fill() {
  if (at_end_ || error_ != 0) return false;
  if (begin_ == end_) {
    begin_ = end_ = 0;
  } else if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (before_read_) before_read_();
  for (;;) {
    const ssize_t n = read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitForInput(fd_);
      continue;
    }
    error_ = errno;
    return false;
  }
}

LineReader::Result LineReader::Next() {
  text_ = {};
  bool skipping = false;  // inside a line too long to keep
  for (;;) {
    char* const data = buffer_.get();
    const void* found = end_ > begin_ ? std::memchr(data + begin_, '\n', end_ - begin_) : nullptr;
    if (found != nullptr) {
      const auto feed = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      std::size_t length = feed - begin_;
      if (length > 0 && data[feed - 1] == '\r') --length;
      const std::size_t start = begin_;
      begin_ = feed + 1;
      ++number_;
      if (skipping || length > max_line_) return kTooLong;
      text_ = std::string_view(data + start, length);
      return kLine;
    }
    // No line feed among the unread bytes: a part of a line longer than
    // max_line (and its carriage return) is dropped and the rest skipped.
    if (skipping || end_ - begin_ > max_line_ + 1) {
      skipping = true;
      begin_ = end_ = 0;
    }
    if (Fill()) continue;
    if (error_ != 0) return kError;
    if (skipping) {
      ++number_;
      return kTooLong;
    }
    if (begin_ == end_) return kEnd;
    // The last line, without a line feed.
    std::size_t length = end_ - begin_;
    if (data[end_ - 1] == '\r') --length;
    text_ = std::string_view(data + begin_, length);
    begin_ = end_;
    ++number_;
    if (length > max_line_) {
      text_ = {};
      return kTooLong;
    }
    return kLine;
  }
}

}  // namespace tolmerand
