// Hostile input, end to end: the built tolmerand fed bad arguments and bad
// console bytes. Every case has its exact outcome: a report, one warning (and,
// on the console, a new prompt), a clean end with status 0, or one fatal
// report with status 1. Nothing may crash, hang or print anything else.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "converter_texts.h"
#include "run_program.h"

namespace {

using namespace std::chrono;

using namespace converter_texts;

// The continue prompt and the line end written after its answer.
const std::string kContinueLine = kContinue + "\n";

std::string Warn(const std::string& w) { return WarningFrame("Tolmerand", w); }
// MJD 0 lies before 1901: the calendar value cannot hold it.
const std::string kBeforeCalendar =
    ErrorFrame("Function:   ymdhms::TestDatum()", "Input YEAR not valid!");

const std::string kJune15 = ReportOf(year{2018} / June / 15);
// 2018-01-01 00:00: a decimal year of exactly 2018.
const std::string kNewYear2018 =
    "1  2018-01-01\n2  2018-001\n3  2018.0000000\n4  58119\n5  1982 1\n";

// A string literal with its NUL bytes, without the terminator.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::string Show(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes.substr(0, 60)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    s += (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return bytes.size() > 60 ? s + "...(" + std::to_string(bytes.size()) + " bytes)" : s;
}

struct ArgCase {
  std::vector<std::string> args;
  std::string out, err;
  int status;
};

