// The options of `--calendar [YYYY[-MM]]`, one row each: the command line
// takes its getopt entries, its --help paragraphs and its synopsis from these
// rows (Tolmerand/cli/Options.cpp).
//
//   --html                    one standalone HTML page (Tolmerand/calendar/CalendarHtml.h)
//   --svg                     one SVG document (Tolmerand/calendar/CalendarSvg.h)
//   --months 1|3              with a month: it alone (1, the default), or the
//                             month before and the month after too (3, as `cal -3`)
//   --mjd                     terminal: a line of MJDs under each week (the pages
//                             always show the MJD); outside --calendar the input form
//   --week-of gps|gal|bds     the week numbering of the rows (default gps)
//   --today none|YYYY-MM-DD   the day to highlight, and the month of a bare
//                             --calendar; default the system clock's date (UTC);
//                             none: no highlight, a page that does not change with the date
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Tolmerand/calendar/CalendarGrid.h"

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

// What an option sets: the usage error, or nothing.
using CalendarApplied = std::optional<std::string>;

namespace calendar_option {
CalendarApplied SetHtml(CalendarOptions& o, const char* value);
CalendarApplied SetSvg(CalendarOptions& o, const char* value);
CalendarApplied SetMonths(CalendarOptions& o, const char* value);
CalendarApplied SetMjd(CalendarOptions& o, const char* value);
CalendarApplied SetWeekOf(CalendarOptions& o, const char* value);
CalendarApplied SetToday(CalendarOptions& o, const char* value);
}  // namespace calendar_option

struct CalendarOptionRow {
  std::string_view name;    // the long name without "--"
  std::string_view values;  // the values it takes, as --help names them; empty: none
  bool alternative;         // excludes the option before it: "[--html | --svg]"
  // The --help paragraph; empty for --mjd, an input form named by --calendar's.
  std::string_view help;
  CalendarApplied (*apply)(CalendarOptions& o, const char* value);
};

inline constexpr std::array<CalendarOptionRow, 6> kCalendarOptions = {{
    {"html", "", false,
     "with --calendar: one standalone HTML page to print (a year on one landscape A4 or Letter "
     "page) or to publish",
     calendar_option::SetHtml},
    {"svg", "", true, "with --calendar: one SVG document", calendar_option::SetSvg},
    {"months", "1|3", false,
     "with --calendar: the month alone, or with the months before and after it",
     calendar_option::SetMonths},
    {"mjd", "", false, "", calendar_option::SetMjd},
    {"week-of", "gps|gal|bds", false, "with --calendar: GPS, Galileo or BeiDou weeks on the rows",
     calendar_option::SetWeekOf},
    {"today", "none|YYYY-MM-DD", false,
     "with --calendar: the day to highlight (default: the system clock's date, UTC), none for "
     "no highlight",
     calendar_option::SetToday},
}};
static_assert(kCalendarOptions.size() <= 8 * sizeof(CalendarOptions::given));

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

}  // namespace tolmerand
