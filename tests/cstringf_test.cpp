/*
 * Checks the C-string helpers from functions/cstringf.h with table-driven GoogleTest cases. Each
 * case copies its input into a Buf, a 64-byte array pre-filled with guard bytes, and calls the
 * helper either in place or into a second Buf that holds stale text. The text up to the first NUL
 * is then compared with the expected result. Where a helper may write a NUL inside the text, or
 * might run past it, the tests also compare raw bytes or check the guard bytes after the original
 * terminator. The sciNotation tests share one table between the double and long double overloads,
 * so both must give the same fixed-width text.
 */
#include "functions/cstringf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A caller's buffer: the input text, then a terminator, then guard bytes 'Q'
// that show whether anything was written past the end of the input.
struct Buf {
  // Every byte is set to 'Q' before the copy, so GuardIntact can see stray writes. strcpy does not
  // check the size, so each input must stay within 63 characters.
  explicit Buf(const char* text) {
    std::memset(data, 'Q', sizeof data);
    std::strcpy(data, text);
  }
  // Reads only up to the first NUL, so bytes after an embedded NUL are invisible here; the
  // creplace tests with a NUL replacement use memcmp for that reason.
  std::string str() const { return data; }
  // True when nothing after the input's own terminator was touched.
  bool GuardIntact(std::size_t len) const {
    // Starts at len + 1 to skip the input's own terminator. For "a.b.c" the caller passes 5, so
    // bytes 6 to 63 must all still be 'Q'.
    for (std::size_t i = len + 1; i < sizeof data; ++i)
      if (data[i] != 'Q') return false;
    return true;
  }
  char data[64];
};

// ---------------------------------------------------------------- substr

TEST(Substr, CopiesAtMostDolCharactersFromPos) {
  struct Case {
    const char* src;
    std::int32_t pos, dol;
    const char* want;
  };
  // The count is clipped at the end of the string: from position 4 of "abcdef", a count of 10
  // gives "ef". A zero or negative count gives the empty string.
  const Case cases[] = {
      {"abcdef", 2, 3, "cde"},
      {"abcdef", 4, 10, "ef"},
      {"abcdef", 6, 3, ""},
      {"abcdef", 2, 0, ""},
      {"abcdef", 2, -1, ""},
      {"abcdef", 0, 6, "abcdef"},
      {"", 0, 5, ""},
      // Positions outside the string give the empty string.
      {"abcdef", 7, 2, ""},
      {"abcdef", -1, 2, ""},
      {"abcdef", 1000, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " pos " + std::to_string(c.pos) + " dol " +
                 std::to_string(c.dol));
    // Ten 'Z's sit where the result goes, so an empty result passes only if the helper writes a
    // terminator at position 0 rather than writing nothing.
    Buf out("ZZZZZZZZZZ");  // a stale text that must not show through
    substr(c.src, c.pos, c.dol, out.data);
    EXPECT_EQ(out.str(), c.want);
  }
}

// The overload without a count copies from pos through the terminator. It applies the same
// position rule as the counted form, where pos equal to the length gives "".
TEST(Substr, CopiesFromPosToTheEnd) {
  struct Case {
    const char* src;
    std::int32_t pos;
    const char* want;
  };
  const Case cases[] = {
      {"abcdef", 2, "cdef"}, {"abcdef", 0, "abcdef"}, {"abcdef", 6, ""},
      {"", 0, ""},           {"abcdef", 7, ""},       {"abcdef", -3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.src) + " pos " + std::to_string(c.pos));
    Buf out("ZZZZZZZZZZ");
    substr(c.src, c.pos, out.data);
    EXPECT_EQ(out.str(), c.want);
  }
}

// ------------------------------------------------------------- indexLast

TEST(IndexLast, FindsLastOccurrenceOrMinusOne) {
  struct Case {
    const char* str;
    char c;
    std::int32_t want;
  };
  // Searching for '\0' finds the terminator, so the result equals the length: 3 for "abc", 0 for
  // "". In "abca" the answer is 3, the last 'a', not the first.
  const Case cases[] = {
      {"a.b.c", '.', 3}, {"abc", 'x', -1}, {"abc", '\0', 3}, {"", 'x', -1},
      {"", '\0', 0},     {"abca", 'a', 3}, {"abc", 'a', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.str) + " char " + std::to_string(c.c));
    Buf b(c.str);
    EXPECT_EQ(indexLast(b.data, c.c), c.want);
  }
}

// -------------------------------------------------------- strcopy, strng

