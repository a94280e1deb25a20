// The `--calendar [YYYY[-MM]]` command and the options it takes:
//
//   --html                    one standalone HTML page (Tolmerand/calendar/CalendarHtml.h)
//   --svg                     one SVG document (Tolmerand/calendar/CalendarSvg.h)
//   --months 1|3              with a month: it alone (1, the default), or the
//                             month before and the month after too (3, as `cal -3`)
//   --mjd                     terminal: a line of MJDs under each week (the pages
//                             always show the MJD)
//   --week-of gps|gal|bds     the week numbering of the rows (default gps)
//   --today none|YYYY-MM-DD   the day to highlight, and the month of a bare
//                             --calendar; default the system clock's date (UTC);
//                             none: no highlight, a page that does not change with the date
//
//   tolmerand --calendar 2019 --html --today none > gnss-2019.html
//   tolmerand --calendar --months 3 --mjd
//
// The days ending with a leap second are those of the leap-second list the
// program uses (the built-in table, or --leap-seconds FILE).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "Tolmerand/calendar/CalendarGrid.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

enum class CalendarOutput { kText, kHtml, kSvg };

struct CalendarOptions {
  CalendarOutput output = CalendarOutput::kText;
  int months = 1;  // 1 or 3
  bool mjd = false;
  WeekNumbering numbering = WeekNumbering::kGps;
  const char* today = nullptr;  // --today's value as given; null: the system clock
  unsigned given = 0;           // one bit per option of the table, for "given twice"
};

// True for the options that take a value (--months, --week-of, --today).
bool CalendarOptionTakesValue(std::string_view name);

// Adds an option given with --calendar: `name` is its long name without the
// dashes ("html", "svg", "months", "mjd", "week-of", "today"), `value` its
// value (null when none was given). Returns the usage error, e.g.
// "--months takes 1 or 3, not '2'", "missing value: --months takes 1|3",
// "--html given twice", or nothing.
std::optional<std::string> AddCalendarOption(CalendarOptions& options, std::string_view name,
                                             const char* value);

// The usage errors of the options taken together with the --calendar value
// (null when none): --months 3 needs a month, not a year.
std::optional<std::string> CheckCalendarOptions(const CalendarOptions& options,
                                                const char* calendar_value);

// The whole command: `argument` null for the month of today. Writes the
// calendar to `out` (the text styled for standard output) or one line
// "tolmerand: ..." to `err` (a year outside 1980-2199, a value that is no
// year or month, a --today that is no date of those years, three months
// reaching beyond them); returns the exit status, 0 or 1.
int RunCalendar(const char* argument, const CalendarOptions& options, const LeapSecondList& leaps,
                std::ostream& out, std::ostream& err);

}  // namespace tolmerand
