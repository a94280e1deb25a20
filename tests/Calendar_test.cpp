// The GNSS calendar: exact grids of months with known layouts, every month
// from 1980 to 2199 read back and checked against std::chrono's calendar,
// the year layouts, colour and the terminal checks on a pseudo-terminal.
#include "Tolmerand/calendar/Calendar.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Tolmerand/calendar/CalendarCommand.h"
#include "calendar_texts.h"

namespace {

using namespace std::chrono;
using tolmerand::CalendarStyle;

// A default style means no colour and no today, giving the plain text.
std::string Month(int year, int month, const CalendarStyle& style = {}) {
  std::ostringstream out;
  tolmerand::WriteCalendarMonth(out, year, month, style);
  return out.str();
}

std::string Year(int year, const CalendarStyle& style) {
  std::ostringstream out;
  tolmerand::WriteCalendarYear(out, year, style);
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Sets an environment variable for one scope (null: unset), then restores it.
class EnvVar {
 public:
  // The old value is copied into a string because a later setenv may overwrite the storage getenv
  // returned.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Not owned: the name must outlive the object, and every use here passes a string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// February 2020 starts on a Saturday, so week 2090 has one cell in the last column; the leap day
// is day 31+29 = 060.
TEST(CalendarMonth, LeapFebruary2020StartsOnSaturdayAndEndsOnDay060) {
  EXPECT_EQ(Month(2020, 2),
            "February 2020   MJD 58880   GPS weeks 2090-2094\n"
            " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
            " 2090                                             1 032\n"
            " 2091   2 033  3 034  4 035  5 036  6 037  7 038  8 039\n"
            " 2092   9 040 10 041 11 042 12 043 13 044 14 045 15 046\n"
            " 2093  16 047 17 048 18 049 19 050 20 051 21 052 22 053\n"
            " 2094  23 054 24 055 25 056 26 057 27 058 28 059 29 060\n");
}

TEST(CalendarMonth, April2019CrossesTheRolloverIntoWeek2048) {
  EXPECT_EQ(Month(2019, 4), kApril2019);
}

// March 31 sits alone in week 2047, which April 2019's first row also holds.
TEST(CalendarMonth, March2019SpansSixWeeksAndSharesWeek2047WithApril) {
  EXPECT_EQ(Month(2019, 3),
            "March 2019   MJD 58543   GPS weeks 2042-2047\n"
            " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
            " 2042                                      1 060  2 061\n"
            " 2043   3 062  4 063  5 064  6 065  7 066  8 067  9 068\n"
            " 2044  10 069 11 070 12 071 13 072 14 073 15 074 16 075\n"
            " 2045  17 076 18 077 19 078 20 079 21 080 22 081 23 082\n"
            " 2046  24 083 25 084 26 085 27 086 28 087 29 088 30 089\n"
            " 2047  31 090\n");
}

// 2100 is divisible by 100 but not by 400, so it is not a leap year; February 28 is day 31+28 =
// 059.
TEST(CalendarMonth, February2100IsCommonAndEndsOnDay059) {
  EXPECT_EQ(Month(2100, 2),
            "February 2100   MJD 88100   GPS weeks 6265-6269\n"
            " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
            " 6265          1 032  2 033  3 034  4 035  5 036  6 037\n"
            " 6266   7 038  8 039  9 040 10 041 11 042 12 043 13 044\n"
            " 6267  14 045 15 046 16 047 17 048 18 049 19 050 20 051\n"
            " 6268  21 052 22 053 23 054 24 055 25 056 26 057 27 058\n"
            " 6269  28 059\n");
}

// January 1-5, 1980 come before GPS week 0, which starts on Sunday the 6th. Their row shows "-"
// and the heading starts at week 0.
TEST(CalendarMonth, January1980ShowsTheDaysBeforeWeekZeroWithoutAWeek) {
  EXPECT_EQ(Month(1980, 1),
            "January 1980   MJD 44239   GPS weeks 0-3\n"
            " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
            "    -                 1 001  2 002  3 003  4 004  5 005\n"
            "    0   6 006  7 007  8 008  9 009 10 010 11 011 12 012\n"
            "    1  13 013 14 014 15 015 16 016 17 017 18 018 19 019\n"
            "    2  20 020 21 021 22 022 23 023 24 024 25 025 26 026\n"
            "    3  27 027 28 028 29 029 30 030 31 031\n");
}

// Every month of the calendar, read back cell by cell: each day of the month
// appears once, under its weekday, in the row of its GPS week, with its day of
// year; the heading holds the MJD of the first day and the first and last week.
TEST(CalendarMonth, EveryMonthFrom1980To2199AgreesWithStdChrono) {
  // The GPS epoch is Sunday 1980-01-06 and MJD 0 is 1858-11-17.
  constexpr sys_days gps_zero = sys_days(1980y / January / 6);
  constexpr sys_days mjd_zero = sys_days(1858y / November / 17);
  const char* const names[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
  for (int y = tolmerand::kCalendarFirstYear; y <= tolmerand::kCalendarLastYear; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m));
      const year_month ym = year{y} / month{m};
      const sys_days first = sys_days(ym / 1);
      const sys_days last = sys_days(ym / std::chrono::last);
      const std::vector<std::string> lines = Lines(Month(y, static_cast<int>(m)));
      // A month needs at least a heading, a weekday line and four week rows.
      ASSERT_GE(lines.size(), 6u);
      // Weeks before the GPS epoch are clamped to 0. For January 1980, the 1st is 5 days before
      // the epoch, flooring gives week -1, and the heading shows 0.
      const long first_week =
          std::max<long>(0, static_cast<long>(floor<weeks>(first - gps_zero).count()));
      const long last_week = static_cast<long>(floor<weeks>(last - gps_zero).count());
      EXPECT_EQ(lines[0], std::string(names[m - 1]) + " " + std::to_string(y) + "   MJD " +
                              std::to_string((first - mjd_zero).count()) + "   GPS weeks " +
                              std::to_string(first_week) + "-" + std::to_string(last_week));
      std::vector<int> seen(32, 0);
      // Rows from index 2 on are week rows, after the heading and weekday lines.
      for (std::size_t r = 2; r < lines.size(); ++r) {
        const std::string& row = lines[r];
        ASSERT_LE(row.size(), static_cast<std::size_t>(tolmerand::kCalendarMonthWidth));
        const std::string week = row.substr(0, 5);
        for (int col = 0; col < 7; ++col) {
          // The week column is 5 wide plus two spaces, and each cell is 6 wide plus a separating
          // space. So column c starts at 7+7c, and the Saturday cell ends at column 55.
          const std::size_t at = 7 + 7 * static_cast<std::size_t>(col);
          // Rows end after their last day, and leading empty cells are six spaces; both are
          // skipped.
          if (at >= row.size() || row.substr(at, 6) == "      ") continue;
          const unsigned d = static_cast<unsigned>(std::stoi(row.substr(at, 2)));
          const sys_days day = sys_days(ym / d);
          ASSERT_TRUE((ym / d).ok());
          ++seen[d];
          // c_encoding numbers Sunday as 0, matching the first day column.
          EXPECT_EQ(weekday(day).c_encoding(), static_cast<unsigned>(col)) << row;
          EXPECT_EQ(std::stoi(row.substr(at + 3, 3)),
                    (day - sys_days(year{y} / January / 1)).count() + 1)
              << row;
          // Days before the GPS epoch must show "-"; all others must show the GPS week they fall
          // in.
          if (day < gps_zero)
            EXPECT_EQ(week, "    -");
          else
            EXPECT_EQ(std::stol(week), floor<weeks>(day - gps_zero).count()) << row;
        }
      }
      // Each valid day of the month appears exactly once; impossible days such as February 30
      // never appear.
      for (unsigned d = 1; d <= 31; ++d) EXPECT_EQ(seen[d], (ym / d).ok() ? 1 : 0) << d;
    }
  }
}

// One column short of the row width, the twelve months are stacked with one blank line between
// them.
TEST(CalendarYear, NarrowWidthWritesTwelveMonthsOneAfterTheOther) {
  std::string expected;
  for (int m = 1; m <= 12; ++m) expected += (m > 1 ? "\n" : "") + Month(2019, m);
  CalendarStyle style;
  style.width = tolmerand::kCalendarRowWidth - 1;
  EXPECT_EQ(Year(2019, style), expected);
}

// At exactly the row width the year goes three across.
TEST(CalendarYear, WideWidthPutsThreeMonthsSideBySide) {
  CalendarStyle style;
  style.width = tolmerand::kCalendarRowWidth;
  const std::vector<std::string> lines = Lines(Year(2019, style));
  // Four groups, each as tall as its tallest month: six weeks in March and
  // June 2019, five in every month of the second half.
  ASSERT_EQ(lines.size(), 8u + 1 + 8 + 1 + 7 + 1 + 7);
  // Every column but the last is padded to the month width plus three spaces.
  const auto pad = [](std::string s) {
    s.resize(tolmerand::kCalendarMonthWidth + 3, ' ');
    return s;
  };
  EXPECT_EQ(lines[0], pad("January 2019   MJD 58484   GPS weeks 2034-2038") +
                          pad("February 2019   MJD 58515   GPS weeks 2038-2042") +
                          "March 2019   MJD 58543   GPS weeks 2042-2047");
  // January and February 2019 have only five week rows, so at index 7 their columns are blank
  // padding and only March's sixth row remains.
  EXPECT_EQ(lines[7], std::string(2 * (tolmerand::kCalendarMonthWidth + 3), ' ') + " 2047  31 090");
  EXPECT_EQ(lines[8], "");
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), static_cast<std::size_t>(tolmerand::kCalendarRowWidth));
  // Each column holds the month's own lines.
  const std::vector<std::string> march = Lines(Month(2019, 3));
  // The March column starts after two padded columns and holds March's own lines unchanged.
  for (std::size_t r = 0; r < march.size(); ++r)
    EXPECT_EQ(lines[r].substr(2 * (tolmerand::kCalendarMonthWidth + 3)), march[r]);
}

