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
  std::vector<std::thread> pool;
  pool.reserve(parts - 1);
  for (std::size_t k = 1; k < parts; ++k) pool.emplace_back(run, k);
  run(0);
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
