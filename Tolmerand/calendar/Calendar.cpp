/*
 * Renders month grids by GPS week as text and parses the calendar's command-line values. Each
 * month becomes a list of Lines built from MakeMonthGrid: heading, weekday names, then for each
 * week a row of day and day-of-year cells, with an optional MJD line below it. Each Line tracks
 * its width on screen apart from escape sequences, so that WriteCalendarMonths can pad a month to
 * kCalendarMonthWidth and set up to three months side by side, colour or not. The parsers check
 * shape, then year, then month and day, writing a one-line error that names the value.
 */
#include "Tolmerand/calendar/Calendar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Tolmerand/Process.h"
#include "gdata/TimeRules.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {
namespace {

// SGR codes 2 and 22 turn dim on and off, 7 and 27 reverse video; they are added straight to
// `text`, never through Append, so they add no width.
constexpr const char* kDim = "\x1b[2m";
constexpr const char* kDimOff = "\x1b[22m";
constexpr const char* kReverse = "\x1b[7m";
constexpr const char* kReverseOff = "\x1b[27m";

// One line of a grid and its width on screen (escape sequences excluded).
struct Line {
  std::string text;
  int width = 0;
};

// The width grows by the byte count of `visible`.
void Append(Line& line, std::string_view visible) {
  line.text.append(visible);
  line.width += static_cast<int>(visible.size());
}

void AppendNumber(Line& line, int value, int width, bool zeros) {
  char text[16];  // width <= 5, value < 10^5
  const int n =
      detail::WriteRightAligned(text, static_cast<std::uint32_t>(value), width, zeros ? '0' : ' ');
  line.text.append(text, static_cast<std::size_t>(n));
  line.width += n;
}

// "June 2018   MJD 58270   GPS weeks 2003-2007".
Line HeadingLine(CalendarMonth month, const MonthGrid& grid) {
  Line heading;
  Append(heading, MonthTitle(month));
  Append(heading, "   MJD ");
  Append(heading, std::to_string(grid.first));
  Append(heading, "   ");
  Append(heading, WeekRangeText(grid));
  return heading;
}

// " Week    Sun    Mon ...".
Line NamesLine() {
  Line names;
  Append(names, " Week");
  for (const std::string_view name : kWeekdayNames) {
    Append(names, "    ");
    Append(names, name);
  }
  return names;
}

// Week row `r` of `grid` (the week dimmed, the day `today_day` in reverse
// video when `style.colour`), and the line of its days' MJDs.
void WeekLines(const MonthGrid& grid, int r, int today_day, const CalendarStyle& style, Line& row,
               Line& mjds) {
  const std::optional<int> week = grid.weeks[static_cast<std::size_t>(r)];
  if (style.colour) row.text += kDim;
  // A row with no week (days before GPS week 0) shows "    -", five columns like a week number.
  if (week)
    AppendNumber(row, *week, 5, false);
  else
    Append(row, "    -");
  if (style.colour) row.text += kDimOff;
  Append(row, " ");
  // Six blanks match the row's five-column week and the blank after it, so each MJD sits under its
  // day.
  Append(mjds, "      ");
  // Each cell is seven columns: a blank, then "dd ddd" or six blanks, so a row is 6 + 7 × 7 = 55,
  // kCalendarMonthWidth.
  for (int c = 0; c < 7; ++c) {
    Append(row, " ");
    Append(mjds, " ");
    const int day = GridDay(grid, r, c);
    // Day 0 marks a cell outside the month.
    if (day == 0) {
      Append(row, "      ");
      Append(mjds, "      ");
      continue;
    }
    const bool highlight = style.colour && day == today_day;
    // Reverse video covers the day and the day of year, not the blank before them.
    if (highlight) row.text += kReverse;
    AppendNumber(row, day, 2, false);
    Append(row, " ");
    AppendNumber(row, GridDayOfYear(grid, day), 3, true);
    if (highlight) row.text += kReverseOff;
    Append(mjds, " ");
    AppendNumber(mjds, GridMjd(grid, r, c), 5, false);
  }
}

// The lines of one month: heading, column names, one row per week (and
// with `style.mjd`, a line of MJDs under each).
std::vector<Line> MonthLines(CalendarMonth month, const CalendarStyle& style) {
  const MonthGrid grid = MakeMonthGrid(month, style.numbering);
  int today_day = 0;
  // Today is highlighted only in the grid of its own year and month.
  if (style.today && style.today->year == month.year && style.today->month == month.month)
    today_day = style.today->day;
  std::vector<Line> lines{HeadingLine(month, grid), NamesLine()};
  for (int r = 0; r < grid.rows; ++r) {
    Line row, mjds;
    WeekLines(grid, r, today_day, style, row, mjds);
    lines.push_back(row);
    if (style.mjd) lines.push_back(mjds);
  }
  return lines;
}

// Writes a line without its trailing blanks.
void WriteTrimmed(std::ostream& out, const std::string& text) {
  // Blanks from empty cells at the end of a week and from the padding between months are dropped.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  out.write(text.data(), static_cast<std::streamsize>(end));
  out.put('\n');
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view s) {  // at most 4 digits
  int v = 0;
  for (const char c : s) v = v * 10 + (c - '0');
  return v;
}

// "year 1979 is outside the calendar's years 1980-2199". Appended piece by
// piece: GCC 12 warns falsely (-Wrestrict) on "x" + std::to_string.
std::string YearOutside(int year) {
  std::string text = "year ";
  text += std::to_string(year);
  text += " is outside ";
  text += CalendarYearsText();
  return text;
}

}  // namespace

