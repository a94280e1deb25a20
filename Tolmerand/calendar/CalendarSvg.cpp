/*
 * Writes a CalendarPage as one SVG document in millimetre user units. WriteCalendarSvg first lays
 * out the page: it wraps the key and each note to a column count estimated from the head font, and
 * gives each row of months the height of its tallest month. That way the total height is known
 * before the <svg> element opens. It then writes the style sheet, a white background, the title,
 * the key, one translated group per month and the notes. Each month draws from its own origin
 * through WriteMonthHead and WriteWeekRow, with WriteDayCell for the days of the month.
 */
#include "Tolmerand/calendar/CalendarSvg.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gdata/detail/DigitPairs.h"

namespace tolmerand {
namespace {

constexpr double kMargin = 7;        // around the drawing, as the page's print margin
// Computed from a default-constructed PageLayout at compile time, so it stays the same whatever
// layout the page carries.
constexpr double kInset = CellLines(PageLayout{}).inset;  // text from a cell's edges
constexpr double kBoldDigit = 0.74;  // a bold digit, em, with room (DejaVu Sans Bold 0.696)
constexpr double kTextChar = 0.58;   // mean width of a character of text, em, for line breaks

// A number of the drawing ("12.5").
std::string L(double mm) { return LengthText(mm); }

void WriteStyle(std::ostream& out, const PageLayout& l) {
  // Each call writes one class rule, e.g. ".d{font-size:…px;font-weight:bold}". Since the viewBox
  // matches the millimetre width and height, these px sizes are millimetres.
  const auto font = [&out](const char* cls, double size, const char* more) {
    out << "." << cls << "{font-size:" << L(size) << "px;" << more << "}\n";
  };
  out << "<style>\n";
  font("h1", 1.6 * l.font_caption, "font-weight:bold");
  font("key", l.font_head, "");
  font("mn", l.font_caption, "font-weight:bold");
  font("mi", l.font_head, "text-anchor:end;white-space:pre");
  font("hd", l.font_head, "text-anchor:middle");
  font("w", l.font_week, "font-weight:bold;text-anchor:middle");
  font("d", l.font_day, "font-weight:bold");
  font("y", l.font_doy, "text-anchor:end");
  font("n", l.font_mjd, "font-weight:bold;font-style:italic");
  font("m", l.font_mjd, "text-anchor:end;fill:#333");
  font("note", l.font_head, "");
  // The stroke of today's frame is 5% of the cell width, capped at 0.6: a 10 mm cell gives 0.5, a
  // 14 mm cell gives 0.6.
  out << "rect{stroke:#888;stroke-width:0.2px;fill:none}\n"
         "rect.wk{fill:#e4e4e4}\nrect.x{stroke:#ccc}\n"
         "rect.t{fill:#cfcfcf;stroke:#000;stroke-width:"
      << L(std::min(0.6, 0.05 * l.cell))
      << "px}\n"
         "rect.td{fill:#000;stroke:none}\ntext.td{fill:#fff}\n"
         "</style>\n";
}

void Rect(std::ostream& out, const char* cls, double x, double y, double w, double h) {
  out << "<rect";
  // An empty class writes a plain rect, styled only by the generic rect rule.
  if (cls[0] != '\0') out << " class=\"" << cls << '"';
  out << " x=\"" << L(x) << "\" y=\"" << L(y) << "\" width=\"" << L(w) << "\" height=\"" << L(h)
      << "\"/>";
}

void Text(std::ostream& out, const char* cls, double x, double y, std::string_view text) {
  out << "<text class=\"" << cls << "\" x=\"" << L(x) << "\" y=\"" << L(y) << "\">"
      << MarkupEscaped(text) << "</text>";
}

// Height of a month's block of `rows` weeks: caption, weekday names, rows.
double BlockHeight(const PageLayout& l, int rows) { return l.caption + l.head + rows * l.row; }

// `text` in lines of at most `columns` characters, broken between words (a
// longer word stands alone). SVG text does not wrap by itself.
std::vector<std::string> Wrap(std::string_view text, std::size_t columns) {
  // Starts with one empty line, so an empty text yields one empty line rather than none.
  std::vector<std::string> lines(1);
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // A word never opens a new line when the current one is empty, so an over-long word stands
    // alone. With columns 10, "aaaa bbbb cc" gives "aaaa bbbb" (4 + 1 + 4 = 9) and then "cc",
    // because 9 + 1 + 2 = 12 is over 10.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > columns)
      lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += word;
  }
  return lines;
}

// One text of several lines: a <tspan> per line, `line` apart.
void Lines(std::ostream& out, const char* cls, double x, double y, double line,
           const std::vector<std::string>& lines, std::string_view lead = "") {
  out << "<text class=\"" << cls << "\" x=\"" << L(x) << "\" y=\"" << L(y) << "\">";
  // The lead, a note's marker, goes in a bold italic tspan followed by a blank, and only on the
  // first line.
  if (!lead.empty()) out << "<tspan class=\"n\">" << MarkupEscaped(lead) << "</tspan> ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line after the first returns to x and steps down by `line`. The first line uses the
    // text element's own position.
    if (i > 0) out << "<tspan x=\"" << L(x) << "\" dy=\"" << L(line) << "\">";
    out << MarkupEscaped(lines[i]);
    if (i > 0) out << "</tspan>";
  }
  out << "</text>\n";
}

