// Runs the built tolmerand as a child process: arguments, bytes on standard
// input, and the exact standard output, standard error and exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "report_frames.h"

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status; 128 + signal number when killed by a signal
};

namespace run_program_detail {

inline std::string TempFile(const std::string& content) {
  char name[] = "/tmp/tolmerand-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return name;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace run_program_detail

// `args` excludes the program name. `input` is fed as a file on standard
// input. Each argument may hold any bytes but NUL.
inline RunResult RunTolmerand(const std::vector<std::string>& args, const std::string& input = "",
                              const char* exe = TOLMERAND_EXE) {
  using namespace run_program_detail;
  const std::string in = TempFile(input);
  const std::string out = TempFile("");
  const std::string err = TempFile("");
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    const int fi = open(in.c_str(), O_RDONLY);
    const int fo = open(out.c_str(), O_WRONLY | O_TRUNC);
    const int fe = open(err.c_str(), O_WRONLY | O_TRUNC);
    if (fi < 0 || fo < 0 || fe < 0) _exit(127);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult r;
  r.out = Slurp(out);
  r.err = Slurp(err);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}
