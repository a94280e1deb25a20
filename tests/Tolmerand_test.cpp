// The converter end to end: the built tolmerand run with arguments and with
// piped console input; exact standard output, standard error and status.
#include "Tolmerand/classic/Tolmerand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter_texts.h"
#include "gdata/TimeConverse.h"
#include "run_program.h"

namespace {

using namespace converter_texts;

const std::string kReport20180615 =
    "1  2018-06-15\n"
    "2  2018-166\n"
    "3  2018.4534247\n"
    "4  58284\n"
    "5  2005 5\n";

// The warning as the program frames it on standard error, under the name Tolmerand.
std::string Warn(const std::string& w) { return WarningFrame("Tolmerand", w); }

std::string Report(const std::string& ymd, const std::string& yd, const std::string& ydec,
                   const std::string& mjd, const std::string& gps) {
  // Each value keeps its own leading blank: a five-digit MJD such as " 58284" has one, and the
  // six-digit "124592" has none.
  return "1 " + ymd + "\n2 " + yd + "\n3 " + ydec + "\n4 " + mjd + "\n5 " + gps + "\n";
}

// Brackets each argument so that empty arguments and arguments with blanks stay visible in the
// trace.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& a : v) s.append("[").append(a).append("]");
  return s;
}

// ---- One-shot mode -----------------------------------------------------------

