// Dates as people write them: ISO 8601's extended and basic formats
// (ISO 8601-1:2019, 5.2.2 calendar dates, 5.3.1 local time, 5.3.3 UTC "Z",
// 5.3.4 offsets "+hh:mm" and "+hhmm"), the slashed date, and the zone split off,
// as the library reads them (gdata/DateText.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gdata/DateText.h"
#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Text;

using namespace tolmerand;

// Copies the refusal's description into a std::string, so a refused reading compares as plain text
// against a successful one's rendering.
std::string Why(const EpochRefusal& r) { return Describe(r).data(); }

// The reading of `value` (as UTC: a second 60 allowed), or its refusal's words.
std::string Read(const char* value, bool day_of_year = false) {
  EpochRefusal why{};
  const std::optional<EpochReading> r = dateText2reading(value, day_of_year, true, &why);
  if (!r) return Why(why);
  // Joins the civil text, " up" when the cut digits round up, the zoned flag as 0 or 1, the offset
  // in minutes and the count of decimals. For example, "2018-166T13:45:30+01:00" gives
  // "2018-06-15T12:45:30.000000000 zoned 1 60 decimals 0".
  return Text(r->civil) + (r->round_up ? " up" : "") + " zoned " + std::to_string(r->zoned) + " " +
         std::to_string(r->offset_minutes) + " decimals " + std::to_string(r->decimals);
}

TEST(DateLayout, BringsEveryLayoutToTheExtendedOne) {
  struct Case {
    const char* value;
    const char* text;
    bool zoned;
    // Minutes east of UTC: "+05:30" is 330 and "-0800" is -480.
    std::int32_t offset;
  };
  // The last four texts are their own extended form, so the test only checks that they and their
  // copy fail with the same words.
  const Case cases[] = {
      {"2018-06-15", "2018-06-15", false, 0},
      {"2018-06-15T13:45:30.5", "2018-06-15T13:45:30.5", false, 0},
      {"2018-06-15 13:45", "2018-06-15 13:45", false, 0},
      {"2018-06-15t13:45", "2018-06-15T13:45", false, 0},
      {"20180615", "2018-06-15", false, 0},
      {"20180615T1345", "2018-06-15T13:45", false, 0},
      {"20180615T134530", "2018-06-15T13:45:30", false, 0},
      {"20180615T134530.123456789", "2018-06-15T13:45:30.123456789", false, 0},
      {"2018/06/15", "2018-06-15", false, 0},
      {"2018/06/15 13:45:30", "2018-06-15 13:45:30", false, 0},
      {"2018-06-15T134530", "2018-06-15T13:45:30", false, 0},
      {"20180615T13:45:30", "2018-06-15T13:45:30", false, 0},
      {"2018-06-15T13:45:30Z", "2018-06-15T13:45:30", true, 0},
      {"2018-06-15T13:45:30z", "2018-06-15T13:45:30", true, 0},
      {"2018-06-15T13:45:30+00:00", "2018-06-15T13:45:30", true, 0},
      {"2018-06-15T13:45:30.25+05:30", "2018-06-15T13:45:30.25", true, 330},
      {"2018-06-15T13:45-0800", "2018-06-15T13:45", true, -480},
      {"20180615T134530.5+0200", "2018-06-15T13:45:30.5", true, 120},
      {"20180615T134530Z", "2018-06-15T13:45:30", true, 0},
      {"2018-06-15T23:59:60Z", "2018-06-15T23:59:60", true, 0},
      {"2018-06-15T13:45:30-23:59", "2018-06-15T13:45:30", true, -1439},
      // Unchanged, for the epoch input to judge.
      {"2018-13-45", "2018-13-45", false, 0},
      {"2018-06-15T", "2018-06-15T", false, 0},
      {"1806150", "1806150", false, 0},
      {"2018-06-15T25:61", "2018-06-15T25:61", false, 0},
  };
  // Each value reads as its extended layout does, the local time less its
  // offset (or, refused, with the same reason).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EpochRefusal why{};
    // The extended text goes through the same call. If it is refused, the value must be refused
    // with identical words.
    const std::optional<EpochReading> extended = dateText2reading(c.text, false, true, &why);
    if (!extended) {
      EXPECT_EQ(Read(c.value), Why(why));
      continue;
    }
    EpochReading expected = *extended;
    // The extended reading carries no zone, so the case's offset is applied here. 13:45:30.25 at
    // +330 minutes becomes 08:15:30.25 UTC.
    expected.civil = LocalToUtc(extended->civil, c.offset);
    // The zoned flag and offset are expected from the case, because the extended text in the table
    // never holds a zone.
    EXPECT_EQ(Read(c.value), Text(expected.civil) + (expected.round_up ? " up" : "") + " zoned " +
                                 std::to_string(c.zoned) + " " + std::to_string(c.offset) +
                                 " decimals " + std::to_string(expected.decimals));
  }
}

