// The calendar's SVG drawing read back: the words of each month's group
// against std::chrono for whole years, the footnotes, today's cell, and the
// document's frame.
#include "Tolmerand/calendar/CalendarSvg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calendar_pages.h"

namespace {

using namespace std::chrono;
using namespace calendar_pages;
using tolmerand::CalendarDate;
using tolmerand::CalendarMonth;
using tolmerand::WeekNumbering;

// Builds a page from the months, the week numbering, today and the built-in leap-second list, then
// returns the SVG text written for it.
std::string Svg(std::vector<CalendarMonth> months, WeekNumbering numbering,
                std::optional<CalendarDate> today) {
  std::ostringstream out;
  tolmerand::WriteCalendarSvg(
      out,
      tolmerand::MakeCalendarPage(months, numbering, today, tolmerand::LeapSecondList::BuiltIn()));
  return out.str();
}

// The twelve months of year y, January first.
std::vector<CalendarMonth> Year(int y) {
  std::vector<CalendarMonth> months;
  for (int m = 1; m <= 12; ++m) months.push_back({y, m});
  return months;
}

// For each known year, every month group is read back as words and compared with what std::chrono
// gives. The footnote texts are compared in order, and the title must name the year.
TEST(CalendarSvg, KnownYearsReadBackAsStdChronoSays) {
  for (const KnownYear& k : KnownYears()) {
    SCOPED_TRACE(k.year);
    const std::string svg = Svg(Year(k.year), WeekNumbering::kGps, std::nullopt);
    const std::vector<std::vector<std::string>> months = SvgMonths(svg);
    ASSERT_EQ(months.size(), 12u);
    for (unsigned m = 1; m <= 12; ++m)
      EXPECT_EQ(months[m - 1], ExpectedMonth(k.year, m, kGps, k.markers)) << "month " << m;
    const std::vector<std::string> notes = Pieces(svg, "<text class=\"note\"", "</text>");
    ASSERT_EQ(notes.size(), k.notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(Words(TextOf(notes[i])), k.notes[i]);
    EXPECT_NE(svg.find("<title>GNSS calendar " + std::to_string(k.year) + "</title>"),
              std::string::npos);
  }
}

TEST(CalendarSvg, GalileoWeeksAndThreeMonths) {
  const std::vector<std::vector<std::string>> three =
      SvgMonths(Svg({{1999, 7}, {1999, 8}, {1999, 9}}, WeekNumbering::kGalileo, std::nullopt));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], ExpectedMonth(1999, 7, kGalileo, {}));
  EXPECT_EQ(three[1], ExpectedMonth(1999, 8, kGalileo, {{sys_days(1999y / August / 22), "a"}}));
  EXPECT_EQ(three[2], ExpectedMonth(1999, 9, kGalileo, {}));
}

TEST(CalendarSvg, TodayIsTheOneShadedCellBeforeItsDay) {
  const std::string svg = Svg(Year(2019), WeekNumbering::kGps, CalendarDate{2019, 4, 17});
  const std::size_t at = svg.find("<rect class=\"t\"");
  ASSERT_NE(at, std::string::npos);
  // Searching again from just past the first match finds nothing, so exactly one cell is shaded.
  EXPECT_EQ(svg.find("<rect class=\"t\"", at + 1), std::string::npos);
  const std::size_t text = svg.find("<text", at);
  // The first text after the shaded rectangle must be the day number alone; the 7 is the length of
  // "</text>", so the piece includes its closing tag.
  EXPECT_EQ(Words(TextOf(svg.substr(text, svg.find("</text>", text) + 7 - text))),
            std::vector<std::string>{"17"});
  // With no today, no element has the "t" class.
  EXPECT_EQ(Svg(Year(2019), WeekNumbering::kGps, std::nullopt).find("class=\"t\""),
            std::string::npos);
}

TEST(CalendarSvg, OneDocumentInMillimetres) {
  const std::string svg = Svg(Year(2019), WeekNumbering::kGps, std::nullopt);
  // The document must begin with the XML declaration immediately followed by the svg element and
  // its width in millimetres.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                      "xmlns=\"http://www.w3.org/2000/svg\" width=\"278.7mm\" height=\"",
                      0),
            0u);
  // The document ends with the closing svg tag and a newline, with nothing after it.
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // None of these strings appear, so the drawing refers to nothing outside itself.
  for (const char* outside : {"<script", "<image", "href", "url(", "@import"})
    EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
}

}  // namespace
