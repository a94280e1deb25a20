// Preloaded (LD_PRELOAD) into a Python process by test_threads.py: the C
// library's pthread_create, until the test calls tolmerand_refuse_threads(n);
// from then on n more threads start and every later one is refused with
// EAGAIN, as the system refuses a thread at a limit on processes
// (RLIMIT_NPROC, a container's pids limit), whoever runs the test (root too).
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> g_left{-1};  // threads still allowed; -1: no limit

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

extern "C" __attribute__((visibility("default"))) void tolmerand_refuse_threads(int allowed) {
  g_left = allowed;
}

extern "C" __attribute__((visibility("default"))) int pthread_create(
    pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept {
  for (int left = g_left.load(); left >= 0;) {
    if (left == 0) return EAGAIN;
    if (g_left.compare_exchange_weak(left, left - 1)) break;
  }
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  return next(thread, attr, start, arg);
}
