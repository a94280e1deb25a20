#include "Tolmerand/EpochInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tolmerand;

constexpr InputForm kWeekForms[] = {InputForm::kGps, InputForm::kGal, InputForm::kBds};

// The general reading of a "WEEK SOW" line with one blank.
bool General(InputForm form, std::string_view line, GpsTime& epoch, std::string& error) {
  const std::size_t blank = line.find(' ');
  const std::string_view values[] = {line.substr(0, blank), line.substr(blank + 1)};
  return ParseEpoch(form, values, false, LeapSecondList::BuiltIn(), epoch, error);
}

// Whenever the plain reading takes a line, the general reading takes it too
// and gives the same epoch.
void ExpectSameAsGeneral(InputForm form, const std::string& line) {
  GpsTime plain{-1};
  if (!ParsePlainWeekLine(form, line, plain)) return;
  GpsTime general{-2};
  std::string error;
  ASSERT_TRUE(General(form, line, general, error)) << line << ": " << error;
  ASSERT_EQ(plain.nanos, general.nanos) << InputFormName(form) << " " << line;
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
    GpsTime t{};
    EXPECT_TRUE(ParsePlainWeekLine(InputForm::kGps, line, t));
    for (InputForm form : kWeekForms) ExpectSameAsGeneral(form, line);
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
    GpsTime t{};
    EXPECT_FALSE(ParsePlainWeekLine(InputForm::kGps, line, t));
  }
  GpsTime t{};
  EXPECT_FALSE(ParsePlainWeekLine(InputForm::kDate, "2005 481530.5", t));
  EXPECT_FALSE(ParsePlainWeekLine(InputForm::kClassicGpsDay, "2005 5", t));
  EXPECT_FALSE(ParsePlainWeekLine(InputForm::kGal, "10454 259200", t));  // 2200-01-01
}

// Weeks over the whole range and seconds of week with 0 to 12 decimals, and
// random strings of digits, points, signs and blanks: the plain reading
// never differs from the general one, and it takes most well-formed lines.
TEST(PlainWeekLine, AgreesWithTheGeneralReadingOverManyLines) {
  std::mt19937_64 random(20181661345);
  int taken = 0;
  constexpr int kLines = 300000;
  for (int i = 0; i < kLines; ++i) {
    std::string line = std::to_string(random() % 12000) + " " + std::to_string(random() % 605000);
    const int decimals = static_cast<int>(random() % 13);
    if (decimals > 0) line += '.';
    for (int k = 0; k < decimals; ++k) line += static_cast<char>('0' + random() % 10);
    const InputForm form = kWeekForms[random() % 3];
    GpsTime t{};
    if (ParsePlainWeekLine(form, line, t)) ++taken;
    ExpectSameAsGeneral(form, line);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(taken, kLines / 2);
  constexpr std::string_view kAlphabet = "0123456789 .-+\t";
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    for (std::uint64_t n = random() % 16; n > 0; --n)
      line += kAlphabet[random() % kAlphabet.size()];
    ExpectSameAsGeneral(kWeekForms[random() % 3], line);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
