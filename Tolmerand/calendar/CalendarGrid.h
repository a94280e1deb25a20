// GNSS calendar grid: what every view of the calendar shows (the terminal
// grid, the HTML page, the SVG drawing), computed once.
//
// A month is a grid of weeks, Sunday to Saturday, each row numbered with the
// week of a GNSS week numbering (GPS, Galileo or BeiDou); each day is its day
// of month, its day of year and its MJD. A week that crosses the end of a
// month is a row of both months, each month's grid showing only its own days.
// Some days carry a note: the GPS week rollovers (the 10-bit week of the
// navigation message returns to 0: 1999-08-22, 2019-04-07, 2038-11-21 ...)
// and the UTC days that end with a leap second of the leap-second list in use.
//
//   const MonthGrid april = MakeMonthGrid({2019, 4}, WeekNumbering::kGps);
//   april.first;                 // 58574, MJD of 2019-04-01
//   april.weeks[1];              // 2048: the row of Sunday 2019-04-07
//   GridDay(april, 0, 0);        // 0: Sunday 2019-03-31 belongs to March
//   WeekRangeText(april);        // "GPS weeks 2047-2051"
//   DayNotes(58574, 58603, LeapSecondList::BuiltIn());  // the rollover of 2019-04-07
//
// Years 1980 to 2199: GPS week 0 begins on 1980-01-06, the library's calendar
// ends on 2199-12-31. Rows before week 0 of their numbering have no week.
// Every number comes from the library (gdata/TimeScale.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdata/LeapSecondList.h"
#include "gdata/ScaleReadings.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

// First and last year of the calendar.
inline constexpr int kCalendarFirstYear = mjd2civil(kMjdGpsEpoch).year;  // GPS week 0: 1980
inline constexpr int kCalendarLastYear = kLastYear;  // the library's last year

// True for the years the calendar covers.
bool CalendarYearValid(int year);
// "the calendar's years 1980-2199", for messages.
std::string CalendarYearsText();

// A civil date; used for "today".
struct CalendarDate {
  int year = 0;   // kCalendarFirstYear..kCalendarLastYear for a highlight
  int month = 0;  // 1..12
  int day = 0;    // 1..length of the month
};

// One month of the calendar.
struct CalendarMonth {
  int year = 0;   // kCalendarFirstYear..kCalendarLastYear
  int month = 0;  // 1..12
};

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                                  "Thu", "Fri", "Sat"};

// ---- Week numberings ---------------------------------------------------------

// The calendar's numberings are the library's rows (gdata/ScaleReadings.h,
// kWeekNumberings): GPS, Galileo and BeiDou.
using WeekNumbering = WeekSystem;

const WeekNumberingRow& WeekNumberingOf(WeekNumbering numbering);
// The numbering of a key ("gps", "gal", "bds"); nothing for another text.
std::optional<WeekNumbering> WeekNumberingFromKey(std::string_view key);
// The keys, "gps|gal|bds", for messages.
std::string WeekNumberingKeys();

// The week of the numbering that holds the day `mjd` (a week of BeiDou Time
// begins 14 s after 00:00 GPS: the day's noon decides); nothing before week 0.
// Contract: `mjd` a day of the library's range.
std::optional<int> CalendarWeek(WeekNumbering numbering, std::int32_t mjd);

// ---- A month -----------------------------------------------------------------

// At most six rows: 31 days starting on a Saturday.
inline constexpr int kMaxGridRows = 6;

struct MonthGrid {
  CalendarMonth month;
  WeekNumbering numbering = WeekNumbering::kGps;
  int length = 0;              // days of the month, [28, 31]
  int days_before = 0;         // days of the year before the 1st, [0, 335]
  std::int32_t first = 0;      // MJD of the 1st, [44239, 124562]
  std::int32_t row_start = 0;  // MJD of the Sunday that begins the first row
  int rows = 0;                // [4, 6]
  std::array<std::optional<int>, kMaxGridRows> weeks{};  // week of each row; none before week 0
  std::optional<int> first_week;  // the first and last week of the grid; none when no row has one
  std::optional<int> last_week;
};

// The grid of a month of the calendar (its year valid, its month 1..12).
MonthGrid MakeMonthGrid(CalendarMonth month, WeekNumbering numbering);

// MJD of the day at `row` and `column` (0 = Sunday) of the grid.
std::int32_t GridMjd(const MonthGrid& grid, int row, int column);
// Day of month at `row` and `column`, 1..length; 0 for a day of another month.
int GridDay(const MonthGrid& grid, int row, int column);
// Day of year of day of month `day`.
inline int GridDayOfYear(const MonthGrid& grid, int day) { return grid.days_before + day; }
// MJD of the last day of the month.
inline std::int32_t GridLast(const MonthGrid& grid) { return grid.first + grid.length - 1; }

// "April 2019".
std::string MonthTitle(CalendarMonth month);
// "GPS weeks 2047-2051"; "Galileo weeks -" when no row has a week.
std::string WeekRangeText(const MonthGrid& grid);

// ---- Days with a note --------------------------------------------------------

