#include "Parts.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace tolmerand {

namespace {

// The outcome of a thread's chunks merged into `total`: the earliest refusal
// and the refusals summed.
void Merge(Outcome& total, Outcome&& o) {
  if (!o.ok() && (total.ok() || o.first < total.first)) {
    total.first = o.first;
    total.why = std::move(o.why);
  }
  total.refused += o.refused;
}

// What the threads share: the next chunk to take and whether to stop.
struct Chunks {
  std::size_t count;
  const std::function<Outcome(std::size_t, std::size_t)>& part;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};

  // Runs one chunk into `total`; false when none is left or the run stops.
  bool RunOne(Outcome& total) {
    if (stop.load(std::memory_order_relaxed)) return false;
    const std::size_t first = next.fetch_add(kChunk, std::memory_order_relaxed);
    if (first >= count) return false;
    const std::size_t n = count - first < kChunk ? count - first : kChunk;
    Outcome o = part(first, n);
    if (!o.ok()) o.first += first;
    Merge(total, std::move(o));
    return true;
  }
};

}  // namespace

Outcome InParts(std::size_t count, unsigned threads,
                const std::function<Outcome(std::size_t first, std::size_t n)>& part,
                const std::function<bool()>& stop, bool* stopped) {
  std::size_t parts = count / kMinPart;
  if (parts > threads) parts = threads;
  if (parts < 1) parts = 1;
  if (parts == 1 && (!stop || count <= kChunk)) return part(0, count);
  Chunks chunks{count, part};
  std::vector<Outcome> outcomes(parts);
  std::vector<std::exception_ptr> errors(parts);
  const auto run = [&](std::size_t k) {
    try {
      while (chunks.RunOne(outcomes[k])) {
      }
    } catch (...) {
      errors[k] = std::current_exception();
      chunks.stop = true;
    }
  };
  // Threads 1.. of their own, as many as the system lets start (a process or
  // container limit may refuse some: the others take their chunks). Each
  // thread started is joined before the pool ends: a joinable std::thread
  // must never be destroyed.
  std::vector<std::thread> pool;
  pool.reserve(parts - 1);
  for (std::size_t k = 1; k < parts; ++k) {
    try {
      pool.emplace_back(run, k);
    } catch (const std::exception&) {  // std::system_error, or no memory for its state
      break;
    }
  }
  // The calling thread: its chunks, and the question between two of them.
  try {
    while (chunks.RunOne(outcomes[0]))
      if (stop && stop()) {
        chunks.stop = true;
        if (stopped) *stopped = true;
      }
  } catch (...) {
    errors[0] = std::current_exception();
    chunks.stop = true;
  }
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  Outcome total;
  for (Outcome& o : outcomes) Merge(total, std::move(o));
  return total;
}

}  // namespace tolmerand
