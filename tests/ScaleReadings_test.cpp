#include "gdata/ScaleReadings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Gps;
using chrono_calendar::Text;

using namespace std::chrono;
using namespace tolmerand;

constexpr std::int64_t kSec = kNanosPerSecond;

// ---- Terrestrial Time -----------------------------------------------------

// TT = TAI + 32.184 s (IAU 1991 Recommendation IV, continuing TDT): TT read
// 1977-01-01T00:00:32.184 at 1977-01-01T00:00:00 TAI. J2000.0 is
// 2000-01-01T12:00:00 TT = 11:58:55.816 UTC (as astropy's Time("J2000").utc
// prints), i.e. 11:59:08.816 GPS, GPS - UTC being 13 s in 2000.
TEST(TerrestrialTime, IsTaiPlus32184Milliseconds) {
  struct Case {
    GpsTime gps;
    const char* tt;
  };
  const Case cases[] = {
      {Gps(1976, 12, 31, 23, 59, 41 * kSec), "1977-01-01T00:00:32.184000000"},
      {Gps(2000, 1, 1, 11, 59, 8816000000), "2000-01-01T12:00:00.000000000"},
      {Gps(1980, 1, 6), "1980-01-06T00:00:51.184000000"},
      {Gps(2018, 6, 15, 13, 45, 30500000000), "2018-06-15T13:46:21.684000000"},
      {Gps(2016, 12, 31, 23, 59, 8815999999), "2016-12-31T23:59:59.999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tt);
    EXPECT_EQ(Text(gps2tt(c.gps)), c.tt);
  }
  // One nanosecond later, the next day on TT.
  EXPECT_EQ(Text(gps2tt(GpsTime{Gps(2016, 12, 31, 23, 59, 8815999999).nanos + 1})),
            "2017-01-01T00:00:00.000000000");
  EXPECT_EQ(kTtMinusGpsNanos, 51184000000);
}

TEST(TerrestrialTime, StaysTaiPlusAConstantAcrossALeapSecond) {
  for (const GpsTime t : {Gps(2016, 12, 31, 23, 59, 30 * kSec), Gps(2017, 1, 1)}) {
    const CivilTime tai = gps2tai(t);
    const CivilTime tt = gps2tt(GpsTime{t.nanos - kTtMinusTaiNanos});
    EXPECT_EQ(Text(tt), Text(tai));
  }
}

// ---- NavIC week -----------------------------------------------------------

// IRNSS SIS ICD for SPS, "IRNSS System Time", and ISRO's notice of the first
// week-number rollover: week 0 began at 00:00 UT on Sunday 1999-08-22, IRNSS
// time then ahead of UTC by 13 s (00:00:00 IRNSS = 1999-08-21 23:59:47 UTC);
// the 10-bit week rolled over on April 6, 2019 (to 2019-04-07).
TEST(NavicWeek, CountsFromSunday22August1999) {
  struct Case {
    GpsTime gps;
    std::int32_t week;
    std::int64_t nanos;
  };
  const Case cases[] = {
      {Gps(1999, 8, 22), 0, 0},
      {Gps(2019, 4, 6, 23, 59, 59 * kSec), 1023, 604799 * kSec},
      {Gps(2019, 4, 7), 1024, 0},
      {Gps(2018, 6, 15, 13, 45, 30500000000), 981, 481530500000000},
      {Gps(1999, 8, 21, 23, 59, 59 * kSec), -1, 604799 * kSec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.week);
    const WeekTime w = gps2irnweek(c.gps);
    EXPECT_EQ(w.week, c.week);
    EXPECT_EQ(w.nanos, c.nanos);
    if (c.week >= 0) {
      EXPECT_EQ(irnweek2gps(w)->nanos, c.gps.nanos);
    }
  }
  const std::optional<GpsTime> start =
      utc2gps({1999, 8, 21, 23, 59, 47 * kSec}, LeapSecondList::BuiltIn());
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(gps2irnweek(*start).week, 0);
  EXPECT_EQ(gps2irnweek(*start).nanos, 0);
  EXPECT_FALSE(irnweek2gps({-1, 0}).has_value());
  EXPECT_FALSE(irnweek2gps({0, kNanosPerWeek}).has_value());
}

TEST(WeekSystem, ReadsEachNumberingsOwnFunctions) {
  for (const GpsTime t : {Gps(2006, 1, 1, 0, 0, 14 * kSec), Gps(2018, 6, 15, 13, 45, 30 * kSec),
                          Gps(2150, 2, 28, 1, 2, 3)}) {
    SCOPED_TRACE(t.nanos);
    const WeekTime g = gps2week(WeekSystem::kGps, t);
    const WeekTime e = gps2week(WeekSystem::kGalileo, t);
    const WeekTime c = gps2week(WeekSystem::kBeiDou, t);
    const WeekTime i = gps2week(WeekSystem::kNavic, t);
    EXPECT_EQ(g.week, gps2gpsweek(t).week);
    EXPECT_EQ(e.week, g.week - 1024);  // Galileo week 0 = GPS week 1024
    EXPECT_EQ(c.week, g.week - 1356);  // BeiDou week 0 = GPS week 1356, 14 s later
    EXPECT_EQ(i.week, e.week);
    EXPECT_EQ(c.nanos, gps2bdsweek(t).nanos);
    for (const WeekSystem n :
         {WeekSystem::kGps, WeekSystem::kGalileo, WeekSystem::kBeiDou, WeekSystem::kNavic})
      EXPECT_EQ(week2gps(n, gps2week(n, t))->nanos, t.nanos);
  }
}

// ---- Truncated weeks ------------------------------------------------------

constexpr WeekSystem kGpsWeeks = WeekSystem::kGps;

std::int32_t Resolve(std::int32_t bits, WeekTime full, GpsTime reference,
                     WeekSystem n = kGpsWeeks) {
  const std::int32_t cycle = 1 << bits;
  const std::optional<WeekTime> w =
      truncweek2week(n, bits, {full.week % cycle, full.nanos}, reference);
  EXPECT_TRUE(w.has_value());
  if (!w) return -1;
  EXPECT_EQ(w->nanos, full.nanos);
  return w->week;
}

// The two rollovers of the 10-bit GPS week: 1999-08-22 (week 1024) and
// 2019-04-07 (week 2048) (IS-GPS-200, 20.3.3.3.1.1: the week number is
// modulo 1024). For every width of a week field, weeks just before and after
// each rollover resolve to themselves from references on either side of it.
TEST(TruncatedWeek, ResolvesEveryWidthAroundBothGpsRollovers) {
  for (std::int32_t bits = kMinWeekBits; bits <= kMaxWeekBits; ++bits) {
    for (const std::int32_t rollover : {1024, 2048}) {
      for (const std::int32_t ref_week : {rollover - 2, rollover - 1, rollover, rollover + 3}) {
        const GpsTime reference{ref_week * kNanosPerWeek + 302400 * kSec};
        for (const std::int32_t week :
             {rollover - 5, rollover - 1, rollover, rollover + 1, rollover + 7}) {
          for (const std::int64_t nanos : {std::int64_t{0}, 604799 * kSec + 999999999}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, week " << week << ", reference "
                                            << ref_week << ", nanos " << nanos);
            EXPECT_EQ(Resolve(bits, {week, nanos}, reference), week);
          }
        }
      }
    }
  }
}

