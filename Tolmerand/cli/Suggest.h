// "Did you mean": the names a mistyped option or key may stand for, as git
// and the GNU tools name them.
//
// A name is near the typed text when its distance (optimal string alignment:
// a character inserted, deleted, replaced, or two neighbours swapped; the
// letters' case ignored) is at most 2, and at most 1 for a typed text of 3
// characters or fewer; the nearest such names are given. Failing those, a
// name the typed text begins, when it is the only one.
//
//   const std::string_view keys[] = {"utc", "tai", "tt", "gps_week"};
//   DidYouMean("utx", keys, "");          // "did you mean 'utc'?"
//   DidYouMean("gps_w", keys, "");        // "did you mean 'gps_week'?"
//   DidYouMean("xyz", keys, "");          // ""
//   DidYouMean("fileds", {"fields"}, "--");   // "did you mean '--fields'?"
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tolmerand {

// The distance between `a` and `b` as above, case ignored.
std::size_t TypingDistance(std::string_view a, std::string_view b);

// "did you mean 'NAME'?" (or "'A' or 'B'", "'A', 'B' or 'C'") for the names
// of `names` near `typed`, each written after `prefix`; empty when none is.
std::string DidYouMean(std::string_view typed, std::span<const std::string_view> names,
                       std::string_view prefix);

}  // namespace tolmerand
