#include "Tolmerand/calendar/CalendarGrid.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gdata/TimeRules.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {
namespace {

// The last day of the calendar must be a day the library converts.
static_assert(kCalendarLastYear + 1 == tcns::MaxYear);

// Page sizes in millimetres; see PageLayout. Widths: 8 columns per month,
// at most 265 mm across (Letter landscape less 7 mm margins); a year's
// height, 3 rows of months of 6 weeks, at most about 180 mm, which leaves
// room for the title and a few notes on A4 landscape (196 mm less margins)
// and fills most of the page. The day of year, the number looked up most,
// is as large as the day of month, and so are the week numbers.
constexpr PageLayout kYearLayout{4, 8.0, 7.8, 3.6, 5.0, 2.9, 3.0, 2.2, 2.2, 1.7, 2.2, 1.8, 3.0};
constexpr PageLayout kThreeLayout{3, 10.4, 9.5, 4.5, 6.5, 6.0, 4.0, 2.9, 2.9, 2.2, 2.9, 2.5, 4.2};
constexpr PageLayout kMonthLayout{1, 32.0, 22.0, 7.0, 10.0, 0.0, 4.0, 9.0, 9.0, 4.4, 9.0, 4.5, 7.0};

constexpr double YearHeight(const PageLayout& l) {
  return 3 * (l.caption + l.head + kMaxGridRows * l.row) + 2 * l.gap_y;
}
// A day cell holds three lines (CellLines): the day of month in bold at the
// top left, the day of year under it at the right, the MJD at the bottom
// right. Each fits the width with room to spare, in DejaVu Sans (digits
// 0.636 em, 0.696 em in bold) and the narrower Liberation Sans; the week
// number, five digits in bold, too; and the three lines fit the height.
constexpr bool CellFits(const PageLayout& l) {
  return 2 * 0.696 * l.font_day + 0.6 <= l.cell && 3 * 0.636 * l.font_doy + 0.6 <= l.cell &&
         5 * 0.696 * l.font_week + 0.3 <= l.cell && 5 * 0.636 * l.font_mjd + 0.8 <= l.cell &&
         CellLines(l).mjd_top - CellLines(l).doy_bottom >= 0.1 * l.font_doy;
}
constexpr bool WeeksAndDaysOfYearProminent(const PageLayout& l) {
  return l.font_doy >= l.font_day && l.font_week >= l.font_day;
}
static_assert(PageWidth(kYearLayout) <= 265 && PageWidth(kThreeLayout) <= 265 &&
              PageWidth(kMonthLayout) <= 265);
static_assert(YearHeight(kYearLayout) <= 180);
static_assert(CellFits(kYearLayout) && CellFits(kThreeLayout) && CellFits(kMonthLayout));
static_assert(WeeksAndDaysOfYearProminent(kYearLayout) &&
              WeeksAndDaysOfYearProminent(kThreeLayout) &&
              WeeksAndDaysOfYearProminent(kMonthLayout));

std::string Number(std::int32_t v) { return std::to_string(v); }

}  // namespace

bool CalendarYearValid(int year) { return year >= kCalendarFirstYear && year <= kCalendarLastYear; }

std::string CalendarYearsText() {
  std::string text = "the calendar's years ";
  text += Number(kCalendarFirstYear);
  text += '-';
  text += Number(kCalendarLastYear);
  return text;
}

const WeekNumberingRow& WeekNumberingOf(WeekNumbering numbering) {
  return *WeekNumberingRowOf(numbering);  // a calendar's numbering has a row
}

std::optional<WeekNumbering> WeekNumberingFromKey(std::string_view key) {
  if (const WeekNumberingRow* row = WeekNumberingRowOf(key)) return row->system;
  return std::nullopt;
}

std::string WeekNumberingKeys() {
  std::string keys;
  for (const WeekNumberingRow& row : kWeekNumberings) {
    if (!keys.empty()) keys += '|';
    keys += row.key;
  }
  return keys;
}

std::optional<int> CalendarWeek(WeekNumbering numbering, std::int32_t mjd) {
  const std::int64_t noon =
      (static_cast<std::int64_t>(mjd) - kMjdGpsEpoch) * kNanosPerDay + kNanosPerDay / 2;
  const WeekTime w = WeekNumberingOf(numbering).week_of(GpsTime{noon});
  if (w.week < 0) return std::nullopt;
  return w.week;
}

MonthGrid MakeMonthGrid(CalendarMonth month, WeekNumbering numbering) {
  MonthGrid g;
  g.month = month;
  g.numbering = numbering;
  const auto year = static_cast<std::int32_t>(month.year);
  const auto m = static_cast<std::uint32_t>(month.month);
  g.days_before = static_cast<int>(DayOfYear({year, m, 1})) - 1;
  g.length = static_cast<int>(DaysInMonth(year, m));
  g.first = civil2mjd(year, m, 1);
  g.row_start = g.first - static_cast<std::int32_t>(mjd2weekday(g.first));
  g.rows = (GridLast(g) - g.row_start) / 7 + 1;  // [4, 6]
  for (int r = 0; r < g.rows; ++r) {
    const std::optional<int> week = CalendarWeek(numbering, g.row_start + 7 * r);
    g.weeks[static_cast<std::size_t>(r)] = week;
    if (week && !g.first_week) g.first_week = week;
    if (week) g.last_week = week;
  }
  return g;
}

std::int32_t GridMjd(const MonthGrid& grid, int row, int column) {
  return grid.row_start + 7 * row + column;
}

int GridDay(const MonthGrid& grid, int row, int column) {
  const std::int32_t d = GridMjd(grid, row, column);
  if (d < grid.first || d > GridLast(grid)) return 0;
  return d - grid.first + 1;
}

