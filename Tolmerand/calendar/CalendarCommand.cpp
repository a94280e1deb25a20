#include "Tolmerand/calendar/CalendarCommand.h"

#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Tolmerand/Process.h"
#include "Tolmerand/calendar/Calendar.h"
#include "Tolmerand/calendar/CalendarHtml.h"
#include "Tolmerand/calendar/CalendarSvg.h"

namespace tolmerand {
namespace {

// --today: "none" (nothing, no error) or a date of the calendar's years.
std::optional<CalendarDate> ParseToday(std::string_view text, std::string& error) {
  if (text == "none") return std::nullopt;
  std::optional<CalendarDate> date = ParseCalendarDate(text, error);
  if (!date) {
    std::string reason = std::move(error);
    error = "--today ";
    error += Printable(text);
    error += ": ";
    error += reason;
    if (reason.rfind("not a date", 0) == 0) error += " (or none)";
  }
  return date;
}

// The month `offset` months from `m`.
CalendarMonth MonthAfter(CalendarMonth m, int offset) {
  const int index = m.year * 12 + (m.month - 1) + offset;
  return {index / 12, index % 12 + 1};
}

// The day to highlight into `today` (--today, else the system clock's);
// false after the message of a --today that is no date.
bool ReadToday(const CalendarOptions& options, std::optional<CalendarDate>& today,
               std::ostream& err) {
  today = TodayUtc();
  if (options.today == nullptr) return true;
  std::string error;
  today = ParseToday(options.today, error);
  if (error.empty()) return true;
  err << "tolmerand: " << error << '\n';
  return false;
}

// The year or month asked for: `argument`, else the month of `base`; nullopt
// after the message.
std::optional<CalendarRequest> ReadRequest(const char* argument, CalendarDate base,
                                           std::ostream& err) {
  if (argument == nullptr) {
    if (CalendarYearValid(base.year)) return CalendarRequest{base.year, base.month};
    err << "tolmerand: today's year " << base.year << " is outside " << CalendarYearsText() << '\n';
    return std::nullopt;
  }
  std::string error;
  const std::optional<CalendarRequest> parsed = ParseCalendarRequest(argument, error);
  if (!parsed) err << "tolmerand: " << error << '\n';
  return parsed;
}

// The months shown: the twelve of a year, or a month and with --months 3 the
// months around it; false after the message of one beyond the calendar's years.
bool ShownMonths(CalendarRequest request, const CalendarOptions& options,
                 std::vector<CalendarMonth>& months, std::ostream& err) {
  if (request.month == 0) {
    for (int m = 1; m <= 12; ++m) months.push_back({request.year, m});
    return true;
  }
  const int around = options.months / 2;  // 0 or 1
  for (int k = -around; k <= around; ++k) {
    const CalendarMonth m = MonthAfter({request.year, request.month}, k);
    if (!CalendarYearValid(m.year)) {
      err << "tolmerand: --months " << options.months << ": " << MonthTitle(m) << " is outside "
          << CalendarYearsText() << '\n';
      return false;
    }
    months.push_back(m);
  }
  return true;
}

// The months as text styled for standard output, or as a page.
void WriteMonths(std::ostream& out, const std::vector<CalendarMonth>& months,
                 const CalendarOptions& options, std::optional<CalendarDate> today,
                 const LeapSecondList& leaps) {
  if (options.output == CalendarOutput::kText) {
    CalendarStyle style;
    style.today = today;
    style.colour = CalendarColour(STDOUT_FILENO);
    style.width = CalendarWidth(STDOUT_FILENO);
    style.mjd = options.mjd;
    style.numbering = options.numbering;
    WriteCalendarMonths(out, months, style);
    return;
  }
  const CalendarPage page = MakeCalendarPage(months, options.numbering, today, leaps);
  if (options.output == CalendarOutput::kHtml)
    WriteCalendarHtml(out, page);
  else
    WriteCalendarSvg(out, page);
}

}  // namespace

int RunCalendar(const char* argument, const CalendarOptions& options, const LeapSecondList& leaps,
                std::ostream& out, std::ostream& err) {
  std::optional<CalendarDate> today;
  if (!ReadToday(options, today, err)) return 1;
  const std::optional<CalendarRequest> request =
      ReadRequest(argument, today ? *today : TodayUtc(), err);
  std::vector<CalendarMonth> months;
  if (!request || !ShownMonths(*request, options, months, err)) return 1;
  WriteMonths(out, months, options, today, leaps);
  return 0;
}

}  // namespace tolmerand