TEST(CalendarColour, HighlightsTodayInReverseVideoAndDimsTheWeekColumn) {
  CalendarStyle style;
  style.colour = true;
  style.today = tolmerand::CalendarDate{2019, 4, 7};
  const std::vector<std::string> lines = Lines(Month(2019, 4, style));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "April 2019   MJD 58574   GPS weeks 2047-2051");
  // Index 3 is week 2048's row; its first cell, Sunday 7 April, is today and is highlighted.
  EXPECT_EQ(
      lines[3],
      "\x1b[2m 2048\x1b[22m  \x1b[7m 7 097\x1b[27m  8 098  9 099 10 100 11 101 12 102 13 103");
  // The last row ends after its final day, with no padding after the last cell.
  EXPECT_EQ(lines[6], "\x1b[2m 2051\x1b[22m  28 118 29 119 30 120");
}

TEST(CalendarColour, WithoutColourNoEscapeSequenceEvenForToday) {
  CalendarStyle style;
  style.today = tolmerand::CalendarDate{2019, 4, 7};
  // Without colour, a today date changes nothing.
  EXPECT_EQ(Month(2019, 4, style), Month(2019, 4));
  style.width = 400;
  // Even three across on a wide width, no escape codes are written without colour.
  EXPECT_EQ(Year(2019, style).find('\x1b'), std::string::npos);
}