// The caption and the row of column names of a month.
void WriteMonthHead(std::ostream& out, const PageLayout& l, const MonthGrid& grid) {
  // A month is eight cells wide: the week column plus seven days.
  const double width = 8 * l.cell;
  Text(out, "mn", 0, 0.75 * l.caption, MonthTitle(grid.month));
  // The "mi" class anchors at its end, so this text ends at the block's right edge.
  Text(out, "mi", width, 0.75 * l.caption,
       "MJD " + std::to_string(grid.first) + "   " + WeekRangeText(grid));
  out << '\n';
  // y is a baseline, so this drops it 0.35 em below the middle of the head band to set the names
  // near that middle.
  const double head_base = l.caption + 0.5 * l.head + 0.35 * l.font_head;
  Rect(out, "", 0, l.caption, width, l.head);
  Text(out, "hd", 0.5 * l.cell, head_base, "Week");
  for (std::size_t c = 0; c < kWeekdayNames.size(); ++c)
    Text(out, "hd", (static_cast<double>(c) + 1.5) * l.cell, head_base, kWeekdayNames[c]);
  out << '\n';
}

// The cell of `day` (in grid row r, column c) at (left, top): the day, its
// day of year, its note marker and MJD; today shaded and framed.
void WriteDayCell(std::ostream& out, const CalendarPage& page, const MonthGrid& grid, int r, int c,
                  double left, double top) {
  const PageLayout& l = page.layout;
  const int day = GridDay(grid, r, c);
  const std::int32_t mjd = GridMjd(grid, r, c);
  const bool today = page.today == mjd;
  const std::string day_text = std::to_string(day);
  if (today) {  // shaded and framed, the day white on black
    // The frame is inset by 0.3 on each side so that its stroke stays inside the cell.
    Rect(out, "t", left + 0.3, top + 0.3, l.cell - 0.6, l.row - 0.6);
    // The black patch behind the digits is sized by estimate: kBoldDigit em per digit plus one
    // inset. Two digits at a 5 mm day font give 0.74 × 5 × 2 = 7.4, plus kInset.
    Rect(out, "td", left + 0.5 * kInset, top + 0.5 * kInset,
         kBoldDigit * l.font_day * static_cast<double>(day_text.size()) + kInset,
         0.9 * l.font_day + 0.5 * kInset);
  } else {
    Rect(out, "", left, top, l.cell, l.row);
  }
  const DayCellLines lines = CellLines(l);
  Text(out, today ? "d td" : "d", left + kInset, top + lines.day_base, day_text);
  // Holds exactly three digits with no terminator, which is why the view below is built with an
  // explicit length of 3.
  char doy[3];
  detail::WriteDigits(doy, static_cast<std::uint32_t>(GridDayOfYear(grid, day)), 3);
  Text(out, "y", left + l.cell - kInset, top + lines.doy_base, std::string_view(doy, 3));
  const double bottom = top + lines.mjd_base;
  // Only days with a note get a marker; an empty marker writes no element.
  if (const std::string marker = PageMarker(page, mjd); !marker.empty())
    Text(out, "n", left + kInset, bottom, marker);
  Text(out, "m", left + l.cell - kInset, bottom, std::to_string(mjd));
}

// Week row r: the week's cell, then a cell per day (crossed out outside the month).
void WriteWeekRow(std::ostream& out, const CalendarPage& page, const MonthGrid& grid, int r) {
  const PageLayout& l = page.layout;
  // Rows start below the caption and the weekday band, one row height apart.
  const double top = l.caption + l.head + r * l.row;
  const std::optional<int> week = grid.weeks[static_cast<std::size_t>(r)];
  Rect(out, "wk", 0, top, l.cell, l.row);
  // A week without a number is shown as "-".
  Text(out, "w", 0.5 * l.cell, top + 0.5 * l.row + 0.35 * l.font_week,
       week ? std::to_string(*week) : "-");
  for (int c = 0; c < 7; ++c) {
    const double left = (c + 1) * l.cell;
    // Day 0 marks a grid slot outside the month, which gets a light-stroked empty cell.
    if (GridDay(grid, r, c) == 0)
      Rect(out, "x", left, top, l.cell, l.row);
    else
      WriteDayCell(out, page, grid, r, c, left, top);
  }
  out << '\n';
}

