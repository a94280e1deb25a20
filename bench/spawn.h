// Runs a program as a driving program would: the bytes of `input` go to its
// standard input through a pipe while its standard output is drained from
// another pipe. Returns the number of bytes it wrote, or -1 when it could not
// be run or did not end with status 0.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

extern char** environ;

namespace bench {

inline long long RunThroughPipes(const char* exe, const std::string& input) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return -1;
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(exe), nullptr};
  pid_t pid;
  const int rc = posix_spawn(&pid, exe, &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    return -1;
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  // A program that stops reading early closes its input: no SIGPIPE here.
  signal(SIGPIPE, SIG_IGN);

  long long received = 0;
  std::size_t sent = 0;
  char buf[1 << 16];
  int to_child = in[1];
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
    const nfds_t n = to_child >= 0 ? 2 : 1;
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 2 && fds[1].revents != 0) {
      const ssize_t w = write(to_child, input.data() + sent, input.size() - sent);
      if (w > 0) sent += static_cast<std::size_t>(w);
      if (w < 0 && errno != EAGAIN) sent = input.size();
      if (sent == input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
    if (fds[0].revents != 0) {
      const ssize_t r = read(out[0], buf, sizeof buf);
      if (r <= 0) break;
      received += r;
    }
  }
  if (to_child >= 0) close(to_child);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? received : -1;
}

}  // namespace bench