TEST(DateLayout, ADayOfYearKeepsItsDateAndTakesAZone) {
  // Days 1–151 run to the end of May in 2018, so day 166 is June 15. +01:00 then takes 13:45:30
  // back to 12:45:30 UTC.
  EXPECT_EQ(Read("2018-166T13:45:30+01:00", true),
            "2018-06-15T12:45:30.000000000 zoned 1 60 decimals 0");
  // No basic day of year.
  EXPECT_EQ(Read("20181660", true), "not a day of year YYYY-DDD[THH:MM[:SS[.fff]]]");
}

TEST(DateLayout, RefusesAMalformedZoneAndAZoneWithoutATime) {
  struct Case {
    const char* value;
    const char* why;
  };
  // A zone after a date alone, or after a bare T, fails as "needs a time of day". Zone hours must
  // be two digits below 24 and minutes two digits below 60, and nothing may follow them.
  const Case cases[] = {
      {"2018-06-15Z", "a zone needs a time of day"},
      {"2018-06-15+02:00", "a zone needs a time of day"},
      {"2018-06-15TZ", "a zone needs a time of day"},
      {"2018-06-15T+02:00", "a zone needs a time of day"},
      {"2018-06-15T13:45+5:30", "zone '+5:30' not Z, +HH:MM or +HHMM"},
      {"2018-06-15T13:45+05", "zone '+05' not Z, +HH:MM or +HHMM"},
      {"2018-06-15T13:45+24:00", "zone '+24:00' not Z, +HH:MM or +HHMM"},
      {"2018-06-15T13:45+05:60", "zone '+05:60' not Z, +HH:MM or +HHMM"},
      {"2018-06-15T13:45-05:3a", "zone '-05:3a' not Z, +HH:MM or +HHMM"},
      {"2018-06-15T13:45+05:30Z", "zone '+05:30Z' not Z, +HH:MM or +HHMM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Read(c.value), c.why);
  }
}

// RFC 3339, 5.8: 1996-12-19T16:39:57-08:00 is 1996-12-20T00:39:57Z, and
// 1990-12-31T15:59:60-08:00 the leap second 1990-12-31T23:59:60Z.
TEST(DateLayout, LocalTimesBecomeUtc) {
  struct Case {
    CivilTime local;
    std::int32_t offset;
    const char* utc;
  };
  // The last CivilTime field counts nanoseconds within the minute, so 30500000000 is 30.5 s. An
  // offset of 1 minute at 2016-03-01 midnight falls back into leap day 2016-02-29. An offset of
  // -1439 carries 2018-12-31T23:59:59 across the year end to 2019-01-01T23:58:59.
  const Case cases[] = {
      {{1996, 12, 19, 16, 39, 57 * kNanosPerSecond}, -480, "1996-12-20T00:39:57.000000000"},
      {{1990, 12, 31, 15, 59, 60 * kNanosPerSecond}, -480, "1990-12-31T23:59:60.000000000"},
      {{2018, 6, 15, 1, 15, 0}, 120, "2018-06-14T23:15:00.000000000"},
      {{2018, 6, 15, 13, 45, 30500000000}, 330, "2018-06-15T08:15:30.500000000"},
      {{2016, 3, 1, 0, 0, 0}, 1, "2016-02-29T23:59:00.000000000"},
      {{2018, 12, 31, 23, 59, 59 * kNanosPerSecond}, -1439, "2019-01-01T23:58:59.000000000"},
      {{2018, 6, 15, 13, 45, 0}, 0, "2018-06-15T13:45:00.000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utc);
    EXPECT_EQ(Text(LocalToUtc(c.local, c.offset)), c.utc);
  }
}

}  // namespace
