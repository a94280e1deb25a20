// Running the modern command line in-process for the harnesses (modern,
// batch, leapseconds), and files the runs can name.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Tolmerand/cli/Modern.h"
#include "fuzz/harness.h"

namespace fuzzing {

struct ModernOutcome {
  int status = -1;
  std::string out, err;
};

// Runs `tolmerand ARGS...` through RunModern; standard input (std::cin) is
// empty. The interface must never end the process: that is a failure.
inline ModernOutcome RunModernArgs(std::vector<std::string> args, std::string_view input) {
  args.insert(args.begin(), "tolmerand");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ModernOutcome o;
  Run run("");
  try {
    o.status = RunModern(static_cast<int>(args.size()), argv.data());
  } catch (const ProcessExit& e) {
    Fail("the modern interface ended the process with status " + std::to_string(e.status), input,
         run.Out(), run.Err());
  }
  o.out = run.Out();
  o.err = run.Err();
  return o;
}

inline std::size_t CountLines(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += c == '\n';
  return n;
}

// A message as the interface writes every input it quotes: bytes outside
// printable ASCII as \xNN (lower-case hexadecimal digits).
inline std::string PrintableModel(std::string_view text) {
  std::string s;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127) {
      s += c;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      s += buf;
    }
  }
  return s;
}

// A file in memory (memfd) that a run opens by its name /dev/fd/N, holding
// whatever Set() put there last.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name) : fd_(memfd_create(name, 0)) {
    if (fd_ < 0) Fail("memfd_create failed");
    path_ = "/dev/fd/" + std::to_string(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }

  void Set(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0) Fail("ftruncate failed");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n <= 0) Fail("pwrite failed");
      done += static_cast<std::size_t>(n);
    }
    lseek(fd_, 0, SEEK_SET);
  }
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::string path_;
};

// Standard input (descriptor 0) reads `file` from its start until the object
// goes; the program's batch reads descriptor 0 itself, not std::cin.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const MemoryFile& file) : saved_(dup(0)) {
    lseek(file.fd(), 0, SEEK_SET);
    if (dup2(file.fd(), 0) < 0) Fail("dup2 failed");
  }
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;
  ~StandardInputFrom() {
    if (saved_ >= 0) {
      dup2(saved_, 0);
      close(saved_);
    } else {
      close(0);
    }
  }

 private:
  int saved_;
};

}  // namespace fuzzing