TEST(CalendarColour, TodayInAnotherMonthIsNotHighlighted) {
  CalendarStyle style;
  style.colour = true;
  style.today = tolmerand::CalendarDate{2019, 5, 7};
  // A today date in another month highlights no cell.
  EXPECT_EQ(Month(2019, 4, style).find("\x1b[7m"), std::string::npos);
}

TEST(CalendarRequest, ReadsYearsAndMonthsAndNamesWhatIsWrong) {
  struct Case {
    const char* text;
    int year, month;
    const char* error;
  };
  // Month 0 in a result stands for a whole year. A newline in the text appears as \x0a in the
  // message, and a sign, a two-digit year or a three-digit month is refused.
  const Case cases[] = {
      {"2019-04", 2019, 4, ""},
      {"2019-4", 2019, 4, ""},
      {"2019-12", 2019, 12, ""},
      {"2019", 2019, 0, ""},
      {"1980-01", 1980, 1, ""},
      {"2199-12", 2199, 12, ""},
      {"1979-12", 0, 0,
       "year 1979 is outside the calendar's years 1980-2199 (GPS week 0 to the end of 2199)"},
      {"2200", 0, 0,
       "year 2200 is outside the calendar's years 1980-2199 (GPS week 0 to the end of 2199)"},
      {"2019-13", 0, 0, "month 13 of calendar '2019-13' is not 1-12"},
      {"2019-00", 0, 0, "month 00 of calendar '2019-00' is not 1-12"},
      {"2019-", 0, 0, "calendar '2019-' is not a year YYYY or a month YYYY-MM"},
      {"2019-004", 0, 0, "calendar '2019-004' is not a year YYYY or a month YYYY-MM"},
      {"19-04", 0, 0, "calendar '19-04' is not a year YYYY or a month YYYY-MM"},
      {"2019/04", 0, 0, "calendar '2019/04' is not a year YYYY or a month YYYY-MM"},
      {"+019", 0, 0, "calendar '+019' is not a year YYYY or a month YYYY-MM"},
      {"", 0, 0, "calendar '' is not a year YYYY or a month YYYY-MM"},
      {"2019\n04", 0, 0, "calendar '2019\\x0a04' is not a year YYYY or a month YYYY-MM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto request = tolmerand::ParseCalendarRequest(c.text, error);
    // An empty expected error marks a case that must parse.
    if (c.error[0] == '\0') {
      ASSERT_TRUE(request.has_value()) << error;
      EXPECT_EQ(request->year, c.year);
      EXPECT_EQ(request->month, c.month);
    } else {
      EXPECT_FALSE(request.has_value());
      EXPECT_EQ(error, c.error);
    }
  }
}

// Every text YYYY-MM-DD with months 00 to 13 and days 00 to 32 in years
// around the calendar's ends and its leap-year rules: a date exactly when
// std::chrono says so and the year is 1980-2199.
TEST(CalendarDate, ReadsExactlyTheDatesOfTheCalendar) {
  // The years cover both ends of the range and their neighbours: 2000 is a leap year by the 400
  // rule, 2100 is not one, 2020 is an ordinary leap year and 2019 is common.
  for (const int y : {1979, 1980, 2000, 2019, 2020, 2100, 2199, 2200}) {
    for (unsigned m = 0; m <= 13; ++m) {
      for (unsigned d = 0; d <= 32; ++d) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", y, m, d);
        SCOPED_TRACE(text);
        std::string error;
        const auto date = tolmerand::ParseCalendarDate(text, error);
        // A text is a valid date exactly when std::chrono accepts it and the year lies in
        // 1980-2199; month 0, month 13, day 0 and day 32 are never accepted.
        const bool valid = (year{y} / month{m} / day{d}).ok() && y >= 1980 && y <= 2199;
        ASSERT_EQ(date.has_value(), valid) << error;
        if (valid) {
          EXPECT_EQ(date->year, y);
          EXPECT_EQ(date->month, static_cast<int>(m));
          EXPECT_EQ(date->day, static_cast<int>(d));
        }
      }
    }
  }
  // The parser's messages carry no "--today <text>:" prefix; the program adds that when it reports
  // them.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"2019-02-29", "day 29 is not 01-28 of 2019-02"},
      {"2020-02-30", "day 30 is not 01-29 of 2020-02"},
      {"2019-13-01", "month 13 is not 01-12"},
      {"1979-12-31", "year 1979 is outside the calendar's years 1980-2199"},
      {"2019-4-01", "not a date YYYY-MM-DD"},
      {"2019-04-01T00", "not a date YYYY-MM-DD"},
      {"2019/04/01", "not a date YYYY-MM-DD"},
      {"+019-04-01", "not a date YYYY-MM-DD"},
      {"", "not a date YYYY-MM-DD"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(tolmerand::ParseCalendarDate(c.text, error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(CalendarRun, RejectsAYearOutsideTheRangeWithOneLineAndStatus1) {
  std::ostringstream out, err;
  // A year outside the range returns status 1, writes nothing to the output stream, and writes one
  // line without the help hint.
  EXPECT_EQ(tolmerand::RunCalendar("1979", {}, tolmerand::LeapSecondList::BuiltIn(), out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "tolmerand: year 1979 is outside the calendar's years 1980-2199 (GPS week 0 to the "
            "end of 2199)\n");
}

TEST(CalendarRun, WithoutArgumentWritesTheCurrentUtcMonth) {
  const year_month_day today(floor<days>(system_clock::now()));
  std::ostringstream out, err;
  ASSERT_EQ(tolmerand::RunCalendar(nullptr, {}, tolmerand::LeapSecondList::BuiltIn(), out, err), 0);
  const std::string before = out.str();
  // If the date changed between the run and this check, the expected month and today cell may
  // differ, so the test is skipped.
  if (today != year_month_day(floor<days>(system_clock::now()))) GTEST_SKIP() << "midnight";
  const int y = static_cast<int>(today.year());
  const int m = static_cast<int>(static_cast<unsigned>(today.month()));
  CalendarStyle style;  // standard output of a test run is no terminal
  // Colour is decided the same way RunCalendar decides it for standard output, so the expected
  // text matches whatever colour setting the run used.
  style.colour = tolmerand::CalendarColour(STDOUT_FILENO);
  style.today = tolmerand::CalendarDate{y, m, static_cast<int>(static_cast<unsigned>(today.day()))};
  EXPECT_EQ(before, Month(y, m, style));
  EXPECT_EQ(err.str(), "");
}

// A pseudo-terminal and a pipe: colour and width follow the terminal, NO_COLOR
// and COLUMNS.
class CalendarTerminal : public ::testing::Test {
 protected:
  // The slave side of the pseudo-terminal is a terminal 132 columns wide, while the pipe's write
  // end is no terminal; the tests ask about both.
  void SetUp() override {
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 132;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(pipe(pipe_), 0);
  }
  void TearDown() override {
    close(master_);
    close(slave_);
    close(pipe_[0]);
    close(pipe_[1]);
  }
  int master_ = -1, slave_ = -1;
  int pipe_[2] = {-1, -1};
};

// Colour needs a terminal and a NO_COLOR that is unset or empty; any non-empty value turns colour
// off.
TEST_F(CalendarTerminal, ColourOnATerminalUnlessNoColorIsSet) {
  {
    EnvVar no_color("NO_COLOR", nullptr);
    EXPECT_TRUE(tolmerand::CalendarColour(slave_));
    EXPECT_FALSE(tolmerand::CalendarColour(pipe_[1]));
  }
  {
    EnvVar no_color("NO_COLOR", "");
    EXPECT_TRUE(tolmerand::CalendarColour(slave_));
  }
  {
    EnvVar no_color("NO_COLOR", "1");
    EXPECT_FALSE(tolmerand::CalendarColour(slave_));
  }
}

// A valid COLUMNS wins for both descriptors; without it, the terminal's width is used, and a
// non-terminal gets 80.
TEST_F(CalendarTerminal, WidthFromColumnsElseTheTerminalElse80) {
  {
    EnvVar columns("COLUMNS", nullptr);
    EXPECT_EQ(tolmerand::CalendarWidth(slave_), 132);
    EXPECT_EQ(tolmerand::CalendarWidth(pipe_[1]), 80);
  }
  {
    EnvVar columns("COLUMNS", "200");
    EXPECT_EQ(tolmerand::CalendarWidth(slave_), 200);
    EXPECT_EQ(tolmerand::CalendarWidth(pipe_[1]), 200);
  }
  // An empty, zero, negative, partly numeric or too-large COLUMNS is ignored, falling back to 132
  // for the terminal or 80 for the pipe.
  for (const char* bad : {"", "0", "-5", "12x", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    EnvVar columns("COLUMNS", bad);
    EXPECT_EQ(tolmerand::CalendarWidth(slave_), 132);
    EXPECT_EQ(tolmerand::CalendarWidth(pipe_[1]), 80);
  }
}

}  // namespace