TEST(OneShot, SameInstantInEveryFormGivesSameReport) {
  // Extra arguments are ignored, numbers are read from their leading digits (" +2018", "6abc" and
  // "15.9" give 2018, 6 and 15), and week 67541, which is 65536 + 2005, gives week 2005's report.
  const std::vector<std::vector<std::string>> inputs = {{"1", "2018", "6", "15"},
                                                        {"2", "2018", "166"},
                                                        {"3", "2018.4534247"},
                                                        {"4", "58284"},
                                                        {"5", "2005", "5"},
                                                        {"1", "2018", "6", "15", "ignored"},
                                                        {"12", "2018", "6", "15"},
                                                        {"5", "67541", "5"},
                                                        {"1", " +2018", "6abc", "15.9"}};
  for (const auto& args : inputs) {
    SCOPED_TRACE(Join(args));
    const RunResult r = RunTolmerand(args);
    EXPECT_EQ(r.out, kReport20180615);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(OneShot, ReportsOfOtherEpochs) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // MJD 88433 and 88434 are the two sides of the 2100 year end, matching GPS week 6312 day 6; the
  // last cases reach the range's last day, 2199-12-31.
  const Case cases[] = {
      {{"1", "2016", "2", "29"},
       Report(" 2016-02-29", " 2016-060", " 2016.1625683", " 57447", " 1886 1")},
      {{"2", "2016", "366"},
       Report(" 2016-12-31", " 2016-366", " 2016.9986339", " 57753", " 1929 6")},
      {{"1", "1980", "1", "6"},
       Report(" 1980-01-06", " 1980-006", " 1980.0150273", " 44244", " 0000 0")},
      {{"3", "2018.5"}, Report(" 2018-07-02", " 2018-183", " 2018.5000000", " 58301", " 2008 1")},
      {{"4", "88433"}, Report(" 2100-12-31", " 2100-365", " 2100.9986301", " 88433", " 6312 5")},
      {{"4", "88434"}, Report(" 2101-01-01", " 2101-001", " 2101.0013699", " 88434", " 6312 6")},
      {{"5", "6312", "6"},
       Report(" 2101-01-01", " 2101-001", " 2101.0013699", " 88434", " 6312 6")},
      {{"5", "11478", "2"},
       Report(" 2199-12-31", " 2199-365", " 2199.9986301", "124592", " 11478 2")},
      {{"1", "2199", "12", "31"},
       Report(" 2199-12-31", " 2199-365", " 2199.9986301", "124592", " 11478 2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Join(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(OneShot, RejectedInputPrintsOnlyItsWarningAndExitsZero) {
  struct Case {
    std::vector<std::string> args;
    std::string warning;
  };
  // kTypeWarning covers unknown, empty or negative types; kW1 to kW8 belong to year, month, day,
  // day of year, decimal year, MJD, GPS week and day of week, in that order.
  const Case cases[] = {
      {{"7", "2018"}, kTypeWarning},
      {{"x"}, kTypeWarning},
      {{""}, kTypeWarning},
      {{"-1", "2018"}, kTypeWarning},
      {{"1", "1900", "1", "1"}, kW1},
      {{"1", "2200", "1", "1"}, kW1},
      {{"1", "2018", "13", "1"}, kW2},
      {{"1", "2018", "0", "40"}, kW2},
      {{"1", "2018", "2", "29"}, kW3},
      {{"1", "2018", "4", "31"}, kW3},
      {{"1", "2018", "6", "0"}, kW3},
      {{"2", "2017", "366"}, kW4},
      {{"2", "2016", "0"}, kW4},
      {{"2", "1900", "1"}, kW1},
      {{"3", "1900.5"}, kW5},
      {{"3", "2200"}, kW5},
      {{"3", "abc"}, kW5},
      {{"3", "nan"}, kW5},
      {{"3", "inf"}, kW5},
      {{"3", "-inf"}, kW5},
      {{"3", "1e300"}, kW5},
      {{"3", "-63635.5"}, kW5},
      {{"3", "0x7e2"}, kW5},
      {{"4", "200000"}, kW6},
      {{"4", "-1"}, kW6},
      {{"5", "12000", "0"}, kW7},
      {{"5", "2005", "7"}, kW8},
      {{"5", "2005", "-1"}, kW8},
      // A value that was not given fails its own check, in the row's order.
      {{"1"}, kW1},
      {{"1", "2018"}, kW2},
      {{"1", "2018", "6"}, kW3},
      {{"2"}, kW1},
      {{"2", "2018"}, kW4},
      {{"3"}, kW5},
      {{"4"}, kW6},
      {{"5"}, kW7},
      {{"5", "2005"}, kW8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Join(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, Warn(c.warning));
    EXPECT_EQ(r.status, 0);
  }
}

TEST(OneShot, TypeZeroEndsSilently) {
  // Only the type's first character counts: "05" ends just as "0" does, the way "12" above
  // converts like 1; the piped input is never read.
  for (const auto& args : std::vector<std::vector<std::string>>{{"0"}, {"0", "2018"}, {"05"}}) {
    SCOPED_TRACE(Join(args));
    const RunResult r = RunTolmerand(args, "1 2018 6 15\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// Values that pass the program's own checks but fail in the classic classes: the six days before
// 1980-01-06 (MJD 44238..44243) fail GPSws on SECOND and earlier days on WEEK, while days after
// 2199-12-31 fail ymdhms on YEAR, with no report and status 1.
TEST(OneShot, ConversionOutsideTheRangesEndsWithClassReportAndNoReportLine) {
  const std::string gps = "Function:   GPSws::TestDatum()";
  const std::string cal = "Function:   ymdhms::TestDatum()";
  struct Case {
    std::vector<std::string> args;
    std::string prog, error;
  };
  const Case cases[] = {
      {{"1", "1980", "1", "5"}, gps, "Input GPS SECOND not valid!"},
      {{"1", "1979", "12", "31"}, gps, "Input GPS SECOND not valid!"},
      {{"1", "1979", "12", "30"}, gps, "Input GPS WEEK not valid!"},
      {{"2", "1901", "1"}, gps, "Input GPS WEEK not valid!"},
      {{"3", "1950.5"}, gps, "Input GPS WEEK not valid!"},
      {{"4", "44243"}, gps, "Input GPS SECOND not valid!"},
      {{"4", "44238"}, gps, "Input GPS SECOND not valid!"},
      {{"4", "44237"}, gps, "Input GPS WEEK not valid!"},
      {{"4", "15385"}, gps, "Input GPS WEEK not valid!"},
      {{"4", "124593"}, cal, "Input YEAR not valid!"},
      {{"4", "199999"}, cal, "Input YEAR not valid!"},
      {{"5", "11478", "3"}, cal, "Input YEAR not valid!"},
      {{"5", "11999", "6"}, cal, "Input YEAR not valid!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Join(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ErrorFrame(c.prog, c.error));
    EXPECT_EQ(r.status, 1);
  }
}

TEST(OneShot, MjdBeforeTheCalendarEndsWithCalendarReport) {
  // MJD 15385 is 1901-01-01, so these days lie before the calendar and fail in ymdhms; the message
  // is checked only by its prefix.
  for (const char* day : {"15384", "15353", "15000", "0"}) {
    SCOPED_TRACE(day);
    const RunResult r = RunTolmerand({"4", day});
    EXPECT_EQ(r.out, "");
    // rfind from position 0 that returns 0 is a starts-with test.
    EXPECT_EQ(r.err.rfind("\n**** Function:   ymdhms::TestDatum(): Error -> Input ", 0), 0u)
        << r.err;
    EXPECT_EQ(r.status, 1);
  }
}

// ---- Interactive mode --------------------------------------------------------

TEST(Interactive, TypeZeroShowsBannerAndPromptThenEnds) {
  // No arguments selects interactive mode, and the answer 0 ends it after the banner and one
  // prompt.
  const RunResult r = RunTolmerand({}, "0\n");
  EXPECT_EQ(r.out, kBanner + kPrompt);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Interactive, BannerLinesAreSixtySixColumns) {
  const RunResult r = RunTolmerand({}, "0\n");
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // The six banner lines after the first must each be 66 characters wide.
  ASSERT_GE(all.size(), 7u);
  for (std::size_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(all[i]);
    EXPECT_EQ(all[i].size(), 66u);
  }
  EXPECT_EQ(all[4].substr(0, 8), "       M");
}

TEST(Interactive, ConvertsTwoEpochsInARowAndEndsOnN) {
  // A blank answer to the continue question goes on to the next prompt, and "n" ends the session.
  const RunResult r = RunTolmerand({}, "1 2000 2 29\n\n4 58284\nn\n");
  EXPECT_EQ(r.out, kBanner + kPrompt +
                       Report(" 2000-02-29", " 2000-060", " 2000.1625683", " 51603", " 1051 2") +
                       kContinue + "\n" + kPrompt + kReport20180615 + kContinue + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Interactive, RejectedValueWarnsAndPromptsAgainWithoutContinueQuestion) {
  // A rejected value warns on standard error and prompts again without the continue question;
  // "stop" then ends the session, as "n" does.
  const RunResult r = RunTolmerand({}, "1 2018 13 1\n7\n2 2018 166\nstop\n");
  EXPECT_EQ(r.out, kBanner + kPrompt + kPrompt + kPrompt + kReport20180615 + kContinue + "\n");
  EXPECT_EQ(r.err, Warn(kW2) + Warn(kTypeWarning));
  EXPECT_EQ(r.status, 0);
}

TEST(Interactive, NonNumberGivesWarningOfTheValueItStoodFor) {
  struct Case {
    std::string line;
    std::string warning;
  };
  const Case cases[] = {
      {"1 x 6 15", kW1},
      {"1 2018 june 15", kW2},
      {"1 2018 6 fifteen", kW3},
      {"2 2018 ?", kW4},
      {"3 nan", kW5},
      {"3 1e400", kW5},
      {"4 abc", kW6},
      {"4 -", kW6},
      {"5 week 1", kW7},
      {"5 2005 d", kW8},
      {"1 70000 6 15", kW1},
      {"4 99999999999", kW6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // After a rejected value the rest of its line is dropped: the trailing words bring no further
    // warning, and the next line converts.
    const RunResult r = RunTolmerand({}, c.line + " trailing words\n4 58284\nn\n");
    EXPECT_EQ(r.out, kBanner + kPrompt + kPrompt + kReport20180615 + kContinue + "\n");
    EXPECT_EQ(r.err, Warn(c.warning));
    EXPECT_EQ(r.status, 0);
  }
}

TEST(Interactive, ValuesMayContinueOnFollowingLines) {
  const RunResult r = RunTolmerand({}, "1\n2018\n6 15\nn\n");
  EXPECT_EQ(r.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Interactive, BlankOrEmptyAnswerContinues) {
  // Empty, short and long blank answers all continue, with nothing on standard error.
  for (const std::string& answer : std::vector<std::string>{"", "   ", std::string(40, ' ')}) {
    SCOPED_TRACE("answer of " + std::to_string(answer.size()) + " blanks");
    const RunResult r = RunTolmerand({}, "5 2005 5\n" + answer + "\n4 58284\nn\n");
    EXPECT_EQ(r.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n" + kPrompt +
                         kReport20180615 + kContinue + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(Interactive, LongAnswerCountsByItsFirstThirtyCharacters) {
  // 30 blanks then a letter: the letter lies beyond the 30 read, so the
  // answer is empty and the program goes on; the rest of the line is dropped.
  const RunResult r = RunTolmerand({}, "4 58284\n" + std::string(30, ' ') + "x\n4 58284\nn\n");
  EXPECT_EQ(r.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n" + kPrompt +
                       kReport20180615 + kContinue + "\n");
  EXPECT_EQ(r.status, 0);
  // The first 30 of the 45 n's read as a stop, so the next line is never converted.
  const RunResult stop = RunTolmerand({}, "4 58284\n" + std::string(45, 'n') + "\n4 58284\n");
  EXPECT_EQ(stop.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n");
  EXPECT_EQ(stop.status, 0);
}

TEST(Interactive, WindowsLineEndsBehaveTheSame) {
  // Each \r\n must act like \n, including the blank answer to the continue question.
  const RunResult r = RunTolmerand({}, "1 2018 6 15\r\n\r\n4 58284\r\nn\r\n");
  EXPECT_EQ(r.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n" + kPrompt +
                       kReport20180615 + kContinue + "\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Interactive, EndOfInputEndsWithLineEndAndStatusZero) {
  struct Case {
    std::string input;
    std::string out;
  };
  // End of input at any point writes one line end and gives status 0; an incomplete set of values
  // converts nothing, while a complete last line without a line end still converts.
  const Case cases[] = {
      {"", kBanner + kPrompt + "\n"},
      {"\n\n  \n", kBanner + kPrompt + "\n"},
      {"1 2018", kBanner + kPrompt + "\n"},
      {"1 2018 6\n", kBanner + kPrompt + "\n"},
      {"1 2018 6 15", kBanner + kPrompt + kReport20180615 + kContinue + "\n"},
      {"1 2018 6 15\n", kBanner + kPrompt + kReport20180615 + kContinue + "\n"},
      {"1 2018 6 15\n\n", kBanner + kPrompt + kReport20180615 + kContinue + "\n" + kPrompt + "\n"},
      {"9\n", kBanner + kPrompt + kPrompt + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const RunResult r = RunTolmerand({}, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(Interactive, FatalConversionEndsWithStatusOne) {
  // The fatal conversion comes in the second round: the output stops after its prompt and the
  // status is 1.
  const RunResult r = RunTolmerand({}, "4 58284\n\n4 44243\n");
  EXPECT_EQ(r.out, kBanner + kPrompt + kReport20180615 + kContinue + "\n" + kPrompt);
  EXPECT_EQ(r.err, ErrorFrame("Function:   GPSws::TestDatum()", "Input GPS SECOND not valid!"));
  EXPECT_EQ(r.status, 1);
}

// ---- In-process ----------------------------------------------------------------

TEST(PrintEpochs, LeavesPrintFormatsOfTheReport) {
  // In process, the three calls run in the order GetInputData, TranslateEpochs, PrintEpochs;
  // cout's buffer is swapped to capture the report and then restored.
  Tolmerand record;
  const char* argv[] = {"tolmerand", "1", "2018", "6", "15"};
  ASSERT_TRUE(record.GetInputData(5, argv));
  record.TranslateEpochs();
  std::ostringstream captured;
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  record.PrintEpochs();
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(), kReport20180615);
  // Printing leaves the classes' global print settings at the last format each used: decimal year
  // with no RINEX, MJD, and GPS week with day.
  EXPECT_EQ(ymdhmsns::PrintFormat, ymdhmsns::YDEC);
  EXPECT_EQ(ymdhmsns::PrintType, ymdhmsns::NORINEX);
  EXPECT_EQ(mjdns::PrintFormat, mjdns::MJD);
  EXPECT_EQ(gpswsns::PrintFormat, gpswsns::GPSWD);
}

TEST(PrintEpochs, WritesWhatTheClassesTextOutputWritesAtAnyTimeOfDay) {
  // Decimal years give epochs at any time of day: the decimal-year line then
  // shows the value's own digits, which must be those of the calendar
  // value's text output, like every other line.
  std::mt19937_64 random(20180615);
  // 1980.02 lies after 1980-01-06, whose report shows 1980.0150273, so every drawn value stays
  // convertible.
  std::uniform_real_distribution<double> anyYear(1980.02, 2199.999);
  std::vector<double> years = {2018.4534247, 2018.5, 2199.9999999, 2100.0, 2016.9999999999};
  for (int i = 0; i < 100000; ++i) years.push_back(anyYear(random));
  // Adds values just past the start of each day of 2016, a leap year.
  for (int day = 0; day < 366; ++day) years.push_back(2016 + (day + 1e-9) / 366);
  for (const double ydec : years) {
    char text[40];
    // %.17g prints enough digits for the text to read back as the same double.
    std::snprintf(text, sizeof text, "%.17g", ydec);
    SCOPED_TRACE(text);
    Tolmerand record;
    const char* argv[] = {"tolmerand", "3", text};
    ASSERT_TRUE(record.GetInputData(3, argv));
    record.TranslateEpochs();
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    record.PrintEpochs();
    std::cout.rdbuf(old);

    ymdhms date;
    // The expected text comes straight from the classic classes, with PrintFormat switched for
    // each line in the report's order.
    date.SetYDec(ydec);
    mjd day = ymdhms2mjd(date);
    GPSws week = ymdhms2GPSws(date);
    std::ostringstream want;
    ymdhmsns::PrintFormat = ymdhmsns::YMD;
    want << "1 " << date << '\n';
    ymdhmsns::PrintFormat = ymdhmsns::YD;
    want << "2 " << date << '\n';
    ymdhmsns::PrintFormat = ymdhmsns::YDEC;
    want << "3 " << date << '\n';
    want << "4 " << day << '\n' << "5 " << week << '\n';
    ASSERT_EQ(captured.str(), want.str());
  }
}

TEST(PrintEpochs, OtherStreamFormatsGetTheClassesTextOutputToo) {
  // The same flags and fill are set on cout and on the expected stream, so both outputs must
  // match, and they must differ from the plain report, which shows the flags took effect.
  const std::pair<std::ios::fmtflags, char> formats[] = {
      {std::ios::left, ' '}, {std::ios::showpos, ' '}, {std::ios::dec, '*'}};
  for (const auto& [flag, fill] : formats) {
    SCOPED_TRACE(std::string("fill ") + fill);
    Tolmerand record;
    const char* argv[] = {"tolmerand", "3", "2018.4534247"};
    ASSERT_TRUE(record.GetInputData(3, argv));
    record.TranslateEpochs();
    std::ostringstream captured, want;
    // cout's flags and fill are saved here and restored after printing, so later tests see the
    // default format.
    const std::ios::fmtflags oldFlags = std::cout.flags();
    const char oldFill = std::cout.fill();
    std::cout.setf(flag);
    std::cout.fill(fill);
    want.setf(flag);
    want.fill(fill);
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    record.PrintEpochs();
    std::cout.rdbuf(old);
    std::cout.flags(oldFlags);
    std::cout.fill(oldFill);

    ymdhms date;
    date.SetYDec(2018.4534247);
    mjd day = ymdhms2mjd(date);
    GPSws week = ymdhms2GPSws(date);
    ymdhmsns::PrintFormat = ymdhmsns::YMD;
    want << "1 " << date << '\n';
    ymdhmsns::PrintFormat = ymdhmsns::YD;
    want << "2 " << date << '\n';
    ymdhmsns::PrintFormat = ymdhmsns::YDEC;
    want << "3 " << date << '\n' << "4 " << day << '\n' << "5 " << week << '\n';
    EXPECT_EQ(captured.str(), want.str());
    EXPECT_NE(captured.str(), kReport20180615);
  }
}

}  // namespace