TEST(StrcopyAndStrng, WriteCountCopiesAndTerminate) {
  struct Case {
    char c;
    std::int32_t n;
    const char* want;
  };
  // A negative count acts as 0.
  const Case cases[] = {{'-', 5, "-----"}, {'-', 0, ""}, {'x', 1, "x"}, {'-', -3, ""}};
  // Both helpers get the same count and character and must give byte-for-byte the same text,
  // including the empty result for 0 and for a negative count.
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.n));
    Buf a("ZZZZZZZZZZ");
    strcopy(a.data, c.c, c.n);
    EXPECT_EQ(a.str(), c.want);
    Buf b("ZZZZZZZZZZ");
    strng(b.data, c.c, c.n);
    EXPECT_EQ(b.str(), c.want);
  }
}

// ------------------------------------------------------------------ trim

TEST(Trim, RemovesBlanksOnlyFromTheRequestedSide) {
  struct Case {
    const char* in;
    const char* right;  // trimr
    const char* left;   // triml
    const char* both;   // trim
  };
  // Only the space character is a blank. In " \tab\t " trimr drops just the final space and stops
  // at the tab, and triml drops just the leading space.
  const Case cases[] = {
      {"  ab  ", "  ab", "ab  ", "ab"},
      {"ab", "ab", "ab", "ab"},
      {" a b ", " a b", "a b ", "a b"},
      // A tab is not a blank.
      {"\tab\t", "\tab\t", "\tab\t", "\tab\t"},
      {" \tab\t ", " \tab\t", "\tab\t ", "\tab\t"},
      {"   ", "", "", ""},
      {" ", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[").append(c.in).append("]"));
    Buf r(c.in), l(c.in), b(c.in);
    trimr(r.data);
    triml(l.data);
    trim(b.data);
    EXPECT_EQ(r.str(), c.right);
    EXPECT_EQ(l.str(), c.left);
    EXPECT_EQ(b.str(), c.both);
  }
}

// --------------------------------------------------------------- fillstr

TEST(Fillstr, PadsOrCutsToExactLength) {
  struct Case {
    const char* in;
    std::int32_t finlen;
    char c;
    const char* want;
  };
  // The result is always exactly finlen characters long: a longer input is cut ("abcdef" to 3
  // gives "abc") and a shorter one is padded with c ("ab" to 5 gives "ab***").
  const Case cases[] = {
      {"ab", 5, '*', "ab***"},
      {"abcdef", 3, '*', "abc"},
      {"", 0, '*', ""},
      {"abc", 3, '*', "abc"},
      {"", 3, ' ', "   "},
      {"abc", 0, '*', ""},
      // A negative length acts as 0.
      {"abc", -2, '*', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " to " + std::to_string(c.finlen));
    Buf b(c.in);
    fillstr(b.data, c.finlen, c.c);
    EXPECT_EQ(b.str(), c.want);
  }
}

// ---------------------------------------------------------- cwords, gword

TEST(Cwords, CountsRunsOfNonWhiteSpace) {
  struct Case {
    const char* in;
    std::int32_t want;
  };
  // The white-space set is the six C characters space, \t, \n, \v, \f and \r; any run of them
  // separates words. Leading and trailing runs add no word.
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"  ab  c d ", 3},
      {"ab", 1},
      {"ab\tc", 2},
      {"a\nb\vc\fd\re", 5},
      {" \t\n\v\f\r", 0},
      // Codes above 127 (here Latin-1 NBSP and e-acute) are not white space.
      {"a\xA0"
       "b",
       1},
      {"\xE9 \xE9", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[").append(c.in).append("]"));
    Buf b(c.in);
    EXPECT_EQ(cwords(b.data), c.want);
  }
}