TEST(HostileArguments, EachHasItsExactOutcome) {
  const ArgCase cases[] = {
      // Empty and blank arguments: the type code is the first character.
      {{""}, "", Warn(kTypeWarning), 0},
      {{" "}, "", Warn(kTypeWarning), 0},
      {{" 1", "2018", "6", "15"}, "", Warn(kTypeWarning), 0},
      {{"1", "", "", ""}, "", Warn(kW1), 0},
      {{"1", " ", "6", "15"}, "", Warn(kW1), 0},
      {{"2", "2018", ""}, "", Warn(kW4), 0},
      // A value without digits is no number: its own warning, never a 0
      // that the MJD, the week or the day of week would pass.
      {{"4", ""}, "", Warn(kW6), 0},
      {{"5", "", "0"}, "", Warn(kW7), 0},
      {{"5", "2005", "x"}, "", Warn(kW8), 0},
      {{"5", "2005", "+"}, "", Warn(kW8), 0},
      // Signs: C's reading, then modulo 2^16 (2^32 for the MJD).
      {{"1", "+2018", "+6", "+15"}, kJune15, "", 0},
      {{"1", "-63518", "6", "15"}, kJune15, "", 0},
      {{"1", "+-2018", "6", "15"}, "", Warn(kW1), 0},
      {{"5", "2005", "-1"}, "", Warn(kW8), 0},
      {{"4", "-1"}, "", Warn(kW6), 0},
      {{"4", "-4294909012"}, kJune15, "", 0},
      {{"4", "-0"}, "", kBeforeCalendar, 1},
      {{"3", "-2018.5"}, "", Warn(kW5), 0},
      {{"3", "+2018.4534247"}, kJune15, "", 0},
      // Huge numbers and 16-bit wrap.
      {{"1", "67554", "6", "15"}, kJune15, "", 0},
      {{"1", "65536", "6", "15"}, "", Warn(kW1), 0},
      {{"2", "2018", "65702"}, kJune15, "", 0},
      {{"5", "2005", "65541"}, kJune15, "", 0},
      {{"1", "2018", "6", "4294967311"}, kJune15, "", 0},
      {{"4", "42949672960000058284"}, kJune15, "", 0},
      {{"4", "99999999999999999999"}, "", Warn(kW6), 0},
      {{"4", std::string(5000, '9')}, "", Warn(kW6), 0},
      {{"4", std::string(5000, '0') + "58284"}, kJune15, "", 0},
      {{"3", "1e308"}, "", Warn(kW5), 0},
      {{"3", "1e99999"}, "", Warn(kW5), 0},
      {{"3", "2.0184534247e3"}, kJune15, "", 0},
      // nan and inf.
      {{"3", "nan"}, "", Warn(kW5), 0},
      {{"3", "-nan"}, "", Warn(kW5), 0},
      {{"3", "NAN(123)"}, "", Warn(kW5), 0},
      {{"3", "infinity"}, "", Warn(kW5), 0},
      {{"1", "inf", "6", "15"}, "", Warn(kW1), 0},
      {{"4", "nan"}, "", Warn(kW6), 0},
      // Letters inside numbers: the number ends at the first non-digit.
      {{"1x", "2018", "6", "15"}, kJune15, "", 0},
      {{"1", "20a18", "6", "15"}, "", Warn(kW1), 0},
      {{"1", "2018", "6", "15.9"}, kJune15, "", 0},
      {{"4", "58284abc"}, kJune15, "", 0},
      {{"3", "2018.4534247xyz"}, kJune15, "", 0},
      {{"3", "2018,4534247"}, kNewYear2018, "", 0},
      {{"3", "0x7e2"}, "", Warn(kW5), 0},
      // Binary bytes and white space.
      {{"\x01"}, "", Warn(kTypeWarning), 0},
      {{"\xff", "2018"}, "", Warn(kTypeWarning), 0},
      {{"4", std::string("\x01") + "58284"}, "", Warn(kW6), 0},
      {{"4", "\t\n\v\f\r 58284"}, kJune15, "", 0},
      {{"4", "58284\x01\xff"}, kJune15, "", 0},
      {{"1", "2018", "\xc3\xa9", "15"}, "", Warn(kW2), 0},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown.append("[").append(Show(a)).append("]");
    SCOPED_TRACE(shown);
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(HostileArguments, OneShotModeNeverReadsStandardInput) {
  const RunResult r = RunTolmerand({"4", "58284"}, Bytes("0\n\0\xff garbage\n"));
  EXPECT_EQ(r.out, kJune15);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

struct ConsoleCase {
  std::string name;
  std::string in;
  std::string out;  // after the banner
  std::string err;
  int status;
};

TEST(HostileConsole, EachHasItsExactOutcome) {
  const std::string P = kPrompt, C = kContinueLine, R = kJune15;
  const std::string eoi = "\n";  // the line end written at the end of input
  const ConsoleCase cases[] = {
      // Blank lines and signs.
      {"blank lines before the type", "\n\n   \n4 58284\nn\n", P + R + C, "", 0},
      {"plus signs", "1 +2018 +6 +15\nn\n", P + R + C, "", 0},
      {"minus wraps as C reads it", "1 -63518 6 15\nn\n", P + R + C, "", 0},
      {"minus on the MJD", "4 -4294909012\nn\n", P + R + C, "", 0},
      {"minus one as day of week", "5 2005 -1\n", P + P + eoi, Warn(kW8), 0},
      {"minus beyond 16 bits", "1 -65537 6 15\n", P + P + eoi, Warn(kW1), 0},
      {"lone sign", "4 + 58284\n", P + P + eoi, Warn(kW6), 0},
      // Huge numbers: out of the field's range on the console, no wrap.
      {"year beyond 16 bits", "1 67554 6 15\n", P + P + eoi, Warn(kW1), 0},
      {"day of year 65536", "2 2018 65536\n", P + P + eoi, Warn(kW4), 0},
      {"week 65536", "5 65536 0\n", P + P + eoi, Warn(kW7), 0},
      {"MJD beyond 32 bits", "4 4294967296\n", P + P + eoi, Warn(kW6), 0},
      {"5000 digits", "4 " + std::string(5000, '9') + "\n4 58284\nn\n", P + P + R + C, Warn(kW6),
       0},
      {"5000 leading zeros", "4 " + std::string(5000, '0') + "58284\nn\n", P + R + C, "", 0},
      // nan and inf.
      {"decimal year inf", "3 inf\n", P + P + eoi, Warn(kW5), 0},
      {"decimal year -nan", "3 -nan\n", P + P + eoi, Warn(kW5), 0},
      {"decimal year 1e400", "3 1e400\n", P + P + eoi, Warn(kW5), 0},
      {"MJD nan", "4 nan\n", P + P + eoi, Warn(kW6), 0},
      {"year inf", "1 inf 6 15\n", P + P + eoi, Warn(kW1), 0},
      // Letters inside numbers.
      {"letter inside the year", "1 20a18 6 15\n4 58284\nn\n", P + P + R + C, Warn(kW1), 0},
      {"letters after the MJD", "4 58284abc\nn\n", P + R + C, "", 0},
      {"letters after the decimal year", "3 2018.4534247xyz\nn\n", P + R + C, "", 0},
      {"letter as day of week", "5 2005 x\n", P + P + eoi, Warn(kW8), 0},
      {"hexadecimal decimal year", "3 0x7e2\n", P + P + eoi, Warn(kW5), 0},
      // Binary bytes and NUL.
      {"NUL as type code", Bytes("\0\n4 58284\nn\n"), P + P + R + C, Warn(kTypeWarning), 0},
      {"NUL inside the values", Bytes("1 2018\0 6 15\n4 58284\nn\n"), P + P + R + C, Warn(kW2), 0},
      {"bytes above 127", "\xff\xfe\n", P + P + eoi, Warn(kTypeWarning), 0},
      {"NUL as continue answer is empty", Bytes("4 58284\n\0\n4 58284\nn\n"), P + R + C + P + R + C,
       "", 0},
      // Lines of thousands of characters.
      {"10000 blanks before the input", std::string(10000, ' ') + "4 58284\nn\n", P + R + C, "", 0},
      {"10000 letters as a line", std::string(10000, 'x') + "\n4 58284\nn\n", P + P + R + C,
       Warn(kTypeWarning), 0},
      {"100000 bytes after the values", "4 58284 " + std::string(100000, 'x') + "\n\n4 58284\nn\n",
       P + R + C + P + R + C, "", 0},
      {"10000 letters as continue answer", "4 58284\n" + std::string(10000, 'n') + "\n4 58284\n",
       P + R + C, "", 0},
      // Line ends.
      {"CRLF throughout", "4 58284\r\n\r\n4 58284\r\n  \r\n5 2005 5\r\nn\r\n",
       P + R + C + P + R + C + P + R + C, "", 0},
      {"CR only", "4 58284\r\rn\r", P + R + C, "", 0},
      {"tab as continue answer stops", "4 58284\n\t\n4 58284\n", P + R + C, "", 0},
      // End of input in the middle of a value.
      {"end after a type code", "1", P + eoi, "", 0},
      {"end before the day of week", "5 2005 ", P + eoi, "", 0},
      {"end after a lone sign", "4 -", P + eoi, "", 0},
      {"end right after the last digit", "1 2018 6 1", P + ReportOf(year{2018} / June / 1) + C, "",
       0},
      {"end after a decimal point", "3 2018.", P + kNewYear2018 + C, "", 0},
      // End of input at the continue prompt.
      {"end at the continue prompt", "4 58284", P + R + C, "", 0},
      {"blanks then end at the continue prompt", "4 58284\n   ", P + R + C + P + eoi, "", 0},
      // An accepted value outside the range still ends with its report.
      {"MJD of a bare sign", "4 -0\n", P, kBeforeCalendar, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ": " + Show(c.in));
    const RunResult r = RunTolmerand({}, c.in);
    EXPECT_EQ(r.out, kBanner + c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
