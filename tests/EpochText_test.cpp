/*
 * Tests the gdata epoch-text readers and writers against std::chrono calendar arithmetic. The
 * readers and writers cover SINEX YY:DDD:SSSSS epochs to and from civil time and GPS time, decimal
 * second counts to nanoseconds, GPS-second texts, ISO date texts and the week-numbering table.
 * Most tests are case tables walked in a loop, where each case gives either the expected text or
 * count or the expected refusal code. Refusal out-parameters are preset to a wrong value first, so
 * a reader that never writes them fails. Round trips cover every day of 1901..2199 and random
 * nanosecond instants, and UTC cases use LeapSecondList::BuiltIn().
 */
#include "gdata/EpochText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "gdata/DateText.h"
#include "gdata/ScaleReadings.h"
#include "tests/chrono_calendar.h"

namespace {

using chrono_calendar::Gps;
using chrono_calendar::Text;

using namespace std::chrono;
using namespace tolmerand;

// Seconds fields of CivilTime and the last argument of Gps() count nanoseconds, so 30 * kSec is 30
// s and 30500000000 is 30.5 s.
constexpr std::int64_t kSec = kNanosPerSecond;

// ---- SINEX epochs ---------------------------------------------------------

// SINEX 2.02, "Time" field: YY:DDD:SSSSS, "YY <= 50 implies 21st century,
// YY > 50 implies 20th century", DDD the 3-digit day in year, SSSSS the
// 5-digit second in day; 00:000:00000 stands for an open start or end.
// 2018 day 166 is June 15 (std::chrono: 2018-01-01 + 165 days).
TEST(SinexEpoch, ReadsTheFormatsGrammar) {
  // Checked at compile time, so a wrong day-of-year in the table below fails the build rather than
  // a case.
  static_assert(sys_days{2018y / January / 1} + days{165} == sys_days{2018y / June / 15});
  struct Case {
    const char* text;
    const char* civil;  // nullptr: refused
    SinexRefusal why;
  };
  // The loop reads why only for refused cases (civil == nullptr), so this value is never compared.
  const SinexRefusal ok = SinexRefusal::kLayout;  // unused for accepted epochs
  const Case cases[] = {
      {"18:166:49530", "2018-06-15T13:45:30.000000000", ok},
      {"2018:166:49530", "2018-06-15T13:45:30.000000000", ok},
      {"00:001:00000", "2000-01-01T00:00:00.000000000", ok},
      {"50:001:00000", "2050-01-01T00:00:00.000000000", ok},
      {"51:001:00000", "1951-01-01T00:00:00.000000000", ok},
      {"99:365:86399", "1999-12-31T23:59:59.000000000", ok},
      {"16:366:86399", "2016-12-31T23:59:59.000000000", ok},
      {"16:366:86400", "2016-12-31T23:59:60.000000000", ok},
      {"1901:001:00000", "1901-01-01T00:00:00.000000000", ok},
      {"2199:365:86399", "2199-12-31T23:59:59.000000000", ok},
      {"9999:365:00001", "9999-12-31T00:00:01.000000000", ok},
      {"00:000:00000", nullptr, SinexRefusal::kNoEpoch},
      {"0000:000:00000", nullptr, SinexRefusal::kNoEpoch},
      {"0000:001:00000", nullptr, SinexRefusal::kYear},
      {"18:000:00000", nullptr, SinexRefusal::kDay},
      {"18:366:00000", nullptr, SinexRefusal::kDay},
      {"00:000:00001", nullptr, SinexRefusal::kDay},
      {"18:999:00000", nullptr, SinexRefusal::kDay},
      {"18:166:86401", nullptr, SinexRefusal::kSecond},
      {"18:166:99999", nullptr, SinexRefusal::kSecond},
      {"", nullptr, SinexRefusal::kLayout},
      {"18:166:4953", nullptr, SinexRefusal::kLayout},
      {"18:166:495300", nullptr, SinexRefusal::kLayout},
      {"018:166:49530", nullptr, SinexRefusal::kLayout},
      {"18-166-49530", nullptr, SinexRefusal::kLayout},
      {"18:166:4953a", nullptr, SinexRefusal::kLayout},
      {" 18:166:4953", nullptr, SinexRefusal::kLayout},
      {"18:166:49530 ", nullptr, SinexRefusal::kLayout},
      {"+8:166:49530", nullptr, SinexRefusal::kLayout},
      {"2018:16649530", nullptr, SinexRefusal::kLayout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Preset to a code different from the expected one: kDay when kLayout is expected, otherwise
    // kLayout. The EXPECT_EQ below then fails if sinex2civil refuses without writing its reason.
    SinexRefusal why = c.why == SinexRefusal::kLayout ? SinexRefusal::kDay : SinexRefusal::kLayout;
    const std::optional<CivilTime> got = sinex2civil(c.text, &why);
    if (c.civil == nullptr) {
      EXPECT_FALSE(got.has_value());
      EXPECT_EQ(why, c.why);
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(Text(*got), c.civil);
      EXPECT_TRUE(IsValidCivil(*got, true));
    }
  }
  // Describe turns a SinexRefusal into the fixed wording that the command-line refusals below
  // quote.
  EXPECT_STREQ(Describe(SinexRefusal::kNoEpoch), "00:000:00000 stands for no epoch");
}

// The second 86400 reads as 23:59:60: a UTC instant on a day that ends with
// an inserted leap second, and no instant of GPS time.
TEST(SinexEpoch, TheSecond86400IsALeapSecond) {
  const CivilTime leap = *sinex2civil("16:366:86400");
  // Read as GPS time, 23:59:60 has no instant, so civil2gps refuses. Read as UTC, it is the
  // inserted second, and with GPS - UTC then 17 s it lands 17 s into the next GPS day.
  EXPECT_FALSE(civil2gps(leap).has_value());
  const std::optional<GpsTime> utc = utc2gps(leap, LeapSecondList::BuiltIn());
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(utc->nanos, Gps(2017, 1, 1, 0, 0, 17 * kSec).nanos);  // GPS - UTC 17 s, then 18 s
  // The same second 86400 on a day without an inserted leap second is refused even as UTC.
  EXPECT_FALSE(utc2gps(*sinex2civil("18:166:86400"), LeapSecondList::BuiltIn()).has_value());
}

// The command line's reading of a SINEX epoch (sinexText2gps): GPS time, or
// UTC with its leap seconds (IERS Bulletin C 52: GPS - UTC 17 s in 2016, 18 s
// from 2017); each refusal in its words.
TEST(SinexEpoch, ReadsAsTheCommandLineReadsIt) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // The second argument chooses the time scale: false reads the epoch as GPS time unchanged, true
  // reads it as UTC and adds 18 s, so 13:45:30 becomes 13:45:48.
  EXPECT_EQ(sinexText2gps("18:166:49530", false, leaps)->nanos,
            Gps(2018, 6, 15, 13, 45, 30 * kSec).nanos);
  EXPECT_EQ(sinexText2gps("2018:166:49530", true, leaps)->nanos,
            Gps(2018, 6, 15, 13, 45, 48 * kSec).nanos);
  EXPECT_EQ(sinexText2gps("16:366:86400", true, leaps)->nanos,
            Gps(2017, 1, 1, 0, 0, 17 * kSec).nanos);
  struct Case {
    const char* text;
    bool utc;
    EpochTextRefusal what;
    const char* words;
  };
  const Case cases[] = {
      {"18-166-49530", false, EpochTextRefusal::kLayout,
       "not a SINEX epoch YY:DDD:SSSSS or YYYY:DDD:SSSSS"},
      {"00:000:00000", false, EpochTextRefusal::kSinex, "00:000:00000 stands for no epoch"},
      {"18:366:00000", true, EpochTextRefusal::kSinex, "day of year not within the year"},
      {"1900:365:00000", false, EpochTextRefusal::kYear, "year 1900 outside 1901..2199"},
      {"16:366:86400", false, EpochTextRefusal::kSinexLeapSecond,
       "second of day 86400 is 23:59:60, which only UTC has"},
  };
  for (const Case& c : cases) {
    // EpochRefusal carries the kind in what, and Describe(why) renders the full sentence quoted in
    // each case.
    EpochRefusal why{};
    // 1900:365 passes the SINEX grammar but is refused as kYear, because the converter's range is
    // 1901..2199. Second 86400 read as GPS time gets its own kind, kSinexLeapSecond.
    EXPECT_FALSE(sinexText2gps(c.text, c.utc, leaps, &why)) << c.text;
    EXPECT_EQ(why.what, c.what) << c.text;
    EXPECT_EQ(std::string(Describe(why).data()), c.words) << c.text;
  }
  EpochRefusal why{};
  // UTC reading of second 86400 fails here with kUtc, not kSinexLeapSecond, because the
  // leap-second list has no entry for that day.
  EXPECT_FALSE(sinexText2gps("18:166:86400", true, leaps, &why));  // no leap second that day
  EXPECT_EQ(why.what, EpochTextRefusal::kUtc);
}

// civil2sinex writes YY only for 1951..2050, the years the YY rule maps back. Other years get four
// digits. Sub-second parts are truncated, so 30.999999999 s gives 49530 and a 60.5 s leap second
// gives 86400.
TEST(SinexEpoch, WritesTwoDigitYearsWhereTheyAreUnambiguous) {
  struct Case {
    CivilTime civil;
    const char* sinex;
  };
  const Case cases[] = {
      {{2018, 6, 15, 13, 45, 30999999999}, "18:166:49530"},  // truncated to the second
      {{1951, 1, 1, 0, 0, 0}, "51:001:00000"},
      {{2050, 12, 31, 23, 59, 59 * kSec}, "50:365:86399"},
      {{2000, 1, 1, 0, 0, 0}, "00:001:00000"},
      {{1950, 12, 31, 0, 0, 0}, "1950:365:00000"},
      {{2051, 1, 1, 0, 0, 0}, "2051:001:00000"},
      {{1901, 1, 1, 0, 0, 0}, "1901:001:00000"},
      {{2199, 12, 31, 23, 59, 59999999999}, "2199:365:86399"},
      {{2016, 12, 31, 23, 59, 60500000000}, "16:366:86400"},  // a leap second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sinex);
    EXPECT_STREQ(civil2sinex(c.civil).data(), c.sinex);
  }
}

// Every day of 1901..2199, at three seconds of the day: written and read back.
TEST(SinexEpoch, ExhaustiveDaysRoundTrip) {
  // Seconds 0, 43210 and 86399 of each day; 43210 splits as 12 h, 0 min, 10 s by the divisions
  // below.
  for (sys_days d = sys_days{1901y / January / 1}; d <= sys_days{2199y / December / 31};
       d += days{1}) {
    const year_month_day ymd{d};
    for (const std::uint32_t s : {0u, 43210u, 86399u}) {
      const CivilTime c{static_cast<int>(ymd.year()),
                        static_cast<unsigned>(ymd.month()),
                        static_cast<unsigned>(ymd.day()),
                        s / 3600,
                        s / 60 % 60,
                        (s % 60) * kSec};
      // Comparing through Text makes the YY or YYYY form of the written epoch irrelevant, as long
      // as it reads back to the same instant.
      const std::optional<CivilTime> back = sinex2civil(civil2sinex(c).data());
      ASSERT_TRUE(back.has_value()) << civil2sinex(c).data();
      ASSERT_EQ(Text(*back), Text(c));
    }
  }
}

// ---- Decimal seconds and GPS seconds ----------------------------------------

TEST(DecimalSeconds, ReadsToTheNanosecondAndRoundsTheRest) {
  struct Case {
    const char* text;
    std::int64_t nanos;
  };
  // The accepted range ends at ±8999999999.999999999 s. The tie -8999999999.9999999995 rounds
  // toward +infinity and stays inside, while its positive twin rounds up and is refused as kRange
  // in the next test.
  const Case cases[] = {
      {"0", 0},
      {"1", kSec},
      {"+5", 5 * kSec},
      {"-1", -kSec},
      {"-0.5", -500000000},
      {".5", 500000000},
      {"5.", 5 * kSec},
      {"-0", 0},
      {"0000000000000001", kSec},
      {"1213105548.123456789", 1213105548123456789},
      // A tie, exactly half a nanosecond, goes to the later instant (toward
      // +infinity): up for a positive count, toward zero for a negative one;
      // anything beyond the half rounds the magnitude up.
      {"0.0000000005", 1},
      {"-0.0000000005", 0},
      {"-1.0000000005", -kSec},
      {"-1.00000000050000000000", -kSec},
      {"-1.00000000050000000001", -kSec - 1},
      {"-0.00000000051", -1},
      {"-0.0000000015", -1},
      {"0.0000000015", 2},
      {"-8999999999.9999999995", -8999999999999999999},
      {"0.00000000049999999999", 0},
      {"0.9999999995", kSec},
      {"1.0000000004999", kSec},
      {"0.123456789500000000000000001", 123456790},
      {"8999999999.999999999", 8999999999999999999},
      {"-8999999999.999999999", -8999999999999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::int64_t> got = decimal2nanos(c.text);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.nanos);
  }
}

TEST(DecimalSeconds, RefusesWhatIsNotADecimalNumber) {
  struct Case {
    const char* text;
    DecimalRefusal why;
  };
  const Case cases[] = {
      {"", DecimalRefusal::kSyntax},
      {"+", DecimalRefusal::kSyntax},
      {"-", DecimalRefusal::kSyntax},
      {".", DecimalRefusal::kSyntax},
      {"-.", DecimalRefusal::kSyntax},
      {"1e9", DecimalRefusal::kSyntax},
      {" 1", DecimalRefusal::kSyntax},
      {"1 ", DecimalRefusal::kSyntax},
      {"1.2.3", DecimalRefusal::kSyntax},
      {"0x10", DecimalRefusal::kSyntax},
      {"1,5", DecimalRefusal::kSyntax},
      {"--1", DecimalRefusal::kSyntax},
      {"+-1", DecimalRefusal::kSyntax},
      {"nan", DecimalRefusal::kSyntax},
      {"inf", DecimalRefusal::kSyntax},
      {"9000000000", DecimalRefusal::kRange},
      {"-9000000000", DecimalRefusal::kRange},
      {"8999999999.9999999995", DecimalRefusal::kRange},
      {"123456789012345678901234567890", DecimalRefusal::kRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Same preset trick as in the SINEX table: the expected code is never the starting value, so a
    // refusal that leaves why untouched fails.
    DecimalRefusal why =
        c.why == DecimalRefusal::kSyntax ? DecimalRefusal::kRange : DecimalRefusal::kSyntax;
    EXPECT_FALSE(decimal2nanos(c.text, &why).has_value());
    EXPECT_EQ(why, c.why);
  }
}

// astropy's "gps" time format counts "seconds from 1980-01-06 00:00:00 UTC"
// on TAI, without leap seconds; its documentation gives 630720013.0 as
// 2000-01-01 00:00:00 UTC, and Time(3600.0, format='gps').utc.iso is
// '1980-01-06 01:00:00.000' (astropy mailing list, 2013-12-09). The June 2018
// epoch: 14040 days from 1980-01-06 (MJD 58284 - 44244) and 13:45:48 GPS.
TEST(GpsSeconds, AgreesWithAstropysGpsFormat) {
  struct Case {
    const char* seconds;
    GpsTime gps;
  };
  // The readable range is kFirstGpsTime, -2493417600 s, up to but excluding kEndGpsTime,
  // 6942153600 s. Negative counts lie before GPS week 0, so -0.000000001 is the last nanosecond of
  // the previous day.
  const Case cases[] = {
      {"630720013", Gps(2000, 1, 1, 0, 0, 13 * kSec)},
      {"3600.0", Gps(1980, 1, 6, 1)},
      {"1213105548.123456789", Gps(2018, 6, 15, 13, 45, 48123456789)},
      {"0", Gps(1980, 1, 6)},
      {"-1", Gps(1980, 1, 5, 23, 59, 59 * kSec)},
      {"-0.000000001", Gps(1980, 1, 5, 23, 59, 59999999999)},
      {"-2493417600", Gps(1901, 1, 1)},
      {"6942153599.999999999", GpsTime{kEndGpsTime - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const std::optional<GpsTime> got = gpsSeconds2gps(c.seconds);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->nanos, c.gps.nanos);
  }
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // gps2utc undoes the 13 s that GPS time is ahead at the first case, giving back midnight UTC as
  // astropy does.
  EXPECT_EQ(Text(gps2utc(*gpsSeconds2gps("630720013"), leaps)->civil),
            "2000-01-01T00:00:00.000000000");
  EXPECT_EQ(Text(gps2utc(*gpsSeconds2gps("3600.0"), leaps)->civil),
            "1980-01-06T01:00:00.000000000");
  DecimalRefusal why = DecimalRefusal::kSyntax;
  // Exactly kEndGpsTime, and one nanosecond before kFirstGpsTime, are both refused as kRange. Text
  // that is not a decimal number is refused as kSyntax.
  EXPECT_FALSE(gpsSeconds2gps("6942153600", &why).has_value());
  EXPECT_EQ(why, DecimalRefusal::kRange);
  why = DecimalRefusal::kSyntax;
  EXPECT_FALSE(gpsSeconds2gps("-2493417600.000000001", &why).has_value());
  EXPECT_EQ(why, DecimalRefusal::kRange);
  why = DecimalRefusal::kRange;
  EXPECT_FALSE(gpsSeconds2gps("12:00", &why).has_value());
  EXPECT_EQ(why, DecimalRefusal::kSyntax);
}

TEST(GpsSeconds, WritesTheDecimalsAskedFor) {
  struct Case {
    std::int64_t nanos;
    int decimals;
    const char* text;
  };
  // gps2gpsSeconds cuts toward the past rather than toward zero. So -1.5 s at 0 decimals is "-2",
  // -1 ns at 3 decimals is "-0.001", and 500000 ns at 3 decimals is "0.000".
  const Case cases[] = {
      {1213105548500000000, 3, "1213105548.500"},
      {1213105548123456789, 9, "1213105548.123456789"},
      {1213105548123456789, 0, "1213105548"},
      {1213105548999999999, 0, "1213105548"},  // cut toward the past
      {-1500000000, 3, "-1.500"},
      {-1500000000, 0, "-2"},
      {-1, 9, "-0.000000001"},
      {-1, 3, "-0.001"},
      {-1, 0, "-1"},
      {-1000000000, 0, "-1"},
      {500000, 3, "0.000"},
      {1000000, 3, "0.001"},
      {999999999999, 3, "999.999"},
      {0, 0, "0"},
      {0, 9, "0.000000000"},
      {kFirstGpsTime, 9, "-2493417600.000000000"},
      {kFirstGpsTime, 0, "-2493417600"},
      {kEndGpsTime - 1, 9, "6942153599.999999999"},
      {kEndGpsTime - 1, 1, "6942153599.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(gps2gpsSeconds(GpsTime{c.nanos}, c.decimals).data(), c.text);
  }
}

TEST(GpsSeconds, RandomInstantsRoundTripAtTheNanosecond) {
  // A fixed seed makes any failing instant reproducible. Nine decimals hold every nanosecond, so
  // reading the text back must give the same count exactly.
  std::mt19937_64 rng(20180615);
  std::uniform_int_distribution<std::int64_t> any(kFirstGpsTime, kEndGpsTime - 1);
  for (int i = 0; i < 100000; ++i) {
    const GpsTime t{any(rng)};
    const auto text = gps2gpsSeconds(t, 9);
    const std::optional<GpsTime> back = gpsSeconds2gps(text.data());
    ASSERT_TRUE(back.has_value()) << text.data();
    ASSERT_EQ(back->nanos, t.nanos) << text.data();
  }
}

// ---- Date texts (gdata/DateText.h) ------------------------------------------
// The readings of every layout are in tests/data/epoch_texts.json, read by
// the program (ModernEpochTexts_test.cpp) and the Python module alike.

TEST(DateText, ReadsAsGpsTimeOrUtcAndAgreesWithChrono) {
  const LeapSecondList& leaps = LeapSecondList::BuiltIn();
  // 2018-06-15 13:45:30.5 GPS (std::chrono), and as UTC + 18 s (IERS Bulletin C 52).
  const std::int64_t t = Gps(2018, 6, 15, 13, 45, 30500000000).nanos;
  // The same instant is written three ways. As UTC, 13:45:12.5 plus 18 s gives 30.5. With a +02:00
  // offset, two hours are taken off 15:45:30.5.
  EXPECT_EQ(dateText2gps("2018-06-15T13:45:30.5", false, leaps)->nanos, t);
  EXPECT_EQ(dateText2gps("2018-06-15T13:45:12.5", true, leaps)->nanos, t);
  EXPECT_EQ(dateText2gps("2018-06-15T15:45:12.5+02:00", false, leaps)->nanos, t);
  EXPECT_EQ(dateText2gps("2018-166T13:45:30.5", false, leaps, nullptr, true)->nanos, t);
  EXPECT_FALSE(dateText2gps("2018-166T13:45:30.5", false, leaps));  // not a calendar date
}

TEST(DateText, DescribesAsSnprintfDoes) {
  EpochRefusal why{};
  // dateText2reading records the offending value and its limit in the refusal. The year is not a
  // leap year, so February's limit is 28.
  ASSERT_FALSE(dateText2reading("2018-02-29", false, false, &why));
  EXPECT_EQ(why.what, EpochTextRefusal::kDay);
  EXPECT_EQ(why.value, 29);
  EXPECT_EQ(why.limit, 28);
  const std::string words = "day 29 outside 01..28 of 2018-02";
  EXPECT_EQ(std::string(Describe(why).data()), words);
  char cut[8];
  // Describe with a buffer works like snprintf. It returns the whole message length, writes at
  // most size - 1 characters plus a NUL, and with nullptr and 0 writes nothing.
  EXPECT_EQ(Describe(why, cut, sizeof cut), words.size());  // the whole length
  EXPECT_EQ(std::string(cut), words.substr(0, 7));
  EXPECT_EQ(Describe(why, nullptr, 0), words.size());
  // A text longer than MessageText is quoted whole through a buffer of its length.
  const std::string zone = "2018-06-15T13:45+" + std::string(200, '1');
  ASSERT_FALSE(dateText2reading(zone, false, false, &why));
  // The first call only measures. The second passes size() + 1 so the final NUL lands on the
  // terminator slot std::string keeps past its last character.
  std::string message(Describe(why, nullptr, 0), '\0');
  Describe(why, message.data(), message.size() + 1);
  EXPECT_EQ(message, "zone '+" + std::string(200, '1') + "' not Z, +HH:MM or +HHMM");
}

TEST(DateText, WritesIsoText) {
  // The decimals argument sets how many fraction digits are printed. Second 60 is printed as is,
  // so a leap second keeps its 23:59:60 form.
  EXPECT_STREQ(civil2iso({2018, 6, 15, 13, 45, 30500000000}, 3).data(), "2018-06-15T13:45:30.500");
  EXPECT_STREQ(civil2iso({2016, 12, 31, 23, 59, 60999999999}, 9).data(),
               "2016-12-31T23:59:60.999999999");
  EXPECT_STREQ(civil2iso({1901, 1, 1, 0, 0, 0}, 0).data(), "1901-01-01T00:00:00");
}

// The last weeks within the range: 2199-12-31 is MJD 124592 (std::chrono),
// GPS week 0 MJD 44244, Galileo week 0 MJD 51412, BeiDou week 0 MJD 53736:
// (124592 - 44244) / 7 = 11478.3, (124592 - 51412) / 7 = 10454.3,
// (124592 - 53736) / 7 = 10122.3 (BDT's week 10122 begins 14 s into a GPS day).
TEST(WeekNumberings, NameTheLibrarysWeeksAndTheirLastWeek) {
  // The table has exactly three rows, GPS, Galileo and BeiDou. A NavIC system or key finds no row
  // and returns nullptr.
  ASSERT_EQ(kWeekNumberings.size(), 3u);
  EXPECT_EQ(WeekNumberingRowOf("gps")->system, WeekSystem::kGps);
  EXPECT_EQ(WeekNumberingRowOf("gal")->name, "Galileo");
  EXPECT_EQ(WeekNumberingRowOf(WeekSystem::kBeiDou)->key, "bds");
  EXPECT_EQ(WeekNumberingRowOf(WeekSystem::kNavic), nullptr);
  EXPECT_EQ(WeekNumberingRowOf("irn"), nullptr);
  EXPECT_EQ(LastWeek(*WeekNumberingRowOf("gps")), 11478);
  EXPECT_EQ(LastWeek(*WeekNumberingRowOf("gal")), 10454);
  EXPECT_EQ(LastWeek(*WeekNumberingRowOf("bds")), 10122);
  for (const WeekNumberingRow& n : kWeekNumberings) {
    // The last week of each numbering starts inside the range, while the next one would start
    // after its final day.
    EXPECT_TRUE(n.start_of({LastWeek(n), 0}));
    EXPECT_FALSE(n.start_of({LastWeek(n) + 1, 0}));
  }
}

}  // namespace
