#include "gdata/LeapSecondList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>

#include "bulletin_c.h"

namespace {

using namespace std::chrono;
using namespace tolmerand;

std::int32_t Mjd(int y, unsigned m, unsigned d) {
  return static_cast<std::int32_t>(
             sys_days(year{y} / month{m} / day{d}).time_since_epoch().count()) +
         40587;
}

// The data lines of leap-seconds.list as IERS publishes it (the file of
// Debian's tzdata 2025b, updated through IERS Bulletin C 70, expiring 28 June 2026).
const std::string kDataLines =
    "2272060800      10      # 1 Jan 1972\n"
    "2287785600      11      # 1 Jul 1972\n"
    "2303683200      12      # 1 Jan 1973\n"
    "2335219200      13      # 1 Jan 1974\n"
    "2366755200      14      # 1 Jan 1975\n"
    "2398291200      15      # 1 Jan 1976\n"
    "2429913600      16      # 1 Jan 1977\n"
    "2461449600      17      # 1 Jan 1978\n"
    "2492985600      18      # 1 Jan 1979\n"
    "2524521600      19      # 1 Jan 1980\n"
    "2571782400      20      # 1 Jul 1981\n"
    "2603318400      21      # 1 Jul 1982\n"
    "2634854400      22      # 1 Jul 1983\n"
    "2698012800      23      # 1 Jul 1985\n"
    "2776982400      24      # 1 Jan 1988\n"
    "2840140800      25      # 1 Jan 1990\n"
    "2871676800      26      # 1 Jan 1991\n"
    "2918937600      27      # 1 Jul 1992\n"
    "2950473600      28      # 1 Jul 1993\n"
    "2982009600      29      # 1 Jul 1994\n"
    "3029443200      30      # 1 Jan 1996\n"
    "3076704000      31      # 1 Jul 1997\n"
    "3124137600      32      # 1 Jan 1999\n"
    "3345062400      33      # 1 Jan 2006\n"
    "3439756800      34      # 1 Jan 2009\n"
    "3550089600      35      # 1 Jul 2012\n"
    "3644697600      36      # 1 Jul 2015\n"
    "3692217600      37      # 1 Jan 2017\n";

const std::string kHeader =
    "#\tLIST OF LEAP SECONDS\n"
    "#\n"
    "#$\t3960835200\n"
    "#\tFile expires on 28 June 2026\n"
    "#@\t3991593600\n"
    "#\n"
    "#NTP Time      DTAI    Day Month Year\n"
    "#\n";

const std::string kHash = "#\n#h\t49db2447 571e5e1b 2f002a53 9c8da8e4 39b8e49e\n";

void ExpectBulletinC(const LeapSecondList& list) {
  ASSERT_EQ(list.size(), std::size(kBulletinC));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].mjd, Mjd(kBulletinC[i].year, kBulletinC[i].month, 1));
    EXPECT_EQ(list[i].tai_minus_utc, kBulletinC[i].tai_minus_utc);
  }
}

TEST(LeapSecondList, BuiltInHoldsTheLeapSecondsOfBulletinC) {
  ExpectBulletinC(LeapSecondList::BuiltIn());
  EXPECT_EQ(LeapSecondList::BuiltIn().expiry(), Mjd(2026, 6, 28));
}

TEST(LeapSecondList, LooksUpTheValueOfEachDay) {
  const LeapSecondList& b = LeapSecondList::BuiltIn();
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1901, 1, 1)), 10);  // the first value before the list
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1972, 6, 30)), 10);
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1972, 7, 1)), 11);
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2016, 12, 31)), 17);
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2017, 1, 1)), 18);
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2199, 12, 31)), 18);
  EXPECT_EQ(LeapSecondList().TaiMinusUtc(Mjd(2017, 1, 1)), 0);
}

TEST(LeapSecondList, AppendKeepsTheDaysIncreasingAndTheCapacity) {
  LeapSecondList l;
  EXPECT_TRUE(l.Append({41317, 10}));
  EXPECT_FALSE(l.Append({41317, 11}));
  EXPECT_FALSE(l.Append({41000, 11}));
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(LeapSecondList::kCapacity); ++i)
    EXPECT_TRUE(l.Append({41317 + i, 10 + i}));
  EXPECT_FALSE(l.Append({50000, 99}));
  EXPECT_EQ(l.size(), LeapSecondList::kCapacity);
}

