// GNSS calendar: month grids by GPS week, with day of month and day of year.
//
// One row per GPS week: the week number, then Sunday to Saturday, each day of
// the month as its day of month and its day of year (three digits, as in
// RINEX file names). A heading names the month, the MJD of its first day and
// the GPS weeks the grid covers. A week that crosses the end of a month is a
// row of both months, each showing its own days.
//
//   $ tolmerand --calendar 2019-04
//   April 2019   MJD 58574   GPS weeks 2047-2051
//    Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat
//    2047          1 091  2 092  3 093  4 094  5 095  6 096
//    2048   7 097  8 098  9 099 10 100 11 101 12 102 13 103
//    ...
//
// With `mjd` set, each week row is followed by a line holding the MJD under
// each day; another week numbering (Galileo, BeiDou) numbers the rows and
// names itself in the heading:
//
//   April 2019   MJD 58574   Galileo weeks 1023-1027
//    Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat
//    1023          1 091  2 092  3 093  4 094  5 095  6 096
//                  58574  58575  58576  58577  58578  58579
//
// Years 1980 to 2199: GPS week 0 begins on 1980-01-06, the library's calendar
// ends on 2199-12-31. The days of January 1980 before week 0 sit in a row
// whose week is `-`. The grid itself is Tolmerand/calendar/CalendarGrid.h's.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Tolmerand/calendar/CalendarGrid.h"

namespace tolmerand {

// How a calendar is written.
struct CalendarStyle {
  std::optional<CalendarDate> today;  // the day to highlight, if any
  bool colour = false;                // reverse video on today, dimmed week column (ANSI SGR)
  int width = 80;                     // columns available; months go three across when they fit
  bool mjd = false;                   // a line of MJDs under each week
  WeekNumbering numbering = WeekNumbering::kGps;
};

// Columns of one month's grid, the widest line without escape sequences.
inline constexpr int kCalendarMonthWidth = 55;
// Columns of three months side by side (three columns between them).
inline constexpr int kCalendarRowWidth = 3 * kCalendarMonthWidth + 2 * 3;

// Writes the grid of one month; `year` must be valid and `month` 1..12.
//
//   WriteCalendarMonth(std::cout, 2019, 4, {});  // the text above
void WriteCalendarMonth(std::ostream& out, int year, int month, const CalendarStyle& style);

// Writes months in groups of three side by side when `style.width` >=
// kCalendarRowWidth, else one after the other; groups are separated by an
// empty line. The months of a valid year, or three months as `cal -3` shows
// them (the month before, the month, the month after).
void WriteCalendarMonths(std::ostream& out, std::span<const CalendarMonth> months,
                         const CalendarStyle& style);

// Writes the twelve months of a valid year, as WriteCalendarMonths.
void WriteCalendarYear(std::ostream& out, int year, const CalendarStyle& style);

// The calendar a command asks for: a month, or a whole year (month 0).
struct CalendarRequest {
  int year = 0;
  int month = 0;  // 1..12, or 0 for the year
};

// Reads "YYYY" or "YYYY-MM" (month with one or two digits). On failure
// returns nothing and sets `error` to what is wrong, naming the value and
// the valid range, e.g. "year 1979 is outside the calendar's years 1980-2199".
std::optional<CalendarRequest> ParseCalendarRequest(std::string_view text, std::string& error);

// Reads a date "YYYY-MM-DD" of the calendar's years. On failure returns
// nothing and sets `error` to what is wrong: "not a date YYYY-MM-DD",
// "year 1979 is outside the calendar's years 1980-2199", "month 13 is not
// 01-12", "day 29 is not 01-28 of 2019-02".
std::optional<CalendarDate> ParseCalendarDate(std::string_view text, std::string& error);

// The system clock's date in UTC.
CalendarDate TodayUtc();

// Whether a calendar written to `fd` gets colour: `fd` is a terminal and
// NO_COLOR is unset or empty.
bool CalendarColour(int fd);

// Columns for a calendar written to `fd`: COLUMNS when it holds a positive
// number, else the terminal's width when `fd` is a terminal, else 80.
int CalendarWidth(int fd);

}  // namespace tolmerand
