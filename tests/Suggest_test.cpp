// The names near a mistyped one: the distance of optimal string alignment
// (the Damerau-Levenshtein distance without edits of an edited part), checked
// on the textbook pairs, and the names it proposes.
#include "Tolmerand/cli/Suggest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using tolmerand::DidYouMean;
using tolmerand::TypingDistance;

TEST(TypingDistance, CountsInsertionsDeletionsReplacementsAndSwaps) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t d;
  } cases[] = {
      {"", "", 0},
      {"", "gps", 3},
      {"gps", "gps", 0},
      {"kitten", "sitting", 3},  // Levenshtein's example: 2 replacements, 1 insertion
      {"gsp", "gps", 1},         // two neighbours swapped
      {"fileds", "fields", 1},
      {"ca", "abc", 3},          // 2 with full Damerau-Levenshtein; an aligned part is edited once
      {"jsno", "json", 1},
      {"GPS", "gps", 0},  // case ignored
      {"utx", "utc", 1},
      {"doy", "jd", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypingDistance(c.a, c.b), c.d) << c.a << " " << c.b;
    EXPECT_EQ(TypingDistance(c.b, c.a), c.d) << c.b << " " << c.a;
  }
}

TEST(DidYouMean, NamesTheNearestWhenCloseEnough) {
  const std::string_view options[] = {"fields", "format", "gps", "gal", "bds", "json", "jd",
                                      "gps-seconds", "utc", "until", "unix"};
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"fileds", "did you mean '--fields'?"},
      {"gsp", "did you mean '--gps'?"},
      {"FIELDS", "did you mean '--fields'?"},
      {"jsn", "did you mean '--json'?"},
      {"gps-second", "did you mean '--gps-seconds'?"},
      {"gpsseconds", "did you mean '--gps-seconds'?"},
      {"untl", "did you mean '--until'?"},
      {"unx", "did you mean '--unix'?"},
      {"gp", "did you mean '--gps'?"},  // gps at 1; gal, jd at 2
      {"xyzzy", ""},
      {"f", ""},         // fields and format begin so; nothing is near
      {"fi", "did you mean '--fields'?"},  // the one name it begins
      {"gps-sec", "did you mean '--gps-seconds'?"},  // the one name it begins
      {"x", ""},         // a short text is near nothing 2 edits away
      {"", ""},
      {"gds", "did you mean '--gps' or '--bds'?"},  // as near: both, in their order
      {"ut", "did you mean '--utc'?"},
  };
  for (const Case& c : cases) EXPECT_EQ(DidYouMean(c.typed, options, "--"), c.want) << c.typed;
}

}  // namespace