TEST(ReadLeapSecondList, ReadsThePublishedFileWithItsExpiry) {
  std::istringstream in(kHeader + kDataLines + kHash);
  LeapSecondList list;
  LeapSecondListError error;
  ASSERT_TRUE(ReadLeapSecondList(in, list, error)) << error.line << ": " << error.what;
  ExpectBulletinC(list);
  EXPECT_EQ(list.expiry(), Mjd(2026, 6, 28));
}

TEST(ReadLeapSecondList, AcceptsCrlfBlankLinesAndNoFinalLineEnd) {
  std::string text = "#@ 3991593600\r\n\r\n2272060800 10\r\n   \n2287785600\t11";
  std::istringstream in(text);
  LeapSecondList list;
  LeapSecondListError error;
  ASSERT_TRUE(ReadLeapSecondList(in, list, error)) << error.line << ": " << error.what;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].mjd, Mjd(1972, 7, 1));
  EXPECT_EQ(list[1].tai_minus_utc, 11);
}

TEST(ReadLeapSecondList, RefusesMalformedFilesWithLineAndReason) {
  const std::string expiry = "#@\t3991593600\n";
  struct Case {
    std::string text;
    std::size_t line;
    const char* what;
  } cases[] = {
      {"", 0, "no data lines"},
      {expiry, 0, "no data lines"},
      {"2272060800 10\n", 0, "no expiry line (#@)"},
      {expiry + "2272060800\n", 2, "a data line does not start with an NTP time"},
      {expiry + "2272060800 ten\n", 2, "a data line does not hold TAI - UTC in whole seconds"},
      {expiry + "2272060800 10.5\n", 2, "a data line does not hold TAI - UTC in whole seconds"},
      {expiry + "2272060800 -10\n", 2, "a data line does not hold TAI - UTC in whole seconds"},
      {expiry + "2272060800 10 11\n", 2, "a data line has more than two numbers"},
      {expiry + "2272060801 10\n", 2, "the NTP time is not the start of a day"},
      {expiry + "x2272060800 10\n", 2, "a data line does not start with an NTP time"},
      {expiry + "2272060800 10\n2272060800 11\n", 3, "the dates do not increase"},
      {expiry + "2287785600 11\n2272060800 10\n", 3, "the dates do not increase"},
      {expiry + "2272060800 10\n2287785600 12\n", 3, "TAI - UTC does not change by one second"},
      {"#@ soon\n2272060800 10\n", 1, "the expiry line (#@) does not hold one NTP time"},
      {expiry + expiry + "2272060800 10\n", 2, "a second expiry line (#@)"},
      {expiry + std::string(300, '#') + "\n2272060800 10\n", 2, "line longer than 255 characters"},
      {expiry + std::string("2272060800 10\0x\n", 16), 2, "a NUL byte in the line"},
      {expiry + "99999999999999999999 10\n", 2, "a data line does not start with an NTP time"},
      {expiry + "0 10\n2272060800 11\n", 2,
       "a date before 1972-01-01, where whole leap seconds begin"},
      {expiry + "2271974400 10\n", 2, "a date before 1972-01-01, where whole leap seconds begin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::istringstream in(c.text);
    LeapSecondList list;
    list.Append({41317, 10});
    LeapSecondListError error;
    EXPECT_FALSE(ReadLeapSecondList(in, list, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_STREQ(error.what, c.what);
    EXPECT_TRUE(list.empty());
  }
}

TEST(ReadLeapSecondList, RefusesMoreEntriesThanTheCapacity) {
  std::string text = "#@ 3991593600\n";
  for (int i = 0; i < 65; ++i)
    text += std::to_string(2272060800LL + 86400LL * i) + " " + std::to_string(10 + i) + "\n";
  std::istringstream in(text);
  LeapSecondList list;
  LeapSecondListError error;
  EXPECT_FALSE(ReadLeapSecondList(in, list, error));
  EXPECT_EQ(error.line, 66u);
  EXPECT_STREQ(error.what, "more than 64 data lines");
}

}  // namespace