// Half a cycle either side of the reference, at the nanosecond: the window is
// [reference - half, reference + half), the earlier twin winning the tie.
TEST(TruncatedWeek, HalfACycleEitherSideOfTheReference) {
  const std::int64_t mid = 302400 * kSec;  // Wednesday 12:00 of the reference week
  for (std::int32_t bits = kMinWeekBits; bits <= kMaxWeekBits; ++bits) {
    SCOPED_TRACE(testing::Message() << bits << " bits");
    const std::int32_t half = 1 << (bits - 1);
    const std::int32_t r = 6000;  // GPS week 6000, in 2095: room for 13-bit cycles both ways
    const GpsTime reference{r * kNanosPerWeek + mid};
    // Exactly half a cycle before: in the window.
    EXPECT_EQ(Resolve(bits, {r - half, mid}, reference), r - half);
    // Exactly half a cycle after: the same field, the earlier twin.
    EXPECT_EQ(Resolve(bits, {r + half, mid}, reference), r - half);
    // One nanosecond short of half a cycle after: in the window.
    EXPECT_EQ(Resolve(bits, {r + half, mid - 1}, reference), r + half);
    // One nanosecond more than half a cycle before: its later twin.
    EXPECT_EQ(Resolve(bits, {r - half, mid - 1}, reference), r + half);
    // One nanosecond less than half a cycle before: in the window.
    EXPECT_EQ(Resolve(bits, {r - half, mid + 1}, reference), r - half);
    // Half a cycle in weeks, the time of week deciding either way.
    EXPECT_EQ(Resolve(bits, {r + half - 1, 604799 * kSec}, reference), r + half - 1);
    EXPECT_EQ(Resolve(bits, {r - half + 1, 0}, reference), r - half + 1);
  }
}

