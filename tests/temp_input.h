// TempInput: a file holding given bytes, open for reading at its start and
// already unlinked, for tests that hand a file descriptor to a reader.
//
//   TempInput input("2005 481530.5\n");
//   LineReader reader(input.fd());
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class TempInput {
 public:
  explicit TempInput(const std::string& content) {
    char name[] = "/tmp/tolmerand-input-XXXXXX";
    fd_ = mkstemp(name);
    EXPECT_GE(fd_, 0);
    unlink(name);
    EXPECT_EQ(write(fd_, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    lseek(fd_, 0, SEEK_SET);
  }
  ~TempInput() { close(fd_); }
  TempInput(const TempInput&) = delete;
  TempInput& operator=(const TempInput&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};
