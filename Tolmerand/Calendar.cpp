#include "Tolmerand/Calendar.h"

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

#include "Tolmerand/EpochInput.h"
#include "gdata/TimeRules.h"
#include "gdata/TimeScale.h"
#include "gdata/detail/DigitPairs.h"

namespace tolmerand {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr const char* kDim = "\x1b[2m";
constexpr const char* kDimOff = "\x1b[22m";
constexpr const char* kReverse = "\x1b[7m";
constexpr const char* kReverseOff = "\x1b[27m";

// The last day of the calendar must be a day the library converts.
static_assert(kCalendarLastYear + 1 == tcns::MaxYear);

// One line of a grid and its width on screen (escape sequences excluded).
struct Line {
  std::string text;
  int width = 0;
};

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

// GPS week of an MJD day; nothing before week 0.
std::optional<int> GpsWeekOf(std::uint32_t mjday) {
  if (mjday < static_cast<std::uint32_t>(kMjdGpsEpoch)) return std::nullopt;
  const std::int64_t days = static_cast<std::int64_t>(mjday) - kMjdGpsEpoch;  // [0, 80348]
  return gps2gpsweek(GpsTime{days * kNanosPerDay}).week;
}

// The lines of one month: heading, column names, one row per GPS week.
std::vector<Line> MonthLines(int year, int month, const CalendarStyle& style) {
  const int leap = LeapYear(static_cast<std::int32_t>(year));  // [0, 1]
  const int days_before = month_day[leap][month - 1];          // [0, 335]
  const int length = month_day[leap][month] - days_before;     // [28, 31]
  const auto first = static_cast<std::uint32_t>(
      civil2mjd(year, static_cast<std::uint32_t>(month), 1));  // [44239, 124562]
  const std::uint32_t last = first + static_cast<std::uint32_t>(length - 1);
  const std::uint32_t row_start = first - mjd2weekday(static_cast<std::int32_t>(first));

  int today_day = 0;
  if (style.today && style.today->year == year && style.today->month == month)
    today_day = style.today->day;

  std::vector<Line> lines;
  Line heading;
  Append(heading, kMonthNames[static_cast<std::size_t>(month - 1)]);
  Append(heading, " ");
  Append(heading, std::to_string(year));
  Append(heading, "   MJD ");
  Append(heading, std::to_string(first));
  const std::optional<int> first_week =
      GpsWeekOf(std::max(row_start, static_cast<std::uint32_t>(kMjdGpsEpoch)));
  const std::optional<int> last_week = GpsWeekOf(last);
  Append(heading, "   GPS weeks ");
  Append(heading, std::to_string(*first_week));
  Append(heading, "-");
  Append(heading, std::to_string(*last_week));
  lines.push_back(heading);

  Line names;
  Append(names, " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat");
  lines.push_back(names);

  for (std::uint32_t start = row_start; start <= last; start += 7) {
    Line row;
    const std::optional<int> week = GpsWeekOf(start);
    if (style.colour) row.text += kDim;
    if (week)
      AppendNumber(row, *week, 5, false);
    else
      Append(row, "    -");
    if (style.colour) row.text += kDimOff;
    Append(row, " ");
    for (std::uint32_t d = start; d < start + 7; ++d) {
      Append(row, " ");
      if (d < first || d > last) {
        Append(row, "      ");
        continue;
      }
      const int day = static_cast<int>(d - first) + 1;  // [1, 31]
      const bool highlight = style.colour && day == today_day;
      if (highlight) row.text += kReverse;
      AppendNumber(row, day, 2, false);
      Append(row, " ");
      AppendNumber(row, days_before + day, 3, true);
      if (highlight) row.text += kReverseOff;
    }
    lines.push_back(row);
  }
  return lines;
}

// Writes a line without its trailing blanks.
void WriteTrimmed(std::ostream& out, const std::string& text) {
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

}  // namespace

bool CalendarYearValid(int year) { return year >= kCalendarFirstYear && year <= kCalendarLastYear; }

void WriteCalendarMonth(std::ostream& out, int year, int month, const CalendarStyle& style) {
  for (const Line& line : MonthLines(year, month, style)) WriteTrimmed(out, line.text);
}

void WriteCalendarYear(std::ostream& out, int year, const CalendarStyle& style) {
  const bool across = style.width >= kCalendarRowWidth;
  const int per_group = across ? 3 : 1;
  for (int first = 1; first <= 12; first += per_group) {
    if (first > 1) out.put('\n');
    std::vector<std::vector<Line>> group;
    std::size_t rows = 0;
    for (int m = first; m < first + per_group; ++m) {
      group.push_back(MonthLines(year, m, style));
      rows = std::max(rows, group.back().size());
    }
    for (std::size_t r = 0; r < rows; ++r) {
      std::string text;
      for (std::size_t g = 0; g < group.size(); ++g) {
        int width = 0;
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

std::optional<CalendarRequest> ParseCalendarRequest(std::string_view text, std::string& error) {
  const std::size_t dash = text.find('-');
  const std::string_view year_text = text.substr(0, dash);
  const std::string_view month_text =
      dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
  const std::string shown = Printable(text);  // a message stays on its line
  if (year_text.size() != 4 || !AllDigits(year_text) ||
      (dash != std::string_view::npos &&
       (month_text.empty() || month_text.size() > 2 || !AllDigits(month_text)))) {
    error = "calendar '" + shown + "' is not a year YYYY or a month YYYY-MM";
    return std::nullopt;
  }
  CalendarRequest request;
  request.year = ToInt(year_text);
  if (!CalendarYearValid(request.year)) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "x" + std::to_string.
    error = "year ";
    error += std::to_string(request.year);
    error += " is outside the calendar's years ";
    error += std::to_string(kCalendarFirstYear);
    error += '-';
    error += std::to_string(kCalendarLastYear);
    (error += " (GPS week 0 to the end of ") += std::to_string(kCalendarLastYear) + ")";
    return std::nullopt;
  }
  if (dash != std::string_view::npos) {
    request.month = ToInt(month_text);
    if (request.month < 1 || request.month > 12) {
      error = "month " + std::string(month_text) + " of calendar '" + shown + "' is not 1-12";
      return std::nullopt;
    }
  }
  return request;
}

CalendarDate TodayUtc() {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd(now);
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool CalendarColour(int fd) {
  if (isatty(fd) == 0) return false;
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || no_color[0] == '\0';
}

int CalendarWidth(int fd) {
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && errno == 0 && value > 0 && value <= 100000)
      return static_cast<int>(value);
  }
  winsize size{};
  if (isatty(fd) != 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

int RunCalendar(const char* argument, std::ostream& out, std::ostream& err) {
  const CalendarDate today = TodayUtc();
  CalendarRequest request{today.year, today.month};
  if (argument != nullptr) {
    std::string error;
    const std::optional<CalendarRequest> parsed = ParseCalendarRequest(argument, error);
    if (!parsed) {
      err << "tolmerand: " << error << '\n';
      return 1;
    }
    request = *parsed;
  } else if (!CalendarYearValid(today.year)) {
    err << "tolmerand: today's year " << today.year << " is outside the calendar's years "
        << kCalendarFirstYear << '-' << kCalendarLastYear << '\n';
    return 1;
  }
  CalendarStyle style;
  style.today = today;
  style.colour = CalendarColour(STDOUT_FILENO);
  style.width = CalendarWidth(STDOUT_FILENO);
  if (request.month == 0)
    WriteCalendarYear(out, request.year, style);
  else
    WriteCalendarMonth(out, request.year, request.month, style);
  return 0;
}

}  // namespace tolmerand
