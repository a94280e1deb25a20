// Whole runs of the program, wall-clock time.
//
// Session100k: the interactive mode driven through pipes, 100 000 epochs of
// the scripted session (script.h) through tolmerand, and through the floor
// program that only holds the same dialogue (floor.cpp); the ratio benchmark
// runs the two in turn and compares their medians.
//
// Startup: a one-shot run against a minimal statically linked C++ program,
// in turn, so that a change of the machine's load hits both alike (hyperfine
// runs one command after the other).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/script.h"
#include "bench/spawn.h"

namespace {

constexpr std::size_t kEpochs = 100000;

const std::string& SessionScript() {
  static const std::string script = bench::Script(kEpochs);
  return script;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void RunSession(benchmark::State& state, const char* exe) {
  const std::string& script = SessionScript();
  long long bytes = 0;
  for (auto _ : state) {
    bytes = bench::RunThroughPipes(exe, script);
    if (bytes < 0) {
      state.SkipWithError("the program failed");
      return;
    }
  }
  state.counters["epochs"] = static_cast<double>(kEpochs);
  state.counters["bytes_out"] = static_cast<double>(bytes);
  state.counters["per_epoch"] = benchmark::Counter(
      static_cast<double>(kEpochs),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The programs built with the benchmark, or others named in the environment
// (TOLMERAND_BENCH_EXE, TOLMERAND_BENCH_FLOOR) to compare builds.
const char* Program(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  return named != nullptr && *named != '\0' ? named : built;
}

void BM_SessionTolmerand(benchmark::State& state) {
  RunSession(state, Program("TOLMERAND_BENCH_EXE", TOLMERAND_EXE));
}
void BM_SessionFloor(benchmark::State& state) {
  RunSession(state, Program("TOLMERAND_BENCH_FLOOR", TOLMERAND_FLOOR_EXE));
}

// Both programs in turn, so that a change in the machine's load hits both
// alike: the counters give the median session of each and their ratio.
void BM_SessionRatio(benchmark::State& state) {
  const std::string& script = SessionScript();
  const char* floor = Program("TOLMERAND_BENCH_FLOOR", TOLMERAND_FLOOR_EXE);
  const char* exe = Program("TOLMERAND_BENCH_EXE", TOLMERAND_EXE);
  std::vector<double> floor_s, exe_s;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const long long a = bench::RunThroughPipes(floor, script);
    const auto t1 = std::chrono::steady_clock::now();
    const long long b = bench::RunThroughPipes(exe, script);
    const auto t2 = std::chrono::steady_clock::now();
    if (a < 0 || b < 0 || a != b) {
      state.SkipWithError("a program failed, or the two wrote different amounts");
      return;
    }
    floor_s.push_back(std::chrono::duration<double>(t1 - t0).count());
    exe_s.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(floor_s.back() + exe_s.back());
  }
  const double f = Median(floor_s);
  const double t = Median(exe_s);
  state.counters["floor_ms"] = f * 1e3;
  state.counters["tolmerand_ms"] = t * 1e3;
  state.counters["ratio"] = t / f;
}

// Runs `argv` with standard output to /dev/null and waits for it; false
// unless it ended with status 0.
bool RunQuietly(char* const argv[]) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupRatio(benchmark::State& state) {
  char* const minimal[] = {const_cast<char*>(TOLMERAND_MINIMAL_EXE), nullptr};
  char* const oneshot[] = {const_cast<char*>(Program("TOLMERAND_BENCH_EXE", TOLMERAND_EXE)),
                           const_cast<char*>("1"),
                           const_cast<char*>("2018"),
                           const_cast<char*>("6"),
                           const_cast<char*>("15"),
                           nullptr};
  std::vector<double> minimal_s, oneshot_s;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool a = RunQuietly(minimal);
    const auto t1 = std::chrono::steady_clock::now();
    const bool b = RunQuietly(oneshot);
    const auto t2 = std::chrono::steady_clock::now();
    if (!a || !b) {
      state.SkipWithError("a program failed");
      return;
    }
    minimal_s.push_back(std::chrono::duration<double>(t1 - t0).count());
    oneshot_s.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(minimal_s.back() + oneshot_s.back());
  }
  const double m = Median(minimal_s);
  const double t = Median(oneshot_s);
  state.counters["minimal_us"] = m * 1e6;
  state.counters["tolmerand_us"] = t * 1e6;
  state.counters["ratio"] = t / m;
}

}  // namespace

BENCHMARK(BM_StartupRatio)
    ->Name("Startup/ratio")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000);
BENCHMARK(BM_SessionRatio)
    ->Name("Session100k/ratio")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);
BENCHMARK(BM_SessionFloor)
    ->Name("Session100k/floor")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_SessionTolmerand)
    ->Name("Session100k/tolmerand")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
