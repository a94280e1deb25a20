// The `--calendar [YYYY[-MM]]` command; its options are the rows of
// Tolmerand/calendar/CalendarOptions.h.
//
//   tolmerand --calendar 2019 --html --today none > gnss-2019.html
//   tolmerand --calendar --months 3 --mjd
//
// The days ending with a leap second are those of the leap-second list the
// program uses (the built-in table, or --leap-seconds FILE).
#pragma once

#include <iosfwd>

#include "Tolmerand/calendar/CalendarOptions.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

// The whole command: `argument` null for the month of today. Writes the
// calendar to `out` (the text styled for standard output) or one line
// "tolmerand: ..." to `err` (a year outside 1980-2199, a value that is no
// year or month, a --today that is no date of those years, three months
// reaching beyond them); returns the exit status, 0 or 1.
int RunCalendar(const char* argument, const CalendarOptions& options, const LeapSecondList& leaps,
                std::ostream& out, std::ostream& err);

}  // namespace tolmerand