enum class DayNoteKind {
  kGpsRollover,  // a GPS week that is a multiple of 1024 begins
  kLeapSecond,   // the UTC day ends with a leap second, inserted or removed
};

struct DayNote {
  std::int32_t mjd = 0;  // the day
  DayNoteKind kind = DayNoteKind::kGpsRollover;
  std::int32_t gps_week = 0;       // kGpsRollover: the week that begins
  std::int32_t gps_minus_utc = 0;  // kLeapSecond: during the day, seconds
  std::int32_t leap_seconds = 0;   // kLeapSecond: +1 inserted (23:59:60), -1 removed
};

// The notes of the days `first` to `last` (MJD), in date order. The leap
// seconds are those of `leaps`: each change of TAI - UTC marks the day before it.
std::vector<DayNote> DayNotes(std::int32_t first, std::int32_t last, const LeapSecondList& leaps);

// The note as a sentence, starting with the date:
//   "2019-04-07: GPS week rollover, week 2048 begins: the 10-bit week number
//    of the navigation message returns to 0"
//   "2016-12-31: ends with a leap second, 23:59:60 UTC; GPS-UTC 17 s, then 18 s"
std::string DayNoteText(const DayNote& note);

// The marker of the `index`-th note of a page: "a" .. "z", "aa" .. "az", ...
std::string NoteMarker(std::size_t index);

// "2019-04-07".
std::string IsoDate(std::int32_t mjd);

// ---- A page: the months of a year, of three months or of one ----------------

// Sizes of a page in millimetres, shared by the HTML page (as CSS lengths)
// and the SVG drawing. A year fits one A4 or Letter landscape page with
// 7 mm margins (265 x 196 mm at most).
struct PageLayout {
  int columns;          // months side by side
  double cell;          // width of a day column and of the week column
  double row;           // height of a week row
  double head;          // height of the row of weekday names
  double caption;       // height of a month's caption
  double gap_x;         // between months side by side
  double gap_y;         // between rows of months
  double font_day;      // the day of month
  double font_doy;      // the day of year
  double font_mjd;      // the MJD
  double font_week;     // the week numbers
  double font_head;     // weekday names, caption's second part
  double font_caption;  // the month's name
};

// The width of a page's months: 8 columns each, and the gaps between them.
constexpr double PageWidth(const PageLayout& l) {
  return l.columns * 8 * l.cell + (l.columns - 1) * l.gap_x;
}

// Where the lines of a day cell lie, in millimetres from the cell's top
// (the HTML page and the SVG drawing place them so): the day of month's top
// and baseline, the day of year's top and baseline (under it, right), and
// the MJD's top and baseline (at the bottom, right). Digits have no
// descent: a line's top is its baseline less 0.75 em, the digits' height
// with room.
struct DayCellLines {
  double inset;  // text from a cell's edges
  double day_top, day_base;
  double doy_top, doy_base, doy_bottom;
  double mjd_top, mjd_base;
};
constexpr DayCellLines CellLines(const PageLayout& l) {
  constexpr double inset = 0.35;
  const double day_base = inset + 0.75 * l.font_day;
  const double doy_top = day_base + 0.3 * l.font_day;  // clear of today's box
  const double doy_base = doy_top + 0.75 * l.font_doy;
  const double mjd_base = l.row - inset - 0.2 * l.font_mjd;
  return {inset, inset, day_base, doy_top, doy_base, doy_base, mjd_base - 0.75 * l.font_mjd,
          mjd_base};
}

struct CalendarPage {
  std::string title;  // "GNSS calendar 2019", "GNSS calendar April 2019", ...
  WeekNumbering numbering = WeekNumbering::kGps;
  std::vector<MonthGrid> months;      // 1, 3 or 12
  std::vector<DayNote> notes;         // of the days of the months, in date order
  std::optional<std::int32_t> today;  // MJD of the day to highlight, when a month holds it
  PageLayout layout{};
};

// The page of `months` (1, 3 consecutive, or the 12 of a year).
CalendarPage MakeCalendarPage(std::span<const CalendarMonth> months, WeekNumbering numbering,
                              std::optional<CalendarDate> today, const LeapSecondList& leaps);

// The markers of day `mjd` on the page, "a" or "a,b" ("" when it has no note).
std::string PageMarker(const CalendarPage& page, std::int32_t mjd);

// A length of the layout as text, to 0.01 mm without trailing zeros: "7.6", "22".
// Contract: |millimetres| < 1e9.
std::string LengthText(double millimetres);

// The line under a page's title that says how to read it:
// "Rows: GPS weeks, Sunday to Saturday. Each day: day of month, day of year, MJD.",
// then " Letters: the notes below." when the page has notes, and
// " Framed: today, 2019-04-17." when it shows today.
std::string PageKeyText(const CalendarPage& page);

// `text` for HTML and SVG markup: &, <, > and " as character references.
std::string MarkupEscaped(std::string_view text);

// What each day cell shows, for the page's key.
inline constexpr std::string_view kDayCellKey = "day of month, day of year, MJD";

}  // namespace tolmerand
