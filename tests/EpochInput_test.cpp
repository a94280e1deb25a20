/*
 * Checks that the quick reading of a "WEEK SECONDS" line, ParsePlainWeekLine, takes the listed
 * plain spellings and refuses the rest. Whenever it takes a line, ParseEpoch must give the same
 * nanoseconds and decimal count for the same form. Fixed cases come first, then random lines, some
 * well-formed and some arbitrary.
 */
#include "Tolmerand/input/EpochInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tolmerand;

// The result is dereferenced unchecked, so every name passed must be one FindInputForm knows.
const InputForm& Form(std::string_view name) { return *FindInputForm(name); }
// The three week-numbered forms each line is tried against.
const InputForm* const kWeekForms[] = {&Form("--gps"), &Form("--gal"), &Form("--bds")};

// The general reading of a "WEEK SOW" line with one blank.
std::optional<ParsedEpoch> General(const InputForm& form, std::string_view line,
                                   std::string& error) {
  const std::size_t blank = line.find(' ');
  // With no blank, find gives npos, so both values become the whole line; the plain reading never
  // takes such lines, so this case is not compared.
  const std::string_view values[] = {line.substr(0, blank), line.substr(blank + 1)};
  return ParseEpoch(form, values, false, LeapSecondList::BuiltIn(), error);
}

// Whenever the plain reading takes a line, the general reading takes it too
// and gives the same epoch and decimals.
void ExpectSameAsGeneral(const InputForm& form, const std::string& line) {
  const std::optional<ParsedEpoch> plain = ParsePlainWeekLine(form, line);
  // A refusal always passes: only lines the plain reading takes must match the general reading.
  if (!plain) return;
  std::string error;
  const std::optional<ParsedEpoch> general = General(form, line, error);
  ASSERT_TRUE(general) << line << ": " << error;
  ASSERT_EQ(plain->time.nanos, general->time.nanos) << form.name << " " << line;
  ASSERT_EQ(plain->decimals, general->decimals) << form.name << " " << line;
}

TEST(PlainWeekLine, ReadsThePlainSpellingsAsTheGeneralReading) {
  const char* lines[] = {"2005 481530.5",         "0 0",
                         "0 0.0004999",           "0 0.0005",
                         "1023 604799.999",       "1023 604799.9995",
                         "2005 481530.123456789", "2005 481530.",
                         "02005 000001.25",       "11478 172799.999",
                         "649 481516.5",          "981 0.000000001"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    // Only --gps must take every line; under the other forms a refusal still passes the agreement
    // check.
    EXPECT_TRUE(ParsePlainWeekLine(Form("--gps"), line));
    for (const InputForm* form : kWeekForms) ExpectSameAsGeneral(*form, line);
  }
}

TEST(PlainWeekLine, LeavesEveryOtherSpellingToTheGeneralReading) {
  const char* lines[] = {"",
                         "2005",
                         "2005 ",
                         " 2005 481530.5",
                         "2005 481530.5 ",
                         "2005  481530.5",
                         "2005\t481530.5",
                         "+2005 481530.5",
                         "2005 -481530.5",
                         "2005 .5",
                         "100000 0",
                         "2005 1000000",
                         "2005 604800",
                         "2005 481530.1234567891",
                         "11479 0",
                         "11478 259200",
                         "2005 48x530",
                         "2005 481530.5 1"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParsePlainWeekLine(Form("--gps"), line));
  }
  EXPECT_FALSE(ParsePlainWeekLine(Form("--date"), "2005 481530.5"));
  EXPECT_FALSE(ParsePlainWeekLine(Form("5"), "2005 5"));
  // A week inside the digit limits can still be refused when its epoch lies past the range of
  // times.
  EXPECT_FALSE(ParsePlainWeekLine(Form("--gal"), "10454 259200"));  // 2200-01-01
}

// Weeks over the whole range and seconds of week with 0 to 12 decimals, and
// random strings of digits, points, signs and blanks: the plain reading
// never differs from the general one, and it takes most well-formed lines.
TEST(PlainWeekLine, AgreesWithTheGeneralReadingOverManyLines) {
  // A fixed seed makes a failing line come back on every run.
  std::mt19937_64 random(20181661345);
  int taken = 0;
  constexpr int kLines = 300000;
  for (int i = 0; i < kLines; ++i) {
    // Seconds reach 604999, past the week's last second 604799, so the refusal path is exercised
    // too.
    std::string line = std::to_string(random() % 12000) + " " + std::to_string(random() % 605000);
    const int decimals = static_cast<int>(random() % 13);
    if (decimals > 0) line += '.';
    for (int k = 0; k < decimals; ++k) line += static_cast<char>('0' + random() % 10);
    const InputForm& form = *kWeekForms[random() % 3];
    if (ParsePlainWeekLine(form, line)) ++taken;
    ExpectSameAsGeneral(form, line);
    // Stops at the first fatal failure rather than reporting thousands of lines.
    if (HasFatalFailure()) return;
  }
  // The plain reading must take more than half the generated lines, or it would rarely be used.
  EXPECT_GT(taken, kLines / 2);
  constexpr std::string_view kAlphabet = "0123456789 .-+\t";
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    // Up to 15 characters, including tabs and signs, so most lines are malformed.
    for (std::uint64_t n = random() % 16; n > 0; --n)
      line += kAlphabet[random() % kAlphabet.size()];
    ExpectSameAsGeneral(*kWeekForms[random() % 3], line);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