std::string MonthTitle(CalendarMonth month) {
  std::string title(kMonthNames[static_cast<std::size_t>(month.month - 1)]);
  title += ' ';
  title += Number(month.year);
  return title;
}

std::string WeekRangeText(const MonthGrid& grid) {
  std::string text(WeekNumberingOf(grid.numbering).name);
  text += " weeks ";
  if (!grid.first_week) return text + '-';
  text += Number(*grid.first_week);
  text += '-';
  text += Number(*grid.last_week);
  return text;
}

std::vector<DayNote> DayNotes(std::int32_t first, std::int32_t last, const LeapSecondList& leaps) {
  std::vector<DayNote> notes;
  // The first day of GPS weeks 1024, 2048, ...: the 10-bit week wraps to 0.
  for (std::int32_t week = kGpsWeeksPerRollover;; week += kGpsWeeksPerRollover) {
    const std::int32_t day = kMjdGpsEpoch + 7 * week;
    if (day > last) break;
    if (day >= first) notes.push_back({day, DayNoteKind::kGpsRollover, week, 0, 0});
  }
  // A change of TAI - UTC from day `mjd` on: day `mjd - 1` ends with the leap second.
  for (std::size_t i = 1; i < leaps.size(); ++i) {
    const std::int32_t day = leaps[i].mjd - 1;
    if (day < first || day > last) continue;
    const std::int32_t before = leaps[i - 1].tai_minus_utc - LeapSecondList::kTaiMinusGps;
    notes.push_back({day, DayNoteKind::kLeapSecond, 0, before,
                     leaps[i].tai_minus_utc - leaps[i - 1].tai_minus_utc});
  }
  std::stable_sort(notes.begin(), notes.end(),
                   [](const DayNote& a, const DayNote& b) { return a.mjd < b.mjd; });
  return notes;
}

std::string IsoDate(std::int32_t mjd) {
  const CivilDate d = mjd2civil(mjd);
  char text[10];
  detail::WriteDigits(text, static_cast<std::uint32_t>(d.year), 4);
  text[4] = '-';
  detail::WriteDigits(text + 5, d.month, 2);
  text[7] = '-';
  detail::WriteDigits(text + 8, d.day, 2);
  return std::string(text, sizeof text);
}

std::string DayNoteText(const DayNote& note) {
  std::string text = IsoDate(note.mjd);
  if (note.kind == DayNoteKind::kGpsRollover) {
    text += ": GPS week rollover, week ";
    text += Number(note.gps_week);
    text += " begins: the 10-bit week number of the navigation message returns to 0";
    return text;
  }
  text += note.leap_seconds > 0 ? ": ends with a leap second, 23:59:60 UTC"
                                : ": ends at 23:59:58 UTC, a leap second removed";
  text += "; GPS-UTC ";
  text += Number(note.gps_minus_utc);
  text += " s, then ";
  text += Number(note.gps_minus_utc + note.leap_seconds);
  text += " s";
  return text;
}

std::string NoteMarker(std::size_t index) {
  std::string marker;
  std::size_t n = index + 1;  // bijective base 26: a..z, aa..az, ...
  while (n > 0) {
    --n;
    marker.insert(marker.begin(), static_cast<char>('a' + n % 26));
    n /= 26;
  }
  return marker;
}

CalendarPage MakeCalendarPage(std::span<const CalendarMonth> months, WeekNumbering numbering,
                              std::optional<CalendarDate> today, const LeapSecondList& leaps) {
  CalendarPage page;
  page.numbering = numbering;
  for (const CalendarMonth m : months) page.months.push_back(MakeMonthGrid(m, numbering));
  const MonthGrid& first = page.months.front();
  const MonthGrid& last = page.months.back();
  page.title = "GNSS calendar ";
  if (page.months.size() == 12) {
    page.title += Number(first.month.year);
    page.layout = kYearLayout;
  } else if (page.months.size() == 1) {
    page.title += MonthTitle(first.month);
    page.layout = kMonthLayout;
  } else {
    page.title += MonthTitle(first.month);
    page.title += " to ";
    page.title += MonthTitle(last.month);
    page.layout = kThreeLayout;
  }
  page.notes = DayNotes(first.first, GridLast(last), leaps);
  if (today && CalendarYearValid(today->year)) {
    const std::int32_t day = civil2mjd(today->year, static_cast<std::uint32_t>(today->month),
                                       static_cast<std::uint32_t>(today->day));
    if (day >= first.first && day <= GridLast(last)) page.today = day;
  }
  return page;
}

std::string PageMarker(const CalendarPage& page, std::int32_t mjd) {
  std::string markers;
  for (std::size_t i = 0; i < page.notes.size(); ++i) {
    if (page.notes[i].mjd != mjd) continue;
    if (!markers.empty()) markers += ',';
    markers += NoteMarker(i);
  }
  return markers;
}

std::string LengthText(double millimetres) {
  // printf's %.2f rounds the exact binary value, as std::to_chars does, and is
  // there in every C++ library (the WebAssembly build's has no floating-point
  // to_chars); the program sets no locale, so the point is '.'.
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.2f", millimetres);
  std::string_view t(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (t.back() == '0') t.remove_suffix(1);
  if (t.back() == '.') t.remove_suffix(1);
  return std::string(t);
}

std::string PageKeyText(const CalendarPage& page) {
  std::string text = "Rows: ";
  text += WeekNumberingOf(page.numbering).name;
  text += " weeks, Sunday to Saturday. Each day: ";
  text += kDayCellKey;
  text += '.';
  if (!page.notes.empty()) text += " Letters: the notes below.";
  if (page.today) {
    text += " Framed: today, ";
    text += IsoDate(*page.today);
    text += '.';
  }
  return text;
}

std::string MarkupEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace tolmerand
