// The calendar grid shared by the terminal, HTML and SVG views: every month
// of 1980-2199 in every week numbering against std::chrono, the noted days
// against the published rollovers and IERS Bulletin C, the markers and the
// small texts.
#include "Tolmerand/calendar/CalendarGrid.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bulletin_c.h"
#include "calendar_pages.h"

namespace {

using namespace std::chrono;
using calendar_pages::Mjd;
using tolmerand::WeekNumbering;

// Each row starts on the Sunday on or before the 1st, because weekday subtraction wraps modulo 7.
// April 2019 starts on a Monday, so the row starts on 2019-03-31. 2019-04-30 is 30 days after that
// Sunday, so 30/7+1 gives 5 rows. Rows before a numbering's week 0 must have no week number. Cells
// outside the month must show day 0.
TEST(CalendarGrid, EveryMonthInEveryNumberingAgreesWithStdChrono) {
  const struct {
    WeekNumbering numbering;
    calendar_pages::Numbering reference;
  } numberings[] = {{WeekNumbering::kGps, calendar_pages::kGps},
                    {WeekNumbering::kGalileo, calendar_pages::kGalileo},
                    {WeekNumbering::kBeiDou, calendar_pages::kBeiDou}};
  for (const auto& n : numberings) {
    for (int y = tolmerand::kCalendarFirstYear; y <= tolmerand::kCalendarLastYear; ++y) {
      for (unsigned m = 1; m <= 12; ++m) {
        // The trace names the numbering and the month, so the first failing month out of the 3 ×
        // 220 × 12 is identifiable.
        SCOPED_TRACE(std::string(n.reference.name) + " " + std::to_string(y) + "-" +
                     std::to_string(m));
        const tolmerand::MonthGrid g =
            tolmerand::MakeMonthGrid({y, static_cast<int>(m)}, n.numbering);
        const year_month ym = year{y} / month{m};
        const sys_days first = sys_days(ym / 1);
        const sys_days last = sys_days(ym / std::chrono::last);
        // weekday(first) - Sunday is the count of days since Sunday (0 to 6). Subtracting it never
        // moves the date past the 1st.
        const sys_days sunday = first - (weekday(first) - Sunday);
        ASSERT_EQ(g.first, Mjd(first));
        ASSERT_EQ(g.row_start, Mjd(sunday));
        ASSERT_EQ(g.length, static_cast<int>((last - first).count()) + 1);
        // days_before counts the days from 1 January to the 1st, so the day of year of the 1st is
        // days_before + 1.
        ASSERT_EQ(g.days_before, (first - sys_days(year{y} / January / 1)).count());
        ASSERT_EQ(g.rows, static_cast<int>((last - sunday).count() / 7) + 1);
        for (int r = 0; r < g.rows; ++r) {
          const sys_days row = sunday + days{7 * r};
          const auto week = g.weeks[static_cast<std::size_t>(r)];
          if (row < n.reference.week0)
            ASSERT_FALSE(week.has_value()) << r;
          else
            ASSERT_EQ(week, floor<weeks>(row - n.reference.week0).count()) << r;
          for (int c = 0; c < 7; ++c) {
            const sys_days d = row + days{c};
            ASSERT_EQ(tolmerand::GridMjd(g, r, c), Mjd(d));
            // Leading and trailing cells from neighbouring months still carry their MJD (checked
            // above) but show day 0.
            const int expected =
                d < first || d > last ? 0 : static_cast<int>(unsigned(year_month_day(d).day()));
            ASSERT_EQ(tolmerand::GridDay(g, r, c), expected);
          }
        }
      }
    }
  }
}

// A month lying wholly before the numbering's week 0 shows a dash, as July 1999 does for Galileo.
// The same April 2019 is GPS 2047-2051 and Galileo 1023-1027, which is 1024 weeks apart. The last
// GPS case checks the range at the end of the calendar.
TEST(CalendarGrid, WeekRangeNamesTheNumberingAndIsADashBeforeItsWeekZero) {
  const struct {
    int year, month;
    WeekNumbering numbering;
    const char* text;
  } cases[] = {
      {2019, 4, WeekNumbering::kGps, "GPS weeks 2047-2051"},
      {1980, 1, WeekNumbering::kGps, "GPS weeks 0-3"},
      {1999, 8, WeekNumbering::kGalileo, "Galileo weeks 0-1"},
      {1999, 7, WeekNumbering::kGalileo, "Galileo weeks -"},
      {2019, 4, WeekNumbering::kGalileo, "Galileo weeks 1023-1027"},
      {2006, 1, WeekNumbering::kBeiDou, "BeiDou weeks 0-4"},
      {2005, 12, WeekNumbering::kBeiDou, "BeiDou weeks -"},
      {2199, 12, WeekNumbering::kGps, "GPS weeks 11474-11478"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tolmerand::WeekRangeText(tolmerand::MakeMonthGrid({c.year, c.month}, c.numbering)),
              c.text);
  }
}

// Keys must match exactly: case, long names and trailing spaces are all rejected, and so is the
// empty string.
TEST(CalendarGrid, NumberingKeysAreTheWeekFormNames) {
  EXPECT_EQ(tolmerand::WeekNumberingKeys(), "gps|gal|bds");
  EXPECT_EQ(tolmerand::WeekNumberingFromKey("gps"), WeekNumbering::kGps);
  EXPECT_EQ(tolmerand::WeekNumberingFromKey("gal"), WeekNumbering::kGalileo);
  EXPECT_EQ(tolmerand::WeekNumberingFromKey("bds"), WeekNumbering::kBeiDou);
  for (const char* bad : {"", "GPS", "galileo", "glo", "gps "})
    EXPECT_FALSE(tolmerand::WeekNumberingFromKey(bad).has_value()) << bad;
}

// Over the whole calendar with the built-in list: the GPS rollovers every
// 1024 weeks from week 0's Sunday, 1999-08-22 and 2019-04-07 first (IS-GPS-200),
// and the last day before each change of IERS Bulletin C from 1980 on.
TEST(CalendarNotes, RolloversAndLeapSecondsOfTheWholeCalendar) {
  struct Expected {
    sys_days day;
    std::string text;
  };
  std::vector<Expected> expected;
  // The loop starts at 1 because each note needs the previous entry's TAI-UTC. The noted day is
  // the last day before the month in which the new value takes effect.
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const BulletinCLeap& b = kBulletinC[i];
    const sys_days day = sys_days(year{b.year} / month{b.month} / 1) - days{1};
    // Changes before 1980 fall outside the calendar and get no note.
    if (day < sys_days(1980y / January / 1)) continue;
    const int before = kBulletinC[i - 1].tai_minus_utc - 19;
    const year_month_day ymd(day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    expected.push_back(
        {day, std::string(date) + ": ends with a leap second, 23:59:60 UTC; GPS-UTC " +
                  std::to_string(before) + " s, then " + std::to_string(before + 1) + " s"});
  }
  const sys_days end = sys_days(2199y / December / 31);
  // Rollovers fall 1024 weeks apart, counted from week 0's Sunday. k = 1 gives week 1024 on
  // 1999-08-22, and the loop continues through 2199-12-31.
  for (sys_days day = calendar_pages::kGps.week0 + weeks{1024}; day <= end; day += weeks{1024}) {
    const year_month_day ymd(day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    const long week = floor<weeks>(day - calendar_pages::kGps.week0).count();
    expected.push_back({day, std::string(date) + ": GPS week rollover, week " +
                                 std::to_string(week) +
                                 " begins: the 10-bit week number of the navigation message "
                                 "returns to 0"});
  }
  // stable_sort keeps a leap-second note ahead of a rollover on the same day, because leap-second
  // notes were pushed first.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Expected& a, const Expected& b) { return a.day < b.day; });
  // Both MJD bounds are inclusive: the range covers the whole calendar, from 1980-01-01 to
  // 2199-12-31.
  const std::vector<tolmerand::DayNote> notes = tolmerand::DayNotes(
      static_cast<std::int32_t>(Mjd(sys_days(1980y / January / 1))),
      static_cast<std::int32_t>(Mjd(end)), tolmerand::LeapSecondList::BuiltIn());
  ASSERT_EQ(notes.size(), expected.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(notes[i].mjd, Mjd(expected[i].day));
    EXPECT_EQ(tolmerand::DayNoteText(notes[i]), expected[i].text);
  }
  // Pins the first note independently of the Bulletin C table, in case the table and the list are
  // wrong in the same way.
  EXPECT_EQ(tolmerand::DayNoteText(notes.front()),
            "1981-06-30: ends with a leap second, 23:59:60 UTC; GPS-UTC 0 s, then 1 s");
  // The first three rollovers as published (IS-GPS-200).
  std::vector<std::string> rollovers;
  for (const tolmerand::DayNote& n : notes)
    if (n.kind == tolmerand::DayNoteKind::kGpsRollover)
      rollovers.push_back(tolmerand::IsoDate(n.mjd));
  ASSERT_GE(rollovers.size(), 3u);
  EXPECT_EQ(rollovers[0], "1999-08-22");
  EXPECT_EQ(rollovers[1], "2019-04-07");
  EXPECT_EQ(rollovers[2], "2038-11-21");
}

// Entries pair the MJD on which TAI-UTC takes effect with its value. 57754 is 2017-01-01 and 57935
// is 2017-07-01, so the notes fall on 57753 and 57934. TAI-UTC goes 36 to 37 to 36, which is
// GPS-UTC 17 to 18 to 17.
TEST(CalendarNotes, OnlyTheDaysAskedForAndARemovedSecondFromAList) {
  tolmerand::LeapSecondList list;
  // 2016-12-31 ends with an inserted second, 2017-06-30 with a removed one.
  ASSERT_TRUE(list.Append({57204, 36}));
  ASSERT_TRUE(list.Append({57754, 37}));
  ASSERT_TRUE(list.Append({57935, 36}));
  const auto notes = tolmerand::DayNotes(57753, 57934, list);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(tolmerand::DayNoteText(notes[0]),
            "2016-12-31: ends with a leap second, 23:59:60 UTC; GPS-UTC 17 s, then 18 s");
  EXPECT_EQ(tolmerand::DayNoteText(notes[1]),
            "2017-06-30: ends at 23:59:58 UTC, a leap second removed; GPS-UTC 18 s, then 17 s");
  // Moving each bound one day inward drops both notes, which shows the range is inclusive at both
  // ends.
  EXPECT_TRUE(tolmerand::DayNotes(57754, 57933, list).empty());
  EXPECT_TRUE(tolmerand::DayNotes(58574, 58579, list).empty());   // 2019-04-01..06
  // 58580 is the 2019-04-07 rollover. It is noted even though the list has no change near it.
  EXPECT_EQ(tolmerand::DayNotes(58580, 58580, list).size(), 1u);  // 2019-04-07
}

// Markers count in bijective base 26. Index 26 is the first two-letter marker "aa", 701 is 26 +
// 676 - 1 and gives "zz", and 702 starts three letters.
TEST(CalendarNotes, MarkersAreLettersThenPairs) {
  const struct {
    std::size_t index;
    const char* marker;
  } cases[] = {{0, "a"},   {1, "b"},   {25, "z"},   {26, "aa"},  {27, "ab"},
               {51, "az"}, {52, "ba"}, {701, "zz"}, {702, "aaa"}};
  for (const auto& c : cases) EXPECT_EQ(tolmerand::NoteMarker(c.index), c.marker) << c.index;
}

TEST(CalendarPage, TwoNotesOnADayShareItsCellAndTodayOnlyWhenShown) {
  tolmerand::LeapSecondList list;  // a second inserted at the end of 2019-04-07
  // The second value takes effect on 58581, so the inserted second ends 58580 (2019-04-07), the
  // same day as the rollover. The cell therefore carries both markers.
  ASSERT_TRUE(list.Append({58000, 37}));
  ASSERT_TRUE(list.Append({58581, 38}));
  const tolmerand::CalendarMonth april[] = {{2019, 4}};
  const tolmerand::CalendarPage page = tolmerand::MakeCalendarPage(
      april, WeekNumbering::kGps, tolmerand::CalendarDate{2019, 4, 17}, list);
  EXPECT_EQ(page.title, "GNSS calendar April 2019");
  EXPECT_EQ(tolmerand::PageMarker(page, 58580), "a,b");
  EXPECT_EQ(tolmerand::PageMarker(page, 58581), "");
  // Today 2019-04-17 is 10 days after 58580.
  EXPECT_EQ(page.today, 58590);
  EXPECT_EQ(tolmerand::PageKeyText(page),
            "Rows: GPS weeks, Sunday to Saturday. Each day: day of month, day of year, MJD. "
            "Letters: the notes below. Framed: today, 2019-04-17.");
  const tolmerand::CalendarPage may = tolmerand::MakeCalendarPage(
      april, WeekNumbering::kBeiDou, tolmerand::CalendarDate{2019, 5, 1}, list);
  // A today outside the page's months is dropped, and the Framed sentence goes with it.
  EXPECT_FALSE(may.today.has_value());
  const tolmerand::CalendarMonth three[] = {{2019, 12}, {2020, 1}, {2020, 2}};
  const tolmerand::CalendarPage winter = tolmerand::MakeCalendarPage(
      three, WeekNumbering::kGps, std::nullopt, tolmerand::LeapSecondList::BuiltIn());
  EXPECT_EQ(winter.title, "GNSS calendar December 2019 to February 2020");
  // With no today, and no notes in these three months, the key stops after the MJD sentence.
  EXPECT_EQ(tolmerand::PageKeyText(winter),
            "Rows: GPS weeks, Sunday to Saturday. Each day: day of month, day of year, MJD.");
}

// LengthText writes through printf's %.2f, which the WebAssembly build's C++
// library has where it lacks a floating-point std::to_chars: the same bytes
// as std::to_chars(fixed, 2), trimmed, for lengths of every page layout, the
// ties of the binary values (x.xx5) and random doubles.
TEST(CalendarPage, LengthsAsStdToCharsWritesThem) {
  // Trims the fixed two-place text: "22.80" becomes "22.8", "22.00" becomes "22", and "0.00"
  // becomes "0".
  const auto reference = [](double mm) {
    char text[64];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, mm, std::chars_format::fixed, 2);
    std::string t(text, r.ptr);
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
  };
  std::vector<double> lengths;
  // Every thousandth up to 400 mm; the third place is rounded away.
  for (int k = 0; k <= 400000; ++k) lengths.push_back(k / 1000.0);
  // Values written as x.xx5 are rarely exact in binary, so rounding must follow the stored double,
  // not the decimal text.
  for (int k = 0; k <= 40000; ++k) lengths.push_back(k / 100.0 + 0.005);
  // A fixed seed makes a failure reproducible.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> any(0.0, 2000.0);
  for (int k = 0; k < 100000; ++k) lengths.push_back(any(random));
  for (const double mm : {7.6 * 3, 297.0 / 7, 210.0 / 4.5, 1e-9, 0.125, 0.375, 1000.005})
    lengths.push_back(mm);
  for (const double mm : lengths) ASSERT_EQ(tolmerand::LengthText(mm), reference(mm)) << mm;
}

TEST(CalendarPage, LengthsAndDatesAsWritten) {
  EXPECT_EQ(tolmerand::LengthText(7.6), "7.6");
  EXPECT_EQ(tolmerand::LengthText(22), "22");
  EXPECT_EQ(tolmerand::LengthText(0.35), "0.35");
  EXPECT_EQ(tolmerand::LengthText(3 * 7.6), "22.8");
  // Rounds to "0.00" and is trimmed to "0", not to an empty string.
  EXPECT_EQ(tolmerand::LengthText(0.001), "0");
  EXPECT_EQ(tolmerand::IsoDate(58580), "2019-04-07");
  EXPECT_EQ(tolmerand::IsoDate(44239), "1980-01-01");
  EXPECT_EQ(tolmerand::MarkupEscaped("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
