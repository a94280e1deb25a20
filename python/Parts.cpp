#include "Parts.h"

#include <exception>
#include <thread>
#include <vector>

namespace tolmerand {

Outcome InParts(std::size_t count, unsigned threads,
                const std::function<Outcome(std::size_t first, std::size_t n)>& part) {
  std::size_t parts = count / kMinPart;
  if (parts > threads) parts = threads;
  if (parts <= 1) return part(0, count);
  const std::size_t length = (count + parts - 1) / parts;
  std::vector<Outcome> outcomes(parts);
  std::vector<std::exception_ptr> errors(parts);
  const auto run = [&](std::size_t k) {
    const std::size_t first = k * length;
    const std::size_t n = first + length < count ? length : count - first;
    try {
      outcomes[k] = part(first, n);
      if (!outcomes[k].ok()) outcomes[k].first += first;
    } catch (...) {
      errors[k] = std::current_exception();
    }
  };
  // Parts 1.. on threads of their own, as many as the system lets start (a
  // process or container limit may refuse some); the calling thread runs
  // part 0 and every part whose thread did not start. Each thread started is
  // joined before the pool ends: a joinable std::thread must never be destroyed.
  std::vector<std::thread> pool;
  pool.reserve(parts - 1);
  std::size_t started = 1;  // parts [1, started) run on the pool
  for (; started < parts; ++started) {
    try {
      pool.emplace_back(run, started);
    } catch (const std::exception&) {  // std::system_error, or no memory for its state
      break;
    }
  }
  run(0);
  for (std::size_t k = started; k < parts; ++k) run(k);
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  Outcome total;
  for (Outcome& o : outcomes) {
    if (total.ok() && !o.ok()) {
      total.first = o.first;
      total.why = std::move(o.why);
    }
    total.refused += o.refused;
  }
  return total;
}

}  // namespace tolmerand
