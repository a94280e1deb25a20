// `tolmerand --calendar` run as a program: exact bytes without a terminal,
// errors, and a run on a pseudo-terminal that highlights today.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calendar_texts.h"
#include "run_program.h"

namespace {

// Both spellings of April 2019, with and without a leading zero on the month, must give exactly
// the stored text. Standard output here is a pipe, not a terminal, so no colour codes can appear
// and the bytes compare directly.
TEST(CalendarRun, MonthWithoutTerminalHasNoEscapeSequence) {
  for (const char* arg : {"2019-04", "2019-4"}) {
    SCOPED_TRACE(arg);
    const RunResult r = RunTolmerand({"--calendar", arg});
    EXPECT_EQ(r.out, kApril2019);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  // The "--calendar=VALUE" form reads the same value as the separate-argument form.
  EXPECT_EQ(RunTolmerand({"--calendar=2019-04"}).out, kApril2019);
}

TEST(CalendarRun, CurrentMonthWithoutTerminalHasNoEscapeSequence) {
  const RunResult r = RunTolmerand({"--calendar"});
  EXPECT_EQ(r.status, 0);
  // No ESC byte anywhere: without a terminal, today's cell is printed plain even though the
  // current month contains it.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  // Today is taken in UTC by flooring the system clock to whole days; only the year is checked, so
  // the test does not depend on which day it is.
  const std::chrono::year_month_day today(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  const std::string year = std::to_string(static_cast<int>(today.year()));
  // Every month heading reads "<Month> <year>   MJD ...", so " <year>   MJD " is found whatever
  // the current month is.
  EXPECT_NE(r.out.find(" " + year + "   MJD "), std::string::npos) << r.out;
}

TEST(CalendarRun, YearHasTwelveMonths) {
  const RunResult r = RunTolmerand({"--calendar", "2019"});
  EXPECT_EQ(r.status, 0);
  // A position of 0 means the output starts with January's heading, with no leading blank line.
  EXPECT_EQ(r.out.find("January 2019   MJD 58484   GPS weeks 2034-2038\n"), 0u);
  // Months of a year are separated by one blank line, so every later heading follows "\n\n".
  EXPECT_NE(r.out.find("\n\nApril 2019   MJD 58574"), std::string::npos);
  EXPECT_NE(r.out.find("\n\nDecember 2019   MJD 58818   GPS weeks 2082-2086\n"), std::string::npos);
}

// Bad values exit with status 1 and a single line, while usage mistakes exit with status 2 and add
// the help hint line.
TEST(CalendarRun, RefusesYearsOutsideTheRangeAndBadValues) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
    int status;
  };
  const std::string hint = "Try 'tolmerand --help' for more information.\n";
  const Case cases[] = {
      {{"--calendar", "1979-12"},
       "tolmerand: year 1979 is outside the calendar's years 1980-2199 (GPS week 0 to the end of "
       "2199)\n",
       1},
      {{"--calendar", "2200"},
       "tolmerand: year 2200 is outside the calendar's years 1980-2199 (GPS week 0 to the end of "
       "2199)\n",
       1},
      {{"--calendar", "2019-13"}, "tolmerand: month 13 of calendar '2019-13' is not 1-12\n", 1},
      {{"--calendar", "april"},
       "tolmerand: calendar 'april' is not a year YYYY or a month YYYY-MM\n",
       1},
      {{"--calendar", "2019", "2020"}, "tolmerand: extra argument '2020'\n" + hint, 2},
      {{"--calendar", "2019", "--json"},
       "tolmerand: --calendar takes no other option or epoch\n" + hint,
       2},
      {{"--calendar", "--calendar"}, "tolmerand: --calendar given twice\n" + hint, 2},
  };
  for (const Case& c : cases) {
    // The trace names the second argument; every case has at least two.
    SCOPED_TRACE(c.args[1]);
    const RunResult r = RunTolmerand(c.args);
    // A refused run writes nothing to standard output, only the error message.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// Runs tolmerand on a pseudo-terminal of 132 columns with NO_COLOR and
// COLUMNS as given (null: unset); returns what the terminal received, line
// ends as "\n".
std::string RunOnTerminal(const std::vector<std::string>& args, const char* no_color,
                          const char* columns) {
  // 132 columns is narrower than three months side by side, so a year on this terminal stays one
  // month per block unless COLUMNS says otherwise.
  winsize size{};
  size.ws_row = 50;
  size.ws_col = 132;
  int master = -1;
  // forkpty makes the child's standard input, output and error the terminal's slave side, so the
  // program sees a terminal; the parent reads what it writes through master.
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return "forkpty failed";
  // Only the child runs this branch, so the environment changes affect the program and not the
  // test process.
  if (pid == 0) {
    if (no_color)
      setenv("NO_COLOR", no_color, 1);
    else
      unsetenv("NO_COLOR");
    if (columns)
      setenv("COLUMNS", columns, 1);
    else
      unsetenv("COLUMNS");
    // argv[0] is the program path and the list ends with a null pointer as execv requires; the
    // const_cast only fits the char* element type.
    std::vector<char*> argv{const_cast<char*>(TOLMERAND_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOLMERAND_EXE, argv.data());
    // Reached only if execv fails; 127 then shows up as the "[status]" marker in the returned
    // text.
    _exit(127);
  }
  std::string out;
  char buf[4096];
  // Output is read to the end before waitpid; waiting first could leave the child blocked on a
  // full terminal buffer.
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has ended
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  // An abnormal or nonzero exit appends a marker, so every equality check against expected text
  // fails and shows it.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[status]";
  // The terminal's output processing turns each "\n" into "\r\n"; undoing that lets terminal
  // output compare byte for byte with pipe output such as kApril2019.
  for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.replace(at, 2, "\n");
  return out;
}

// Formats today's cell the way the calendar draws it: the day right-aligned in two columns, a
// space, then the day of year in three zero-padded digits. For 2019-04-07 that is 31+28+31+7 = 97,
// giving " 7 097".
std::string TodayCell() {
  const std::chrono::sys_days now =
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day today(now);
  const int day = static_cast<int>(static_cast<unsigned>(today.day()));
  // Day of year is the number of days since January 1 of the same year, plus one.
  const int doy = static_cast<int>((now - std::chrono::sys_days(today.year() / 1 / 1)).count()) + 1;
  char cell[16];
  std::snprintf(cell, sizeof cell, "%2d %03d", day, doy);
  return cell;
}

TEST(CalendarRun, TerminalShowsTodayInReverseVideoAndDimsTheWeeks) {
  const std::string cell = TodayCell();
  const std::string out = RunOnTerminal({"--calendar"}, nullptr, nullptr);
  // The cell is computed before and after the run; if they differ, the date changed mid-run and
  // the expected cell may not match, so the test is skipped.
  if (TodayCell() != cell) GTEST_SKIP() << "midnight passed during the run";
  // ESC[7m and ESC[27m switch reverse video on and off around exactly today's cell.
  EXPECT_NE(out.find("\x1b[7m" + cell + "\x1b[27m"), std::string::npos) << out;
  // ESC[2m is the dim attribute used on the week column.
  EXPECT_NE(out.find("\x1b[2m"), std::string::npos) << out;
  // An empty NO_COLOR does not count.
  EXPECT_NE(RunOnTerminal({"--calendar"}, "", nullptr).find("\x1b[7m" + cell), std::string::npos);
}

TEST(CalendarRun, TerminalWithNoColorGetsNoEscapeSequence) {
  // With NO_COLOR=1 the terminal output, once "\r\n" is turned back into "\n", is identical to the
  // pipe output.
  const std::string out = RunOnTerminal({"--calendar", "2019-04"}, "1", nullptr);
  EXPECT_EQ(out, kApril2019);
}

TEST(CalendarRun, YearGoesThreeAcrossOnAWideTerminalOnly) {
  // The terminal is 132 columns wide: one month per block.
  const std::string narrow = RunOnTerminal({"--calendar", "2019"}, "1", nullptr);
  // With colour off, a 132-column terminal gives the same bytes as a pipe: one month after
  // another.
  EXPECT_EQ(narrow, RunTolmerand({"--calendar", "2019"}).out);
  EXPECT_EQ(narrow.find("January 2019   MJD 58484   GPS weeks 2034-2038\n"), 0u);
  // COLUMNS wins over the terminal's width.
  const std::string wide = RunOnTerminal({"--calendar", "2019"}, "1", "200");
  // January's heading is 46 characters long and is padded with 12 spaces to the 58-column slot
  // before February's heading begins.
  EXPECT_EQ(wide.find("January 2019   MJD 58484   GPS weeks 2034-2038            February 2019"),
            0u)
      << wide;
}

// ---- The options of --calendar -----------------------------------------------

// Sets COLUMNS for the programs run in one scope, then unsets it.
class Columns {
 public:
  // Overwrites any COLUMNS already set; the destructor then leaves COLUMNS unset, not restored to
  // an earlier value.
  explicit Columns(const char* value) { setenv("COLUMNS", value, 1); }
  ~Columns() { unsetenv("COLUMNS"); }
  Columns(const Columns&) = delete;
  Columns& operator=(const Columns&) = delete;
};

// Splits on "\n" with getline: a final newline adds no empty element, while a blank line between
// months becomes "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each week row is followed by a row holding the MJD of every day, right under that day's cell;
// the MJD of April 1 equals the MJD in the heading.
TEST(CalendarOptions, MjdPutsTheMjdUnderEachDay) {
  const RunResult r = RunTolmerand({"--calendar", "2019-04", "--mjd"});
  EXPECT_EQ(r.out,
            "April 2019   MJD 58574   GPS weeks 2047-2051\n"
            " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
            " 2047          1 091  2 092  3 093  4 094  5 095  6 096\n"
            "               58574  58575  58576  58577  58578  58579\n"
            " 2048   7 097  8 098  9 099 10 100 11 101 12 102 13 103\n"
            "        58580  58581  58582  58583  58584  58585  58586\n"
            " 2049  14 104 15 105 16 106 17 107 18 108 19 109 20 110\n"
            "        58587  58588  58589  58590  58591  58592  58593\n"
            " 2050  21 111 22 112 23 113 24 114 25 115 26 116 27 117\n"
            "        58594  58595  58596  58597  58598  58599  58600\n"
            " 2051  28 118 29 119 30 120\n"
            "        58601  58602  58603\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // The --mjd of --calendar, before or after it, in either order with the value.
  EXPECT_EQ(RunTolmerand({"--mjd", "--calendar", "2019-04"}).out, r.out);
  EXPECT_EQ(RunTolmerand({"--calendar", "--mjd", "2019-04"}).out, r.out);
}

// Galileo week 0 begins with GPS week 1024 on 1999-08-22 (Galileo OS SIS
// ICD, 5.1.2); BeiDou week 0 on 2006-01-01 (BDS SIS ICD, 4.1.1), which is GPS
// week 1356.
TEST(CalendarOptions, WeekOfNumbersTheRowsAndNamesTheNumbering) {
  const struct {
    const char* key;
    const char* name;
    // Subtracting the offset turns a GPS week into this numbering's week.
    int offset;  // GPS week - this numbering's week
  } cases[] = {{"gps", "GPS", 0}, {"gal", "Galileo", 1024}, {"bds", "BeiDou", 1356}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The expected text is built from the GPS version by renaming the heading's numbering and
    // renumbering each week row.
    std::string expected = kApril2019;
    const std::string from = "GPS weeks 2047-2051";
    // For Galileo the heading becomes weeks 2047-1024 = 1023 to 2051-1024 = 1027; for BeiDou it
    // becomes 691 to 695.
    expected.replace(expected.find(from), from.size(),
                     std::string(c.name) + " weeks " + std::to_string(2047 - c.offset) + "-" +
                         std::to_string(2051 - c.offset));
    for (int week = 2047; week <= 2051; ++week) {
      const std::string gps = "\n " + std::to_string(week) + " ";
      char ours[16];
      // Each GPS row starts with "\n 2047 ". The replacement keeps the five-wide right-aligned
      // column, so "%5d " gives "\n 1023 " for Galileo and "\n  691 " for BeiDou.
      std::snprintf(ours, sizeof ours, "\n%5d ", week - c.offset);
      expected.replace(expected.find(gps), gps.size(), ours);
    }
    const RunResult r = RunTolmerand({"--calendar", "2019-04", "--week-of", c.key});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
    // The "=" forms of both options give the same result as the separate-argument forms.
    EXPECT_EQ(RunTolmerand({"--calendar=2019-04", std::string("--week-of=") + c.key}).out,
              expected);
  }
}

TEST(CalendarOptions, ThreeMonthsSideBySideWhenTheyFitElseOneBelowTheOther) {
  // The three single-month texts are the reference for both layouts below.
  const std::string march = RunTolmerand({"--calendar", "2019-03"}).out;
  const std::string april = RunTolmerand({"--calendar", "2019-04"}).out;
  const std::string may = RunTolmerand({"--calendar", "2019-05"}).out;
  {
    // Each month column is padded to 55+3 = 58 columns and the last one is not, so three across
    // needs 171; at 170 the months are stacked with a blank line between them.
    Columns columns("170");  // one column short of three months
    EXPECT_EQ(RunTolmerand({"--calendar", "2019-04", "--months", "3"}).out,
              march + "\n" + april + "\n" + may);
    // "--months 1" is just the named month, whatever the width.
    EXPECT_EQ(RunTolmerand({"--calendar", "2019-04", "--months", "1"}).out, april);
  }
  Columns columns("171");
  const RunResult r = RunTolmerand({"--calendar", "2019-04", "--months", "3"});
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  const std::vector<std::vector<std::string>> months = {Lines(march), Lines(april), Lines(may)};
  // March 2019 has six week rows, giving a heading, a weekday line and six rows; April and May
  // have fewer lines, so their columns are blank at the bottom.
  ASSERT_EQ(lines.size(), 8u);  // March 2019 spans six weeks
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(lines[i].size(), 171u);
    std::string expected;
    for (std::size_t m = 0; m < 3; ++m) {
      std::string part = i < months[m].size() ? months[m][i] : "";
      // The first two columns are padded to 58 even when empty, and trailing spaces are then
      // stripped. For example, the last line holds only March's text once padding is trimmed.
      if (m < 2) part.resize(55 + 3, ' ');
      expected += part;
    }
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(lines[i], expected);
  }
  // Across a year's end, with the MJD lines.
  const std::string three = RunTolmerand({"--calendar", "2016-12", "--months", "3", "--mjd"}).out;
  // A three-month view centred on December 2016 starts with November 2016. Its heading is followed
  // by padding because December stands to its right, while January 2017 ends its line directly.
  EXPECT_EQ(three.find("November 2016   MJD 57693   GPS weeks 1921-1925      "), 0u) << three;
  EXPECT_NE(three.find("January 2017   MJD 57754   GPS weeks 1930-1934\n"), std::string::npos);
}

TEST(CalendarOptions, TodaySetsTheMonthAndTheHighlight) {
  // "--today" without a calendar value chooses the month holding that date; output is still a
  // pipe, so it is plain April 2019.
  EXPECT_EQ(RunTolmerand({"--calendar", "--today", "2019-04-07"}).out, kApril2019);
  // On a terminal, each week number is wrapped in dim on and off codes and 2019-04-07 is in
  // reverse video; the heading and weekday lines get no codes.
  EXPECT_EQ(
      RunOnTerminal({"--calendar", "--today", "2019-04-07"}, nullptr, nullptr),
      "April 2019   MJD 58574   GPS weeks 2047-2051\n"
      " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
      "\x1b[2m 2047\x1b[22m          1 091  2 092  3 093  4 094  5 095  6 096\n"
      "\x1b[2m 2048\x1b[22m  \x1b[7m 7 097\x1b[27m  8 098  9 099 10 100 11 101 12 102 13 103\n"
      "\x1b[2m 2049\x1b[22m  14 104 15 105 16 106 17 107 18 108 19 109 20 110\n"
      "\x1b[2m 2050\x1b[22m  21 111 22 112 23 113 24 114 25 115 26 116 27 117\n"
      "\x1b[2m 2051\x1b[22m  28 118 29 119 30 120\n");
  const std::string none =
      RunOnTerminal({"--calendar", "2019-04", "--today", "none"}, nullptr, nullptr);
  // "none" turns off the today highlight but keeps the dimmed week column.
  EXPECT_EQ(none.find("\x1b[7m"), std::string::npos) << none;
  EXPECT_NE(none.find("\x1b[2m"), std::string::npos) << none;
}

TEST(CalendarOptions, PagesAreTheSameBytesForTheSameArguments) {
  // "--today none" makes the page independent of the date the test runs on.
  const RunResult html = RunTolmerand({"--calendar", "2019", "--html", "--today", "none"});
  EXPECT_EQ(html.status, 0);
  EXPECT_EQ(html.err, "");
  // rfind(prefix, 0) == 0 is a starts-with check.
  EXPECT_EQ(html.out.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(html.out.find("<title>GNSS calendar 2019</title>"), std::string::npos);
  // Option order and where the calendar value sits among the options do not change the bytes.
  EXPECT_EQ(RunTolmerand({"--today=none", "--html", "--calendar", "2019"}).out, html.out);
  EXPECT_EQ(RunTolmerand({"--calendar", "--html", "2019", "--today", "none"}).out, html.out);
  // A real today date changes the page, so the comparison above is not trivially true.
  EXPECT_NE(RunTolmerand({"--calendar", "2019", "--html", "--today", "2019-04-17"}).out, html.out);
  const RunResult svg = RunTolmerand({"--calendar", "2019-04", "--svg", "--today", "none"});
  EXPECT_EQ(svg.status, 0);
  EXPECT_EQ(svg.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.out.find("<title>GNSS calendar April 2019</title>"), std::string::npos);
  const RunResult three =
      RunTolmerand({"--calendar", "2019-04", "--html", "--months", "3", "--today", "none"});
  // A three-month page's title names its first and last months.
  EXPECT_NE(three.out.find("<title>GNSS calendar March 2019 to May 2019</title>"),
            std::string::npos);
}

TEST(CalendarOptions, LeapSecondsOfTheFileGiven) {
  // An invented list: seconds inserted at the ends of 2016-12-31 and 2019-06-30.
  const std::string path = run_program_detail::TempFile(
      "#@\t4054752000\n"
      "2272060800\t10\t# 1 Jan 1972\n"
      "3692217600\t11\t# 1 Jan 2017\n"
      "3770928000\t12\t# 1 Jul 2019\n"
      "#h\ta8f7bdff c4dcba14 6cb31791 5458cf38 351b7f9b\n");  // SHA-1 by Python's hashlib
  // The HTML footnotes are labelled a and b: the GPS week rollover first, then the leap second
  // taken from the file.
  const RunResult r =
      RunTolmerand({"--calendar", "2019", "--html", "--today", "none", "--leap-seconds", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("<li><span class=\"n\">a</span> 2019-04-07: GPS week rollover"),
            std::string::npos);
  EXPECT_NE(r.out.find("<li><span class=\"n\">b</span> 2019-06-30: ends with a leap second, "
                       "23:59:60 UTC; GPS-UTC -8 s, then -7 s</li>"),
            std::string::npos);
  const RunResult built_in = RunTolmerand({"--calendar", "2019", "--svg", "--today", "none"});
  // With the built-in list no 2019-06-30 appears at all, so the leap-second footnote above came
  // from the given file.
  EXPECT_EQ(built_in.out.find("2019-06-30"), std::string::npos);
  // The temporary file is deleted before the next run, which names a different path that does not
  // exist.
  std::remove(path.c_str());
  const RunResult missing =
      RunTolmerand({"--calendar", "2019", "--leap-seconds", "/nonexistent/leap-seconds.list"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  // Only the prefix is checked; the system's error text after it can vary.
  EXPECT_EQ(missing.err.rfind("tolmerand: /nonexistent/leap-seconds.list: cannot open: ", 0), 0u);
}

// Every usage mistake exits with status 2, writes nothing to standard output and adds the help
// hint line.
TEST(CalendarOptions, UsageErrors) {
  const std::string hint = "Try 'tolmerand --help' for more information.\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--html"}, "--html applies to --calendar only"},
      {{"--now", "--svg"}, "--svg applies to --calendar only"},
      {{"--now", "--week-of", "gal"}, "--week-of applies to --calendar only"},
      {{"--today", "none", "--now"}, "--today applies to --calendar only"},
      {{"--months", "3", "--date", "2019-04-01"}, "--months applies to --calendar only"},
      {{"--calendar", "--html", "--svg"}, "--html and --svg exclude each other"},
      {{"--calendar", "--svg", "--html"}, "--html and --svg exclude each other"},
      {{"--calendar", "--html", "--html"}, "--html given twice"},
      {{"--calendar", "--mjd", "--mjd"}, "--mjd given twice"},
      {{"--calendar", "--months", "3", "--months", "3"}, "--months given twice"},
      {{"--calendar", "--months", "2"}, "--months takes 1 or 3, not '2'"},
      {{"--calendar", "--months=12"}, "--months takes 1 or 3, not '12'"},
      {{"--calendar", "--months"}, "missing value: --months takes 1|3"},
      {{"--calendar", "--week-of", "glo"}, "--week-of takes gps|gal|bds, not 'glo'"},
      {{"--calendar", "--week-of"}, "missing value: --week-of takes gps|gal|bds"},
      {{"--calendar", "--today"}, "missing value: --today takes none|YYYY-MM-DD"},
      {{"--calendar", "--html=x"}, "option '--html=x' takes no value"},
      {{"--calendar", "--mjd=5"}, "option '--mjd=5' takes no value"},
      {{"--calendar", "2019", "--months", "3"},
       "--months 3 takes a month, --calendar YYYY-MM (or --calendar alone), not a year"},
      {{"--calendar", "2019", "--mjd", "2019-04"}, "extra argument '2019-04'"},
      {{"--calendar", "2019", "--utc"}, "--calendar takes no other option or epoch"},
  };
  for (const auto& c : cases) {
    std::string joined;
    // The trace joins all the arguments, since several cases start with the same one.
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n" + hint);
    EXPECT_EQ(r.status, 2);
  }
}

// These are values the calendar cannot show: status 1, one line, no help hint.
TEST(CalendarOptions, DatesOutsideTheCalendarAreRefusedWithStatus1) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--calendar", "--today", "2019-02-29"},
       "--today 2019-02-29: day 29 is not 01-28 of 2019-02"},
      {{"--calendar", "--today", "2100-02-29"},
       "--today 2100-02-29: day 29 is not 01-28 of 2100-02"},
      {{"--calendar", "--today", "2019-04-00"},
       "--today 2019-04-00: day 00 is not 01-30 of 2019-04"},
      {{"--calendar", "--today", "2019-13-01"}, "--today 2019-13-01: month 13 is not 01-12"},
      {{"--calendar", "--today", "2019-4-1"}, "--today 2019-4-1: not a date YYYY-MM-DD (or none)"},
      {{"--calendar", "--today", "None"}, "--today None: not a date YYYY-MM-DD (or none)"},
      {{"--calendar", "--today", "1979-12-31"},
       "--today 1979-12-31: year 1979 is outside the calendar's years 1980-2199"},
      {{"--calendar", "1980-01", "--months", "3"},
       "--months 3: December 1979 is outside the calendar's years 1980-2199"},
      {{"--calendar", "2199-12", "--months", "3", "--html"},
       "--months 3: January 2200 is outside the calendar's years 1980-2199"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n");
    EXPECT_EQ(r.status, 1);
  }
  // The ends of the range themselves are fine.
  EXPECT_EQ(RunTolmerand({"--calendar", "1980-02", "--months", "3"}).status, 0);
  EXPECT_EQ(RunTolmerand({"--calendar", "--today", "2199-12-31", "--svg"}).status, 0);
}

TEST(CalendarOptions, HelpAndManualNameThem) {
  const std::string help = RunTolmerand({"--help"}).out;
  // The manual's path is built by string-literal concatenation with the source directory macro.
  std::ifstream f(TOLMERAND_SOURCE_DIR "/doc/tolmerand.1");
  std::stringstream man;
  man << f.rdbuf();
  for (const char* opt : {"calendar", "html", "svg", "months", "mjd", "week-of", "today"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(std::string("--") + opt), std::string::npos);
    std::string groff = "\\-\\-";
    // groff writes each hyphen as "\-", so "week-of" is searched for as "\-\-week\-of".
    for (const char* p = opt; *p; ++p) groff += *p == '-' ? std::string("\\-") : std::string(1, *p);
    // An entry of its own: a line ".B --opt" or ".BR --opt ...".
    EXPECT_TRUE(man.str().find("\n.B " + groff + "\n") != std::string::npos ||
                man.str().find("\n.BR " + groff + " ") != std::string::npos);
  }
  // The help text names the accepted values of both options, not just the option names.
  EXPECT_NE(help.find("--week-of gps|gal|bds"), std::string::npos);
  EXPECT_NE(help.find("--today none|YYYY-MM-DD"), std::string::npos);
}

}  // namespace
