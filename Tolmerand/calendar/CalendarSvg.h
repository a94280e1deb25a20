// GNSS calendar as one SVG document, to embed in a page or a report.
//
// The content of the HTML page (Tolmerand/calendar/CalendarHtml.h) drawn at the same
// sizes, in millimetres (1 user unit = 1 mm): the title and the key, then each
// month as a group `<g class="month">` holding its caption, the weekday names
// and, row by row, the week number and each day's day of month, day of year,
// note letter and MJD, in that order; the notes last. Today, when on the page,
// is a shaded and framed cell. Black, white and greys only. The text is real
// `<text>` (selectable, searchable), in DejaVu Sans or the viewer's sans-serif;
// the key and the notes are broken into lines by an estimate of their width.
//
//   $ tolmerand --calendar 2019-04 --svg
//   <?xml version="1.0" encoding="UTF-8"?>
//   <svg xmlns="http://www.w3.org/2000/svg" width="270mm" height="186.4mm"
//     viewBox="0 0 270 186.4" font-family="DejaVu Sans, ...">
//   ...
//   <g class="month" transform="translate(7,36.7)">
//   <text class="mn" x="0" y="7.5">April 2019</text>...
#pragma once

#include <iosfwd>

#include "Tolmerand/calendar/CalendarGrid.h"

namespace tolmerand {

// Writes the page as one SVG document (UTF-8, an XML declaration first).
void WriteCalendarSvg(std::ostream& out, const CalendarPage& page);

}  // namespace tolmerand