void WriteCalendarMonth(std::ostream& out, int year, int month, const CalendarStyle& style) {
  for (const Line& line : MonthLines({year, month}, style)) WriteTrimmed(out, line.text);
}

void WriteCalendarMonths(std::ostream& out, std::span<const CalendarMonth> months,
                         const CalendarStyle& style) {
  // Three months across take 3 × 55 + 2 × 3 = 171 columns; any narrower width gives one month per
  // group.
  const bool across = style.width >= kCalendarRowWidth;
  const std::size_t per_group = across ? 3 : 1;
  for (std::size_t first = 0; first < months.size(); first += per_group) {
    // An empty line goes before every group but the first.
    if (first > 0) out.put('\n');
    std::vector<std::vector<Line>> group;
    std::size_t rows = 0;
    for (std::size_t m = first; m < std::min(first + per_group, months.size()); ++m) {
      group.push_back(MonthLines(months[m], style));
      // The group's height is its tallest month; a month with fewer weeks leaves its later lines
      // blank.
      rows = std::max(rows, group.back().size());
    }
    for (std::size_t r = 0; r < rows; ++r) {
      std::string text;
      for (std::size_t g = 0; g < group.size(); ++g) {
        int width = 0;
        // A month with no line at this row contributes width 0 and is padded with blanks across
        // its whole column.
        if (r < group[g].size()) {
          text += group[g][r].text;
          width = group[g][r].width;
        }
        if (g + 1 < group.size())
          text.append(static_cast<std::size_t>(kCalendarMonthWidth - width + 3), ' ');
      }
      WriteTrimmed(out, text);
    }
  }
}

void WriteCalendarYear(std::ostream& out, int year, const CalendarStyle& style) {
  std::array<CalendarMonth, 12> months;
  for (int m = 1; m <= 12; ++m) months[static_cast<std::size_t>(m - 1)] = {year, m};
  WriteCalendarMonths(out, months, style);
}

std::optional<CalendarRequest> ParseCalendarRequest(std::string_view text, std::string& error) {
  const std::size_t dash = text.find('-');
  const std::string_view year_text = text.substr(0, dash);
  const std::string_view month_text =
      dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
  const std::string shown = Printable(text);  // a message stays on its line
  // Shape only: exactly four digits, then if there is a dash one or two digits, so "2019-4" passes
  // while "2019-", "19" and "2019-123" do not.
  if (year_text.size() != 4 || !AllDigits(year_text) ||
      (dash != std::string_view::npos &&
       (month_text.empty() || month_text.size() > 2 || !AllDigits(month_text)))) {
    error = "calendar '" + shown + "' is not a year YYYY or a month YYYY-MM";
    return std::nullopt;
  }
  CalendarRequest request;
  request.year = ToInt(year_text);
  // A year of the right shape may still lie outside the calendar, e.g. 1979.
  if (!CalendarYearValid(request.year)) {
    error = YearOutside(request.year);
    (error += " (GPS week 0 to the end of ") += std::to_string(kCalendarLastYear) + ")";
    return std::nullopt;
  }
  if (dash != std::string_view::npos) {
    request.month = ToInt(month_text);
    // Two-digit months pass the shape test, so "2019-00" and "2019-13" are refused here.
    if (request.month < 1 || request.month > 12) {
      error = "month " + std::string(month_text) + " of calendar '" + shown + "' is not 1-12";
      return std::nullopt;
    }
  }
  return request;
}

std::optional<CalendarDate> ParseCalendarDate(std::string_view text, std::string& error) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !AllDigits(text.substr(0, 4)) ||
      !AllDigits(text.substr(5, 2)) || !AllDigits(text.substr(8, 2))) {
    error = "not a date YYYY-MM-DD";
    return std::nullopt;
  }
  const CalendarDate d{ToInt(text.substr(0, 4)), ToInt(text.substr(5, 2)),
                       ToInt(text.substr(8, 2))};
  // The month is checked before DaysInMonth is called with it; Example: 2019-02-29 gets length 28,
  // giving "day 29 is not 01-28 of 2019-02".
  if (!CalendarYearValid(d.year)) {
    error = YearOutside(d.year);
    return std::nullopt;
  }
  if (d.month < 1 || d.month > 12) {
    error = "month ";
    error += text.substr(5, 2);
    error += " is not 01-12";
    return std::nullopt;
  }
  const auto length = static_cast<int>(
      DaysInMonth(static_cast<std::int32_t>(d.year), static_cast<std::uint32_t>(d.month)));
  if (d.day < 1 || d.day > length) {
    error = "day ";
    error += text.substr(8, 2);
    error += " is not 01-";
    error += std::to_string(length);
    error += " of ";
    error += text.substr(0, 7);
    return std::nullopt;
  }
  return d;
}

CalendarDate TodayUtc() {
  // Flooring to whole days on system_clock, whose epoch is UTC, gives the UTC date.
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd(now);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool CalendarColour(int fd) {
  if (isatty(fd) == 0) return false;
  const char* no_color = std::getenv("NO_COLOR");
  // NO_COLOR set to any non-empty value turns colour off.
  return no_color == nullptr || no_color[0] == '\0';
}

int CalendarWidth(int fd) {
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    // errno is cleared so that an out-of-range value (ERANGE) can be told from a valid one.
    errno = 0;
    const long value = std::strtol(columns, &end, 10);
    // Only a whole number from 1 to 100000 counts; anything else falls through to the terminal's
    // width.
    if (end != columns && *end == '\0' && errno == 0 && value > 0 && value <= 100000)
      return static_cast<int>(value);
  }
  winsize size{};
  // A terminal that reports zero columns falls back to 80.
  if (isatty(fd) != 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace tolmerand
