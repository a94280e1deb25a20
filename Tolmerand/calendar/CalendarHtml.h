// GNSS calendar as a standalone HTML page, to print or to publish.
//
// One HTML5 document, UTF-8, its CSS inline, without script or any external
// resource. A year prints on one landscape page, A4 or Letter (`@page`: 7 mm
// margins), its months four across; three months go three across; a month
// alone gets large cells. Each month is one table: a caption (the month, the
// MJD of its 1st and its weeks, as in the terminal heading), a header row
// (`Week`, Sunday to Saturday) and one row per week, its week number in a
// row header cell and the seven days, those of another month left empty:
//
//   <table>
//   <caption><span class="mn">April 2019</span>
//     <span class="mi">  MJD 58574   GPS weeks 2047-2051</span></caption>
//   <thead><tr><th scope="col">Week</th><th scope="col">Sun</th>...</tr></thead>
//   <tbody>
//   <tr><th scope="row">2047</th><td class="x"></td>
//     <td><span class="d">1</span> <span class="y">091</span> <span class="m">58574</span></td>
//     ...</tr>
//
// Each day shows its day of month (bold), its day of year and, in small type,
// its MJD; a day with a note (a GPS week rollover, a leap second) carries the
// note's letter (`<span class="n">a</span>`), and the notes follow the months
// in a list. Today, when on the page, is the cell of class "t": framed,
// shaded, its day of month white on black. Only black, white and greys: the
// page reads the same in grey scale.
#pragma once

#include <iosfwd>

#include "Tolmerand/calendar/CalendarGrid.h"

namespace tolmerand {

// Writes the page as one HTML document.
void WriteCalendarHtml(std::ostream& out, const CalendarPage& page);

}  // namespace tolmerand
