/*
 * Writes a CalendarPage as one HTML document. WriteCalendarHtml emits the head, the layout's
 * millimetres as CSS custom properties (WriteSizes) followed by the fixed style sheet, one table
 * per month (WriteMonth), and then a footer of notes. Texts taken from the page are passed through
 * MarkupEscaped, while numbers are written directly. Cell letters and footer letters both come
 * from NoteMarker applied to an index into page.notes, so each letter in a cell matches the same
 * letter in the list.
 */
#include "Tolmerand/calendar/CalendarHtml.h"

#include <ostream>
#include <string>

#include "gdata/detail/DigitPairs.h"

namespace tolmerand {
namespace {

// The style sheet after the page's sizes (custom properties, in mm). Black,
// white and greys only; backgrounds printed as shown.
constexpr const char* kStyle = R"(@page { size: landscape; margin: 7mm; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; -webkit-print-color-adjust: exact; print-color-adjust: exact;
  font-family: "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif;
  font-variant-numeric: tabular-nums; }
body { margin: 0; }
@media screen { body { margin: 7mm;
  width: calc(var(--cols) * 8 * var(--cell) + (var(--cols) - 1) * var(--gx)); } }
h1 { font-size: var(--title); margin: 0 0 1mm; }
header p { font-size: var(--fh); margin: 0 0 var(--gy); }
main { display: grid; grid-template-columns: repeat(var(--cols), calc(8 * var(--cell)));
  column-gap: var(--gx); row-gap: var(--gy); align-items: start; }
table { width: calc(8 * var(--cell)); table-layout: fixed; border-collapse: collapse;
  break-inside: avoid; }
caption { caption-side: top; text-align: left; white-space: nowrap; height: var(--cap);
  line-height: var(--cap); }
.mn { font-weight: bold; font-size: var(--fc); }
.mi { font-size: var(--fh); white-space: pre; }
thead th { height: var(--head); font-size: var(--fh); font-weight: normal; text-align: center;
  border: 0.2mm solid #888; padding: 0; }
tbody th { height: var(--row); font-size: var(--fw); font-weight: bold; text-align: center;
  vertical-align: middle; background: #e4e4e4; border: 0.2mm solid #888; padding: 0; }
td { position: relative; height: var(--row); border: 0.2mm solid #888; padding: 0; }
td.x { border-color: #ccc; }
td span { position: absolute; line-height: 1; white-space: nowrap; }
.d { left: 0.12em; top: 0.1em; font-weight: bold; font-size: var(--fd); }
.y { right: 0.15em; top: var(--ytop); font-size: var(--fy); }
.n { left: 0.2em; bottom: 0.15em; font-size: var(--fm); font-weight: bold; font-style: italic; }
.m { right: 0.15em; bottom: 0.15em; font-size: var(--fm); color: #333; }
td.t { background: #cfcfcf; outline: 0.35mm solid #000; outline-offset: -0.35mm; }
td.t .d { background: #000; color: #fff; padding: 0 0.1em; }
footer { font-size: var(--fh); margin-top: var(--gy); }
footer ol { list-style: none; margin: 0; padding: 0; }
footer li .n { font-weight: bold; font-style: italic; }
)";

void WriteEscaped(std::ostream& out, std::string_view text) { out << MarkupEscaped(text); }

// Writes `value` zero-padded to exactly `width` digits. Day of year 91 with width 3 becomes "091",
// so the day-of-year column keeps a fixed number of digits.
void WriteDigitsTo(std::ostream& out, int value, int width) {
  char text[8];  // width <= 5
  detail::WriteDigits(text, static_cast<std::uint32_t>(value), width);
  out.write(text, width);
}

// The sizes in units --u: a millimetre on paper; on a screen, the page's
// width over the window's less its margins and a scroll bar, so that it fills the
// window's width (a year about 1.5 times its printed size on a
// 1600-pixel-wide screen).
void WriteSizes(std::ostream& out, const PageLayout& l) {
  // Each length is written as a multiple of --u, so redefining --u for screens rescales every size
  // at once. For example, cell 8.0 becomes "--cell: calc(8 * var(--u));", because LengthText drops
  // trailing zeros.
  const auto size = [&out](const char* name, double mm) {
    out << "  --" << name << ": calc(" << LengthText(mm) << " * var(--u));\n";
  };
  out << ":root {\n  --u: 1mm;\n  --cols: " << l.columns << ";\n";
  size("cell", l.cell);
  size("row", l.row);
  size("head", l.head);
  size("cap", l.caption);
  size("gx", l.gap_x);
  size("gy", l.gap_y);
  size("fd", l.font_day);
  size("fy", l.font_doy);
  size("fm", l.font_mjd);
  size("fw", l.font_week);
  size("fh", l.font_head);
  size("fc", l.font_caption);
  // the day of year's line under the day of month's: its baseline, about
  // 0.85 em below the top of a box of line height 1
  size("ytop", CellLines(l).doy_base - 0.85 * l.font_doy);
  // The page title is 1.6 times the month caption's font; for the year layout, 1.6 × 3.0 gives
  // 4.8.
  size("title", 1.6 * l.font_caption);
  // On screen, one unit is the window width less two 7 mm margins and 20 px, divided by the page
  // width in mm. For the year layout, PageWidth is 4·8·8.0 + 3·2.9 = 264.7, so 264.7 units fill
  // that width.
  out << "}\n@media screen { :root { --u: calc((100vw - 14mm - 20px) / " << LengthText(PageWidth(l))
      << "); } }\n";
}

void WriteMonth(std::ostream& out, const CalendarPage& page, const MonthGrid& grid) {
  out << "<table>\n<caption><span class=\"mn\">" << MonthTitle(grid.month)
      << "</span> <span class=\"mi\">  MJD " << grid.first << "   " << WeekRangeText(grid)
      << "</span></caption>\n<thead><tr><th scope=\"col\">Week</th>";
  // The header cells follow kWeekdayNames, Sunday first, matching column 0 = Sunday in GridMjd.
  for (const std::string_view name : kWeekdayNames) out << "<th scope=\"col\">" << name << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (int r = 0; r < grid.rows; ++r) {
    out << "<tr><th scope=\"row\">";
    // A row before week 0 of the numbering has no week and shows "-".
    if (const std::optional<int> week = grid.weeks[static_cast<std::size_t>(r)])
      out << *week;
    else
      out << '-';
    out << "</th>";
    for (int c = 0; c < 7; ++c) {
      const int day = GridDay(grid, r, c);
      // A day of a neighbouring month is an empty cell of class "x", drawn with a lighter border
      // and holding no numbers.
      if (day == 0) {
        out << "<td class=\"x\"></td>";
        continue;
      }
      const std::int32_t mjd = GridMjd(grid, r, c);
      // page.today is an optional, so the comparison is false when the page shows no today.
      out << (page.today == mjd ? "<td class=\"t\">" : "<td>");
      out << "<span class=\"d\">" << day << "</span> <span class=\"y\">";
      WriteDigitsTo(out, GridDayOfYear(grid, day), 3);
      out << "</span> ";
      // The marker span appears only for a day with notes; two notes on one day give "a,b".
      if (const std::string marker = PageMarker(page, mjd); !marker.empty())
        out << "<span class=\"n\">" << marker << "</span> ";
      out << "<span class=\"m\">" << mjd << "</span></td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

// The title is escaped both in <title> and in <h1>, and so is the key line. The size properties
// are written into the same <style> element as kStyle, which reads them through var().
void WriteCalendarHtml(std::ostream& out, const CalendarPage& page) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  WriteEscaped(out, page.title);
  out << "</title>\n<style>\n";
  WriteSizes(out, page.layout);
  out << kStyle << "</style>\n</head>\n<body>\n<header>\n<h1>";
  WriteEscaped(out, page.title);
  out << "</h1>\n<p>";
  WriteEscaped(out, PageKeyText(page));
  out << "</p>\n</header>\n<main>\n";
  for (const MonthGrid& grid : page.months) WriteMonth(out, page, grid);
  out << "</main>\n";
  // The footer is written only when the page has notes. Note i gets NoteMarker(i), the letter that
  // PageMarker placed in the day's cell.
  if (!page.notes.empty()) {
    out << "<footer>\n<ol>\n";
    for (std::size_t i = 0; i < page.notes.size(); ++i) {
      out << "<li><span class=\"n\">" << NoteMarker(i) << "</span> ";
      WriteEscaped(out, DayNoteText(page.notes[i]));
      out << "</li>\n";
    }
    out << "</ol>\n</footer>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace tolmerand
