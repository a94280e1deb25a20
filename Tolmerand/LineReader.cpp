/*
 * Splits the bytes of a descriptor into lines inside one fixed buffer and hands out views into it.
 * Next takes the nearer of a line feed and a carriage return among the unread bytes, with Find
 * remembering how far each was searched. It calls Fill only when no whole line is left; Fill moves
 * the unread bytes to the front and reads once.
 */
#include "Tolmerand/LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Tolmerand/Process.h"

namespace tolmerand {

LineReader::LineReader(int fd, std::size_t max_line, std::size_t block)
    : fd_(fd),
      max_line_(max_line),
      capacity_(block + max_line + 1),
      buffer_(new char[block + max_line + 1]) {}

std::size_t LineReader::Find(char byte, std::size_t& at) const {
  if (at < begin_) at = begin_;
  // A remembered position that still holds the byte is reused without a new search.
  if (at < end_ && buffer_[at] != byte) {
    const void* hit = std::memchr(buffer_.get() + at, byte, end_ - at);
    at = hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.get())
                        : end_;
  }
  return at;
}

bool LineReader::Fill() {
  if (at_end_ || error_ != 0) return false;
  if (begin_ == end_) {
    begin_ = end_ = feed_ = cr_ = 0;
  } else if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    feed_ = feed_ > begin_ ? feed_ - begin_ : 0;
    cr_ = cr_ > begin_ ? cr_ - begin_ : 0;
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
    if (after_cr_ && begin_ < end_) {  // a line feed right after a carriage return ends no line
      after_cr_ = false;
      if (data[begin_] == '\n') ++begin_;
    }
    // Still set only when the buffer is empty, so the byte after the carriage return must be read
    // first.
    if (!after_cr_) {
      const std::size_t at = std::min(Find('\n', feed_), Find('\r', cr_));
      if (at < end_) {
        const std::size_t start = begin_;
        const std::size_t length = at - begin_;
        after_cr_ = data[at] == '\r';
        begin_ = at + 1;
        ++number_;
        if (skipping || length > max_line_) return kTooLong;
        text_ = std::string_view(data + start, length);
        return kLine;
      }
      // No line end among the unread bytes: a part of a line longer than
      // max_line is dropped and the rest skipped.
      if (skipping || end_ - begin_ > max_line_) {
        skipping = true;
        begin_ = end_ = feed_ = cr_ = 0;
      }
    }
    if (Fill()) continue;
    if (error_ != 0) return kError;
    // The input ended inside an overlong line, which still counts as one line.
    if (skipping) {
      ++number_;
      return kTooLong;
    }
    if (begin_ == end_) return kEnd;
    // The last line, without a line end.
    text_ = std::string_view(data + begin_, end_ - begin_);
    begin_ = end_;
    ++number_;
    return kLine;
  }
}

}  // namespace tolmerand
