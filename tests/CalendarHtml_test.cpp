// The calendar's HTML page read back: the words of each month's table
// against std::chrono for whole years (a GPS rollover, a leap second at the
// year's end, a century without 29 February), the three week numberings, the
// footnotes, today's cell, and a document that needs nothing from outside.
#include "Tolmerand/calendar/CalendarHtml.h"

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

// Builds the whole HTML page with the built-in leap-second list, so notes match the published
// ones.
std::string Html(std::vector<CalendarMonth> months, WeekNumbering numbering,
                 std::optional<CalendarDate> today) {
  std::ostringstream out;
  tolmerand::WriteCalendarHtml(
      out,
      tolmerand::MakeCalendarPage(months, numbering, today, tolmerand::LeapSecondList::BuiltIn()));
  return out.str();
}

std::vector<CalendarMonth> Year(int y) {
  std::vector<CalendarMonth> months;
  for (int m = 1; m <= 12; ++m) months.push_back({y, m});
  return months;
}

// Advancing by one character counts overlapping matches too.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CalendarHtml, KnownYearsReadBackAsStdChronoSays) {
  for (const KnownYear& k : KnownYears()) {
    SCOPED_TRACE(k.year);
    const std::string html = Html(Year(k.year), WeekNumbering::kGps, std::nullopt);
    const std::vector<std::vector<std::string>> months = HtmlMonths(html);
    ASSERT_EQ(months.size(), 12u);
    for (unsigned m = 1; m <= 12; ++m)
      EXPECT_EQ(months[m - 1], ExpectedMonth(k.year, m, kGps, k.markers)) << "month " << m;
    // Each footnote is one list item, in note order, so the count must equal the year's expected
    // notes.
    const std::vector<std::string> items = Pieces(html, "<li>", "</li>");
    ASSERT_EQ(items.size(), k.notes.size());
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(Words(TextOf(items[i])), k.notes[i]);
    // A page of a single whole year is titled with the year alone.
    const std::string title = "GNSS calendar " + std::to_string(k.year);
    EXPECT_NE(html.find("<title>" + title + "</title>"), std::string::npos);
    EXPECT_NE(html.find("<h1>" + title + "</h1>"), std::string::npos);
  }
}

TEST(CalendarHtml, GalileoAndBeiDouWeeksNumberTheRows) {
  const struct {
    int year;
    WeekNumbering numbering;
    const Numbering& reference;
    // Maps a day to the note letter expected in its cell: the Galileo 1999 rollover and the 2019
    // rollover. BeiDou 2006 has no notes.
    std::map<sys_days, std::string> markers;
  } cases[] = {
      {1999, WeekNumbering::kGalileo, kGalileo, {{sys_days(1999y / August / 22), "a"}}},
      {2006, WeekNumbering::kBeiDou, kBeiDou, {}},
      {2019, WeekNumbering::kBeiDou, kBeiDou, {{sys_days(2019y / April / 7), "a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference.name) + " " + std::to_string(c.year));
    const std::string html = Html(Year(c.year), c.numbering, std::nullopt);
    const std::vector<std::vector<std::string>> months = HtmlMonths(html);
    ASSERT_EQ(months.size(), 12u);
    for (unsigned m = 1; m <= 12; ++m)
      EXPECT_EQ(months[m - 1], ExpectedMonth(c.year, m, c.reference, c.markers)) << "month " << m;
    // The key names the numbering used for the rows.
    EXPECT_NE(
        html.find(std::string("<p>Rows: ") + c.reference.name + " weeks, Sunday to Saturday."),
        std::string::npos);
  }
}

TEST(CalendarHtml, ThreeMonthsAcrossAYearEndAndAMonthAlone) {
  // The 2016 leap second is the only note across the three months, so it is "a".
  const std::map<sys_days, std::string> leap = {{sys_days(2016y / December / 31), "a"}};
  const std::vector<std::vector<std::string>> three =
      HtmlMonths(Html({{2016, 12}, {2017, 1}, {2017, 2}}, WeekNumbering::kGps, std::nullopt));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], ExpectedMonth(2016, 12, kGps, leap));
  EXPECT_EQ(three[1], ExpectedMonth(2017, 1, kGps, {}));
  EXPECT_EQ(three[2], ExpectedMonth(2017, 2, kGps, {}));
  // 2100 is a century year not divisible by 400, so it has no 29 February. The grid must end on
  // the 28th.
  const std::string february = Html({{2100, 2}}, WeekNumbering::kGps, std::nullopt);
  EXPECT_EQ(HtmlMonths(february),
            std::vector<std::vector<std::string>>{ExpectedMonth(2100, 2, kGps, {})});
  EXPECT_NE(february.find("<title>GNSS calendar February 2100</title>"), std::string::npos);
  // With no notes the page has no footer at all.
  EXPECT_EQ(february.find("<footer>"), std::string::npos);  // no note
}

TEST(CalendarHtml, TodayIsTheOneFramedCellWhenThePageShowsIt) {
  const std::string page = Html(Year(2019), WeekNumbering::kGps, CalendarDate{2019, 4, 17});
  // Exactly one framed cell. Its text is day 17, day of year 107 (90 + 17), and MJD 58590.
  EXPECT_EQ(Count(page, "<td class=\"t\">"), 1u);
  EXPECT_NE(page.find("<td class=\"t\"><span class=\"d\">17</span> <span class=\"y\">107</span> "
                      "<span class=\"m\">58590</span></td>"),
            std::string::npos);
  EXPECT_NE(page.find("Framed: today, 2019-04-17.</p>"), std::string::npos);
  // With today absent, or outside the shown year, no cell is framed and the key has no Framed
  // sentence.
  for (const std::optional<CalendarDate> other :
       {std::optional<CalendarDate>(), std::optional<CalendarDate>(CalendarDate{2018, 12, 31})}) {
    const std::string p = Html(Year(2019), WeekNumbering::kGps, other);
    EXPECT_EQ(Count(p, "class=\"t\""), 0u);
    EXPECT_EQ(p.find("Framed"), std::string::npos);
  }
}

// One document, UTF-8, its style inline, printing on landscape pages, and
// nothing that would fetch or run anything.
TEST(CalendarHtml, StandaloneDocument) {
  const std::string page = Html(Year(2016), WeekNumbering::kGps, CalendarDate{2016, 12, 31});
  EXPECT_EQ(
      page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u);
  EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
  EXPECT_EQ(Count(page, "<style>"), 1u);
  EXPECT_NE(page.find("@page { size: landscape; margin: 7mm; }"), std::string::npos);
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "<object", "<embed",
                              "src=", "href=", "url(", "@import", "http:", "https:"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // Every byte is printable ASCII or a line feed, so the page reads the same under any encoding.
  for (const char c : page) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
}

}  // namespace