void WriteMonth(std::ostream& out, const CalendarPage& page, const MonthGrid& grid, double x0,
                double y0) {
  // The translate lets every month draw from (0,0); the caller chooses the position.
  out << "<g class=\"month\" transform=\"translate(" << L(x0) << ',' << L(y0) << ")\">\n";
  WriteMonthHead(out, page.layout, grid);
  for (int r = 0; r < grid.rows; ++r) WriteWeekRow(out, page, grid, r);
  out << "</g>\n";
}

}  // namespace

void WriteCalendarSvg(std::ostream& out, const CalendarPage& page) {
  const PageLayout& l = page.layout;
  const double content = PageWidth(l);
  const double width = content + 2 * kMargin;
  const double title = 1.6 * l.font_caption;
  const double line = 1.3 * l.font_head;
  // The column count is the content width over the estimated character width, truncated: 256 mm at
  // a 3 mm head font gives 256 / 1.74 ≈ 147.
  const auto columns = static_cast<std::size_t>(content / (kTextChar * l.font_head));
  const std::vector<std::string> key = Wrap(PageKeyText(page), columns);
  std::vector<std::vector<std::string>> notes;
  // Notes wrap three columns narrower, which leaves room for the marker written before their first
  // line.
  for (const DayNote& note : page.notes) notes.push_back(Wrap(DayNoteText(note), columns - 3));

  // Rows of months, each as tall as its tallest month.
  const auto per_row = static_cast<std::size_t>(l.columns);
  std::vector<double> block_top;
  // The first row of months starts below the title (1.25 of its size), the wrapped key lines and
  // one vertical gap. The key is later written at these same offsets.
  double y = kMargin + 1.25 * title + static_cast<double>(key.size()) * line + l.gap_y;
  // Months are taken per_row at a time, and each block gets the height of its tallest month: a
  // 5-row and a 6-row month side by side both get a 6-row block.
  for (std::size_t first = 0; first < page.months.size(); first += per_row) {
    int rows = 0;
    for (std::size_t i = first; i < std::min(first + per_row, page.months.size()); ++i)
      rows = std::max(rows, page.months[i].rows);
    block_top.push_back(y);
    y += BlockHeight(l, rows) + l.gap_y;
  }
  const double notes_top = y;
  for (const std::vector<std::string>& note : notes) y += static_cast<double>(note.size()) * line;
  // The height is final here, before any output, because the svg element's width, height and
  // viewBox must be written first.
  const double height = y + kMargin;

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << L(width) << "mm\" height=\"" << L(height) << "mm\" viewBox=\"0 0 " << L(width) << ' '
      << L(height)
      << "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif\">\n"
         "<title>"
      << MarkupEscaped(page.title) << "</title>\n";
  WriteStyle(out, l);
  // Paints the whole viewBox white first; everything written later draws over it.
  out << "<rect x=\"0\" y=\"0\" width=\"" << L(width) << "\" height=\"" << L(height)
      << "\" style=\"fill:#fff;stroke:none\"/>\n";
  Text(out, "h1", kMargin, kMargin + title, page.title);
  out << '\n';
  Lines(out, "key", kMargin, kMargin + 1.25 * title + 0.9 * l.font_head, line, key);
  // Month i goes to column i % per_row of block row i / per_row. With three per row, month 4 is
  // column 1 of the second block row, at x = kMargin + 8 cells + gap_x.
  for (std::size_t i = 0; i < page.months.size(); ++i)
    WriteMonth(out, page, page.months[i],
               kMargin + static_cast<double>(i % per_row) * (8 * l.cell + l.gap_x),
               block_top[i / per_row]);
  // 0.9 em drops the first baseline below the notes' top, as for the key.
  double note_y = notes_top + 0.9 * l.font_head;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Each note is led by its marker, and the next note starts below all of this one's wrapped
    // lines.
    Lines(out, "note", kMargin, note_y, line, notes[i], NoteMarker(i));
    note_y += static_cast<double>(notes[i].size()) * line;
  }
  out << "</svg>\n";
}

}  // namespace tolmerand