// The week fields of the interface documents: GPS LNAV 10 bits (IS-GPS-200
// 20.3.3.3.1.1), GPS CNAV 13 bits (IS-GPS-200 30.3.3.1.1.1), Galileo 12 bits
// (Galileo OS SIS ICD 5.1.2: "WN ... 12 bits", 4096 weeks), BeiDou 13 bits
// (BDS-SIS-ICD-B1I 5.2.4.3, 8192 weeks). A 12-bit Galileo week is read as it
// is, never modulo 1024 (the mistake of RTKLIB issue 219).
TEST(TruncatedWeek, TheWeekFieldsOfTheInterfaceDocuments) {
  const GpsTime june2018 = Gps(2018, 6, 15, 13, 45, 30 * kSec);
  const std::int64_t sow = 481530 * kSec;
  // GPS LNAV: week 2005 is transmitted as 981.
  EXPECT_EQ(truncweek2week(kGpsWeeks, 10, {981, sow}, june2018)->week, 2005);
  // The same field read around 2000 is week 981 of the first epoch.
  EXPECT_EQ(truncweek2week(kGpsWeeks, 10, {981, sow}, Gps(2000, 1, 1))->week, 981);
  // GPS CNAV's 13 bits hold week 2005 whole.
  EXPECT_EQ(truncweek2week(kGpsWeeks, 13, {2005, sow}, june2018)->week, 2005);
  // Galileo week 981 of June 2018; a Galileo week of 2021, 1150, is above 1023.
  EXPECT_EQ(truncweek2week(WeekSystem::kGalileo, 12, {981, sow}, june2018)->week, 981);
  EXPECT_EQ(truncweek2week(WeekSystem::kGalileo, 12, {1150, 0}, Gps(2021, 12, 1))->week, 1150);
  // BeiDou week 649 of June 2018 (BDT = GPS - 14 s).
  EXPECT_EQ(truncweek2week(WeekSystem::kBeiDou, 13, {649, sow - 14 * kSec}, june2018)->week, 649);
  // NavIC's 10-bit week after its first rollover: week 1024 + 5 is sent as 5.
  EXPECT_EQ(truncweek2week(WeekSystem::kNavic, 10, {5, 0}, Gps(2019, 5, 1))->week, 1029);
  // The GPS almanac's 8-bit reference week: 2005 = 7 * 256 + 213.
  EXPECT_EQ(truncweek2week(kGpsWeeks, 8, {213, 0}, june2018)->week, 2005);
}

TEST(TruncatedWeek, RefusesWhatNoFieldHolds) {
  const GpsTime reference = Gps(2018, 6, 15);
  struct Case {
    WeekSystem n;
    std::int32_t bits;
    WeekTime truncated;
    GpsTime reference;
    WeekRefusal why;
  };
  const Case cases[] = {
      {kGpsWeeks, 7, {1, 0}, reference, WeekRefusal::kBits},
      {kGpsWeeks, 14, {1, 0}, reference, WeekRefusal::kBits},
      {kGpsWeeks, 10, {1024, 0}, reference, WeekRefusal::kWeek},
      {kGpsWeeks, 8, {256, 0}, reference, WeekRefusal::kWeek},
      {kGpsWeeks, 13, {8192, 0}, reference, WeekRefusal::kWeek},
      {kGpsWeeks, 10, {-1, 0}, reference, WeekRefusal::kWeek},
      {kGpsWeeks, 10, {1, -1}, reference, WeekRefusal::kTimeOfWeek},
      {kGpsWeeks, 10, {1, kNanosPerWeek}, reference, WeekRefusal::kTimeOfWeek},
      // Galileo week 1000 nearest a reference in September 1999 is week -24.
      {WeekSystem::kGalileo, 10, {1000, 0}, Gps(1999, 9, 5), WeekRefusal::kBeforeZero},
      // GPS week 11478 is the last of the range (it begins on 2199-12-29).
      {kGpsWeeks, 13, {(11478 + 100) % 8192, 0}, Gps(2199, 12, 31), WeekRefusal::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.why));
    WeekRefusal why = WeekRefusal::kBits;
    if (c.why == WeekRefusal::kBits) why = WeekRefusal::kWeek;
    EXPECT_FALSE(truncweek2week(c.n, c.bits, c.truncated, c.reference, &why).has_value());
    EXPECT_EQ(why, c.why);
  }
  // Without a place for the reason, the refusal alone.
  EXPECT_FALSE(truncweek2week(kGpsWeeks, 10, {1024, 0}, reference).has_value());
  EXPECT_STREQ(Describe(WeekRefusal::kWeek), "week not below 2^bits");
}

