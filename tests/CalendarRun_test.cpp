// `tolmerand --calendar` run as a program: exact bytes without a terminal,
// errors, and a run on a pseudo-terminal that highlights today.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar_texts.h"
#include "run_program.h"

namespace {

TEST(CalendarRun, MonthWithoutTerminalHasNoEscapeSequence) {
  for (const char* arg : {"2019-04", "2019-4"}) {
    SCOPED_TRACE(arg);
    const RunResult r = RunTolmerand({"--calendar", arg});
    EXPECT_EQ(r.out, kApril2019);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_EQ(RunTolmerand({"--calendar=2019-04"}).out, kApril2019);
}

TEST(CalendarRun, CurrentMonthWithoutTerminalHasNoEscapeSequence) {
  const RunResult r = RunTolmerand({"--calendar"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  const std::chrono::year_month_day today(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  const std::string year = std::to_string(static_cast<int>(today.year()));
  EXPECT_NE(r.out.find(" " + year + "   MJD "), std::string::npos) << r.out;
}

TEST(CalendarRun, YearHasTwelveMonths) {
  const RunResult r = RunTolmerand({"--calendar", "2019"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("January 2019   MJD 58484   GPS weeks 2034-2038\n"), 0u);
  EXPECT_NE(r.out.find("\n\nApril 2019   MJD 58574"), std::string::npos);
  EXPECT_NE(r.out.find("\n\nDecember 2019   MJD 58818   GPS weeks 2082-2086\n"), std::string::npos);
}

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
    SCOPED_TRACE(c.args[1]);
    const RunResult r = RunTolmerand(c.args);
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
  winsize size{};
  size.ws_row = 50;
  size.ws_col = 132;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return "forkpty failed";
  if (pid == 0) {
    if (no_color)
      setenv("NO_COLOR", no_color, 1);
    else
      unsetenv("NO_COLOR");
    if (columns)
      setenv("COLUMNS", columns, 1);
    else
      unsetenv("COLUMNS");
    std::vector<char*> argv{const_cast<char*>(TOLMERAND_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOLMERAND_EXE, argv.data());
    _exit(127);
  }
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the program has ended
    out.append(buf, static_cast<std::size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[status]";
  for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.replace(at, 2, "\n");
  return out;
}

std::string TodayCell() {
  const std::chrono::sys_days now =
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day today(now);
  const int day = static_cast<int>(static_cast<unsigned>(today.day()));
  const int doy = static_cast<int>((now - std::chrono::sys_days(today.year() / 1 / 1)).count()) + 1;
  char cell[16];
  std::snprintf(cell, sizeof cell, "%2d %03d", day, doy);
  return cell;
}

TEST(CalendarRun, TerminalShowsTodayInReverseVideoAndDimsTheWeeks) {
  const std::string cell = TodayCell();
  const std::string out = RunOnTerminal({"--calendar"}, nullptr, nullptr);
  if (TodayCell() != cell) GTEST_SKIP() << "midnight passed during the run";
  EXPECT_NE(out.find("\x1b[7m" + cell + "\x1b[27m"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[2m"), std::string::npos) << out;
  // An empty NO_COLOR does not count.
  EXPECT_NE(RunOnTerminal({"--calendar"}, "", nullptr).find("\x1b[7m" + cell), std::string::npos);
}

TEST(CalendarRun, TerminalWithNoColorGetsNoEscapeSequence) {
  const std::string out = RunOnTerminal({"--calendar", "2019-04"}, "1", nullptr);
  EXPECT_EQ(out, kApril2019);
}

TEST(CalendarRun, YearGoesThreeAcrossOnAWideTerminalOnly) {
  // The terminal is 132 columns wide: one month per block.
  const std::string narrow = RunOnTerminal({"--calendar", "2019"}, "1", nullptr);
  EXPECT_EQ(narrow, RunTolmerand({"--calendar", "2019"}).out);
  EXPECT_EQ(narrow.find("January 2019   MJD 58484   GPS weeks 2034-2038\n"), 0u);
  // COLUMNS wins over the terminal's width.
  const std::string wide = RunOnTerminal({"--calendar", "2019"}, "1", "200");
  EXPECT_EQ(wide.find("January 2019   MJD 58484   GPS weeks 2034-2038            February 2019"),
            0u)
      << wide;
}

}  // namespace