TEST(Gword, PicksWordByNumberFromOne) {
  struct Case {
    const char* in;
    std::int32_t iw;
    const char* want;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // Words are numbered from 1. Word 0, negative numbers, a number past the last word and both
  // int32 extremes must all give "", not a word found by a wrapped count.
  const Case cases[] = {
      {"  ab  c d ", 1, "ab"},
      {"  ab  c d ", 2, "c"},
      {"  ab  c d ", 3, "d"},
      {"  ab  c d ", 4, ""},
      {"  ab  c d ", 0, ""},
      {"  ab  c d ", -1, ""},
      {"  ab  c d ", kMax, ""},
      {"  ab  c d ", kMin, ""},
      {"ab cd", 1, "ab"},
      {"ab cd", 2, "cd"},
      {"ab\tcd\n", 2, "cd"},
      {"   ", 1, ""},
      {"", 1, ""},
      {"a\xA0"
       "b c",
       1,
       "a\xA0"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[").append(c.in).append("] word ").append(std::to_string(c.iw)));
    Buf in(c.in);
    Buf out("ZZZZZZZZZZ");
    gword(in.data, c.iw, out.data);
    EXPECT_EQ(out.str(), c.want);
    // gword must leave its input unchanged; it only writes into out.
    EXPECT_EQ(in.str(), c.in);
  }
}

// -------------------------------------------------------------- creplace

TEST(Creplace, ReplacesEveryOccurrence) {
  Buf b("a.b.c");
  creplace(b.data, '.', ',');
  EXPECT_EQ(b.str(), "a,b,c");
}

TEST(Creplace, NulReplacementStillReachesEveryOccurrence) {
  Buf b("a.b.c");
  // The first replacement puts a NUL at position 1, so the second '.' at position 3 is reached
  // only if the scan does not stop at a NUL it has written itself.
  creplace(b.data, '.', '\0');
  EXPECT_EQ(std::memcmp(b.data, "a\0b\0c\0", 6), 0);
  EXPECT_TRUE(b.GuardIntact(5));
}

TEST(Creplace, NulOriginalChangesNothing) {
  for (const char* in : {"abc", ""}) {
    SCOPED_TRACE(in);
    Buf b(in);
    // A '\0' original would match the terminator. The guard check shows the terminator is left in
    // place, so the string does not run on into the 'Q' bytes.
    creplace(b.data, '\0', 'x');
    EXPECT_EQ(b.str(), in);
    EXPECT_TRUE(b.GuardIntact(std::strlen(in)));
    creplace(b.data, '\0', 'x', 10);
    EXPECT_EQ(b.str(), in);
    EXPECT_TRUE(b.GuardIntact(std::strlen(in)));
  }
}

TEST(Creplace, WithCountExaminesFirstNPositionsAndAlwaysPosition0) {
  struct Case {
    const char* in;
    char orig, rep;
    std::int32_t n;
    const char* want;
  };
  // With a count n, positions 0 to n-1 are examined. For "a.b.c" and n = 3, positions 0 to 2 are
  // checked, so only the '.' at 1 changes and the one at 3 stays. Counts of 0 or below still
  // examine position 0, so "abc" becomes "xbc", and a count past the length stops at the
  // terminator.
  const Case cases[] = {
      {"a.b.c", '.', ',', 2, "a,b.c"}, {"a.b.c", '.', ',', 4, "a,b,c"},
      {"a.b.c", '.', ',', 3, "a,b.c"}, {"a.b.c", '.', ',', 100, "a,b,c"},
      {"abc", 'a', 'x', 0, "xbc"},     {"abc", 'a', 'x', -5, "xbc"},
      {"aaa", 'a', 'x', 2, "xxa"},     {"aaa", 'a', 'x', 1, "xaa"},
      {"", 'a', 'x', 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " n " + std::to_string(c.n));
    Buf b(c.in);
    creplace(b.data, c.orig, c.rep, c.n);
    EXPECT_EQ(b.str(), c.want);
    EXPECT_TRUE(b.GuardIntact(std::strlen(c.in)));
  }
}

TEST(Creplace, WithCountAndNulReplacementKeepsGoingToOriginalEnd) {
  Buf b("a.b.c");
  // With count 10 and NUL replacements the scan still reaches the '.' at position 3, past the NUL
  // just written at 1.
  creplace(b.data, '.', '\0', 10);
  EXPECT_EQ(std::memcmp(b.data, "a\0b\0c\0", 6), 0);
}

// -------------------------------------------------------------- sreplace

TEST(Sreplace, ReplacesUntilNoOccurrenceIsLeft) {
  struct Case {
    const char* in;
    const char* orig;
    const char* rep;
    const char* want;
  };
  // The search restarts after each replacement. "aab" with ab to ba becomes "aba" and then "baa".
  // "abab" becomes "baab", then "bbaa". A replacement of a different length leaves the text
  // unchanged.
  const Case cases[] = {
      {"abcabc", "bc", "XY", "aXYaXY"},
      // Occurrences formed by a replacement, also ones starting before it.
      {"aab", "ab", "ba", "baa"},
      {"aaab", "ab", "ba", "baaa"},
      {"abab", "ab", "ba", "bbaa"},
      {"aaaa", "aa", "ab", "abab"},
      {"xyz", "z", "Z", "xyZ"},
      {"abc", "abc", "xyz", "xyz"},
      {"abc", "q", "r", "abc"},
      {"", "a", "b", ""},
      // Lengths differ: nothing changes.
      {"abc", "bc", "X", "abc"},
      {"abc", "", "X", "abc"},
      // Equal texts (also both empty): nothing changes, and the call ends.
      {"abc", "bc", "bc", "abc"},
      {"abc", "", "", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + ": " + c.orig + " -> " + c.rep);
    Buf b(c.in);
    sreplace(b.data, c.orig, c.rep);
    EXPECT_EQ(b.str(), c.want);
    EXPECT_TRUE(b.GuardIntact(std::strlen(c.in)));
  }
}

// ----------------------------------------------------------- sciNotation

struct SciCase {
  // Traced from the table: nn is the total width and ne counts the exponent's sign and digits.
  // That leaves the mantissa a width of nn - ne - 1, with nd decimals. For 1234.5678 with 12, 5, 3
  // that gives " 1.23457" in 8 characters plus "e+03". A negative mantissa width left-aligns: nn =
  // 0, ne = 3 gives width -4, so "5   ".
  long double x;
  std::int32_t nn, nd, ne;
  const char* want;
};

// Values that double precision holds as well as extended: both overloads.
const SciCase kSciBoth[] = {
    {1234.5678L, 12, 5, 3, " 1.23457e+03"},
    {-0.000123L, 12, 4, 4, "-1.2300e-004"},
    {0.0L, 12, 5, 3, " 0.00000e+00"},
    {5e-16L, 12, 5, 3, " 0.00000e+00"},
    {9.9999999L, 12, 5, 3, "10.00000e+00"},
    // Below 1e-15 in magnitude: positive zero, exponent padded to ne.
    {-5e-16L, 12, 5, 3, " 0.00000e+00"},
    {-0.0L, 12, 5, 3, " 0.00000e+00"},
    {1e-20L, 12, 2, 5, "  0.00e+0000"},
    {std::numeric_limits<double>::denorm_min(), 12, 5, 3, " 0.00000e+00"},
    {2e-14L, 12, 5, 3, " 2.00000e-14"},
    {-7.5e10L, 12, 3, 3, "  -7.500e+10"},
    {3.25L, 10, 2, 2, "   3.25e+0"},
    {1.0L, 12, 5, 3, " 1.00000e+00"},
    // Fields too narrow grow; nothing is cut.
    {1e300L, 12, 5, 3, " 1.00000e+300"},
    {-123456.0L, 6, 3, 3, "-1.235e+05"},
    // A negative mantissa width left-aligns.
    {5.0L, 0, 0, 3, "5   e+00"},
    {-5.0L, 1, 0, 3, "-5 e+00"},
    // A negative nd counts as 0.
    {1234.5678L, 12, -2, 3, "       1e+03"},
    // An exponent width of 0 still shows sign and digits.
    {1234.5678L, 12, 5, 0, "    1.23457e+3"},
};

TEST(SciNotation, DoubleWritesFixedFields) {
  for (const SciCase& c : kSciBoth) {
    SCOPED_TRACE(c.want);
    // The buffer is filled with 'Z' so the comparison fails unless the function writes its own
    // terminator. The return value must be the buffer it was given.
    char out[128];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(sciNotation(static_cast<double>(c.x), c.nn, c.nd, c.ne, out), out);
    EXPECT_STREQ(out, c.want);
  }
}

TEST(SciNotation, ExtendedWritesFixedFields) {
  for (const SciCase& c : kSciBoth) {
    SCOPED_TRACE(c.want);
    char out[128];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(sciNotation(c.x, c.nn, c.nd, c.ne, out), out);
    EXPECT_STREQ(out, c.want);
  }
}

TEST(SciNotation, ZeroLimitIsTheConstantOfEachOverload) {
  char out[64];
  // Exactly the constant is not tiny, in double and in extended precision.
  EXPECT_STREQ(sciNotation(1e-15, 12, 5, 3, out), " 1.00000e-15");
  // 1e-15L lies below 10^-15, so its exponent is -16 and the mantissa, not
  // normalised again, rounds to 10.
  EXPECT_STREQ(sciNotation(1e-15L, 12, 5, 3, out), "10.00000e-16");
  // std::nextafter toward zero gives the largest value just under the limit in each precision, and
  // each of them must print as zero.
  EXPECT_STREQ(sciNotation(std::nextafter(1e-15, 0.0), 12, 5, 3, out), " 0.00000e+00");
  EXPECT_STREQ(sciNotation(std::nextafter(1e-15L, 0.0L), 12, 5, 3, out), " 0.00000e+00");
}

TEST(SciNotation, ExtendedBeyondDoubleRangeKeepsTheMantissa) {
  // These expectations assume a long double with the 15-bit exponent of the x87 extended or
  // binary128 formats, whose maximum is about 1.18973e+4932. Where long double equals double,
  // 5e308L would already be infinite.
  const SciCase cases[] = {
      {5e308L, 12, 5, 3, " 5.00000e+308"},
      {-2.5e400L, 12, 5, 3, "-2.50000e+400"},
      {1.5e4000L, 14, 3, 5, "   1.500e+4000"},
      {std::numeric_limits<long double>::max(), 12, 5, 3, " 1.18973e+4932"},
      {-std::numeric_limits<long double>::max(), 12, 5, 3, "-1.18973e+4932"},
      // Tiny beyond double range: zero like every |x| < 1e-15.
      {-3e-400L, 12, 5, 3, " 0.00000e+00"},
      {std::numeric_limits<long double>::denorm_min(), 12, 5, 3, " 0.00000e+00"},
  };
  for (const SciCase& c : cases) {
    SCOPED_TRACE(c.want);
    char out[64];
    EXPECT_STREQ(sciNotation(c.x, c.nn, c.nd, c.ne, out), c.want);
  }
}

TEST(SciNotation, NonFiniteWritesNanOrInfWithExponentZero) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // The non-finite text takes the whole mantissa field: "inf" right-aligned in width 8, then the
  // exponent 0 formatted at width ne. The double overload must write the same text.
  const SciCase cases[] = {
      {inf, 12, 5, 3, "     infe+00"},
      {-inf, 12, 5, 3, "    -infe+00"},
      {nan, 12, 5, 3, "     nane+00"},
  };
  for (const SciCase& c : cases) {
    SCOPED_TRACE(c.want);
    char out[64];
    EXPECT_STREQ(sciNotation(c.x, c.nn, c.nd, c.ne, out), c.want);
    EXPECT_STREQ(sciNotation(static_cast<double>(c.x), c.nn, c.nd, c.ne, out), c.want);
  }
}

TEST(SciNotation, OverloadsAgreeAwayFromPowersOfTen) {
  // Exact powers of ten are left out because the two overloads use their own zero limit and round
  // differently there. These values must give identical text at 8 decimals.
  const double xs[] = {1234.5678,     -0.000123,       3.141592653589793, 2.5e-12, -7.77e150,
                       6.02214076e23, 1.602176634e-15, 299792458.0,       0.5,     4.0e307};
  for (const double x : xs) {
    SCOPED_TRACE(x);
    char d[64], e[64];
    sciNotation(x, 16, 8, 4, d);
    sciNotation(static_cast<long double>(x), 16, 8, 4, e);
    EXPECT_STREQ(d, e);
  }
}

// ----------------------------------------------------------------- instr

TEST(Instr, OverwritesWithinTheStringOnly) {
  struct Case {
    const char* in;
    std::int32_t ix;
    const char* ins;
    const char* want;
  };
  // instr overwrites and never inserts, and it never changes the string's length. At position 4 of
  // "abcdef", "XYZ" loses its 'Z'. Position 6, the terminator, is accepted but nothing is written
  // there.
  const Case cases[] = {
      {"abcdef", 2, "XY", "abXYef"},
      {"abcdef", 4, "XYZ", "abcdXY"},
      {"abcdef", 6, "XY", "abcdef"},
      {"abcdef", 0, "", "abcdef"},
      {"abcdef", 0, "XYZ", "XYZdef"},
      {"", 0, "XY", ""},
      // Positions outside the string change nothing.
      {"abcdef", 7, "XY", "abcdef"},
      {"abcdef", -1, "XY", "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " ix " + std::to_string(c.ix) + " " + c.ins);
    Buf b(c.in);
    instr(b.data, c.ix, c.ins);
    EXPECT_EQ(b.str(), c.want);
    EXPECT_TRUE(b.GuardIntact(std::strlen(c.in)));
  }
}

// -------------------------------------------------------- slower, supper

TEST(CaseMapping, ChangesAsciiLettersOnly) {
  struct Case {
    const char* in;
    const char* lower;
    const char* upper;
  };
  // The third case uses the characters next to the letter ranges ('@', '[', '`' and '{'), and the
  // fourth uses bytes above 127. Neither set may change, which limits the mapping to the 26 ASCII
  // letters.
  const Case cases[] = {
      {"AbC1", "abc1", "ABC1"},
      {"aBc1", "abc1", "ABC1"},
      {"@[`{ -Zz", "@[`{ -zz", "@[`{ -ZZ"},
      {"\xC4\xE4Zz\xFF", "\xC4\xE4zz\xFF", "\xC4\xE4ZZ\xFF"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Buf lo(c.in), up(c.in);
    slower(lo.data);
    supper(up.data);
    EXPECT_EQ(lo.str(), c.lower);
    EXPECT_EQ(up.str(), c.upper);
  }
}

}  // namespace