// Every value of every field width, from three references with a 13-bit
// half cycle (4096 weeks, 78.5 years) of the range on either side: the full
// week keeps the field's low bits and lies within half a cycle of the reference.
TEST(TruncatedWeek, ExhaustiveFieldValuesStayWithinHalfACycle) {
  for (const GpsTime reference : {Gps(2060, 1, 1), Gps(2100, 2, 28, 12), Gps(2120, 7, 1, 6)}) {
    const WeekTime ref = gps2gpsweek(reference);
    for (std::int32_t bits = kMinWeekBits; bits <= kMaxWeekBits; ++bits) {
      const std::int32_t cycle = 1 << bits;
      for (std::int32_t field = 0; field < cycle; ++field) {
        const std::int64_t nanos = (field * 7919LL % 604800) * kSec;
        const std::optional<WeekTime> w =
            truncweek2week(kGpsWeeks, bits, {field, nanos}, reference);
        ASSERT_TRUE(w.has_value()) << bits << " " << field;
        ASSERT_EQ(w->week % cycle, field);
        const std::int64_t apart = (w->week - ref.week) * kNanosPerWeek + (nanos - ref.nanos);
        const std::int64_t half = (cycle / 2) * kNanosPerWeek;
        ASSERT_GE(apart, -half) << bits << " " << field;
        ASSERT_LT(apart, half) << bits << " " << field;
      }
    }
  }
}

// ---- The latest week not after a clock's ---------------------------------------

// A navigation message is never from the future: read by a clock, a week field
// stands for the latest full week that does not begin after the clock's week.
// GPS weeks by their start dates (IS-GPS-200; week 0 began 1980-01-06): 676
// on 1992-12-20, 1700 on 2012-08-05, 2005 on 2018-06-10, 2048 (the second
// rollover) on 2019-04-07, 2724 on 2032-03-21.
TEST(PastWeek, TheLatestWeekNotAfterTheClocksWeek) {
  struct Case {
    WeekSystem n;
    std::int32_t bits;
    WeekTime truncated;
    GpsTime clock;
    std::int32_t week;
  };
  const std::int64_t last = kNanosPerWeek - 1;  // the week's last nanosecond
  const Case cases[] = {
      // 676 + 2 x 1024 = 2724 begins in 2032: read in 2025, it is 1700.
      {kGpsWeeks, 10, {676, 0}, Gps(2025, 6, 1), 1700},
      // The clock's own week, whatever the times of week.
      {kGpsWeeks, 10, {981, last}, Gps(2018, 6, 10), 2005},
      {kGpsWeeks, 10, {981, 0}, Gps(2018, 6, 16, 23, 59, 59 * kSec + 999999999), 2005},
      // The week after the clock's: a whole cycle earlier.
      {kGpsWeeks, 10, {982, 0}, Gps(2018, 6, 16, 23, 59, 59 * kSec + 999999999), 2006 - 1024},
      {kGpsWeeks, 10, {982, 0}, Gps(2018, 6, 17), 2006},
      // The week before the clock's: itself, also a day after a rollover.
      {kGpsWeeks, 10, {1023, last}, Gps(2019, 4, 8), 2047},
      {kGpsWeeks, 10, {0, 0}, Gps(2019, 4, 8), 2048},
      // Up to a cycle less one week before the clock's week.
      {kGpsWeeks, 10, {982, 0}, Gps(2038, 1, 17), 2006},  // clock week 3028 = 2006 + 1022
      {kGpsWeeks, 10, {981, 0}, Gps(2038, 1, 17), 2005},  // 3028 = 2005 + 1023
      {kGpsWeeks, 10, {980, 0}, Gps(2038, 1, 17), 3028},  // 3028 itself
      // Every width: 8 bits (the almanac), 12 (Galileo), 13 (BeiDou).
      {kGpsWeeks, 8, {213, 0}, Gps(2018, 6, 15), 2005},  // 2005 = 7 x 256 + 213
      {kGpsWeeks, 8, {214, 0}, Gps(2018, 6, 15), 2006 - 256},
      {WeekSystem::kGalileo, 12, {981, 0}, Gps(2018, 6, 15), 981},
      {WeekSystem::kBeiDou, 13, {649, 0}, Gps(2018, 6, 15), 649},
      {WeekSystem::kNavic, 10, {5, 0}, Gps(2019, 5, 15), 1029},  // GPS week 2053
      {WeekSystem::kNavic, 10, {5, 0}, Gps(2019, 5, 1), 5},      // GPS week 2051: 1029 is ahead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, field " << c.truncated.week << ", clock "
                                    << Text(gps2civil(c.clock)));
    const std::optional<WeekTime> w = truncweek2pastweek(c.n, c.bits, c.truncated, c.clock);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->week, c.week);
    EXPECT_EQ(w->nanos, c.truncated.nanos);
  }
}

