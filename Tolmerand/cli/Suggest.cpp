#include "Tolmerand/cli/Suggest.h"

#include <algorithm>
#include <vector>

namespace tolmerand {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The most edits a typed text of `length` characters may be away from a name.
std::size_t MostTypos(std::size_t length) { return length <= 3 ? 1 : 2; }

}  // namespace

std::size_t TypingDistance(std::string_view a, std::string_view b) {
  // Three rows of the table of distances between the prefixes of a and b.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);  // two neighbours swapped
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::string DidYouMean(std::string_view typed, std::span<const std::string_view> names,
                       std::string_view prefix) {
  const std::size_t most = MostTypos(typed.size());
  std::vector<std::string_view> nearest;
  std::size_t best = most;
  for (const std::string_view name : names) {
    const std::size_t longer = std::max(typed.size(), name.size());
    if (longer - std::min(typed.size(), name.size()) > best) continue;  // too far already
    const std::size_t d = TypingDistance(typed, name);
    if (d > best) continue;
    if (d < best) nearest.clear();
    best = d;
    nearest.push_back(name);
  }
  if (nearest.empty() && !typed.empty()) {  // the one name the typed text begins
    for (const std::string_view name : names)
      if (name.size() > typed.size() && name.substr(0, typed.size()) == typed)
        nearest.push_back(name);
    if (nearest.size() > 1) nearest.clear();
  }
  if (nearest.empty()) return "";
  std::string s = "did you mean ";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) s += i + 1 == nearest.size() ? " or " : ", ";
    ((s += '\'') += prefix) += nearest[i];
    s += '\'';
  }
  return s + '?';
}

}  // namespace tolmerand