TEST(PastWeek, RefusesAsTheNearestWeekDoes) {
  struct Case {
    WeekSystem n;
    std::int32_t bits;
    WeekTime truncated;
    GpsTime clock;
    WeekRefusal why;
  };
  const GpsTime clock = Gps(2018, 6, 15);
  const Case cases[] = {
      {kGpsWeeks, 7, {1, 0}, clock, WeekRefusal::kBits},
      {kGpsWeeks, 10, {1024, 0}, clock, WeekRefusal::kWeek},
      {kGpsWeeks, 10, {1, kNanosPerWeek}, clock, WeekRefusal::kTimeOfWeek},
      // Galileo week 1000 read in week 18 of Galileo (1999-12-29 is in it):
      // the latest such week is -24.
      {WeekSystem::kGalileo, 10, {1000, 0}, Gps(1999, 12, 29), WeekRefusal::kBeforeZero},
      // GPS week 11478 (from 2199-12-29) ends after the range: a second of
      // week past the range's end is refused.
      {kGpsWeeks, 13, {11478 % 8192, 604799 * kSec}, Gps(2199, 12, 31), WeekRefusal::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.why));
    WeekRefusal why = c.why == WeekRefusal::kBits ? WeekRefusal::kWeek : WeekRefusal::kBits;
    EXPECT_FALSE(truncweek2pastweek(c.n, c.bits, c.truncated, c.clock, &why).has_value());
    EXPECT_EQ(why, c.why);
  }
}

// Every value of every width from three clocks: the week keeps the field's
// low bits, does not begin after the clock's week and lies less than a cycle
// before it.
TEST(PastWeek, ExhaustiveFieldValuesLieWithinTheCycleUpToTheClock) {
  for (const GpsTime clock : {Gps(2170, 1, 1), Gps(2180, 2, 28, 12), Gps(2199, 12, 28, 6)}) {
    const std::int32_t now = gps2gpsweek(clock).week;
    for (std::int32_t bits = kMinWeekBits; bits <= kMaxWeekBits; ++bits) {
      const std::int32_t cycle = 1 << bits;
      for (std::int32_t field = 0; field < cycle; ++field) {
        const std::optional<WeekTime> w = truncweek2pastweek(kGpsWeeks, bits, {field, 0}, clock);
        ASSERT_TRUE(w.has_value()) << bits << " " << field;
        ASSERT_EQ(w->week % cycle, field);
        ASSERT_LE(w->week, now) << bits << " " << field;
        ASSERT_GT(w->week, now - cycle) << bits << " " << field;
      }
    }
  }
}

}  // namespace
