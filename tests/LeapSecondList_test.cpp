/*
 * Tests the leap-second table: the built-in copy, lookups of TAI − UTC and GPS − UTC by Modified
 * Julian Day, Append's ordering and capacity rules, and the two readers of the leap-seconds.list
 * format, one reading a stream and one reading a path. ReadBoth gives each text to both readers,
 * the file reader through a temporary file, so every case checks that they agree on the result,
 * the list, the expiry, the hash status and the error. Days are compared as MJDs that Mjd computes
 * from civil dates. FormatLeapSecondListError is checked on the error records the readers fill in.
 */
#include "gdata/LeapSecondList.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <sstream>
#include <string>

#include "bulletin_c.h"

namespace {

using namespace std::chrono;
using namespace tolmerand;

// Counts the days since 1970-01-01 and adds 40587, the MJD of that day. For 1972-01-01 that is 730
// + 40587 = 41317, which is the day the tests pass to Append and the day of NTP time 2272060800,
// since 2272060800 / 86400 = 26297 days after 1900-01-01 (MJD 15020).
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

// The #$ line holds the update time and the #@ line holds the expiry, both in NTP seconds. The
// other lines are plain comments, which the hash does not cover.
const std::string kHeader =
    "#\tLIST OF LEAP SECONDS\n"
    "#\n"
    "#$\t3960835200\n"
    "#\tFile expires on 28 June 2026\n"
    "#@\t3991593600\n"
    "#\n"
    "#NTP Time      DTAI    Day Month Year\n"
    "#\n";

// A #h line of five hexadecimal words. It must match the #$ and #@ values of kHeader and the
// numbers of kDataLines exactly, as TheHashCoversTheDataAndNothingElse shows.
const std::string kHash = "#\n#h\t49db2447 571e5e1b 2f002a53 9c8da8e4 39b8e49e\n";

// The published file kept under tests/data. The error-path test also uses it as a regular file, so
// that a path below it fails with ENOTDIR.
const char* const kTzdata2026f = TOLMERAND_SOURCE_DIR "/tests/data/tzdata-2026f/leap-seconds.list";

// Writes `text` to a new temporary file and returns its name.
std::string TempFile(const std::string& text) {
  // mkstemp replaces the trailing X's in place, so the name must be a writable array and not a
  // string literal.
  char name[] = "/tmp/tolmerand-leap-XXXXXX";
  const int fd = mkstemp(name);
  // An ASSERT cannot be used in a function that returns a value, so failures are recorded with
  // EXPECT and the name is returned regardless.
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  return name;
}

// Reads `text` as a stream and as a file; both readers must agree.
struct Both {
  // The stream_* members hold what ReadLeapSecondList produced and the file_* members what
  // ReadLeapSecondFile produced from the same text.
  bool stream_ok;
  bool file_ok;
  LeapSecondList stream_list;
  LeapSecondList file_list;
  LeapSecondListError stream_error;
  LeapSecondListError file_error;
};
Both ReadBoth(const std::string& text) {
  Both b;
  std::istringstream in(text);
  // Both lists start with one entry. A failed read must leave them empty, and a successful read
  // must replace this entry rather than add to it, or ExpectBulletinC's size check fails.
  b.stream_list.Append({41317, 10});
  b.file_list.Append({41317, 10});
  b.stream_ok = ReadLeapSecondList(in, b.stream_list, b.stream_error);
  const std::string path = TempFile(text);
  b.file_ok = ReadLeapSecondFile(path.c_str(), b.file_list, b.file_error);
  // The temporary file is removed once the file reader is done, whatever its result.
  std::remove(path.c_str());
  return b;
}

void ExpectBulletinC(const LeapSecondList& list) {
  // ASSERT stops here so that the loop never indexes past the shorter of the two tables.
  ASSERT_EQ(list.size(), std::size(kBulletinC));
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    // Each leap-second step takes effect on the first day of the month that kBulletinC names.
    EXPECT_EQ(list[i].mjd, Mjd(kBulletinC[i].year, kBulletinC[i].month, 1));
    EXPECT_EQ(list[i].tai_minus_utc, kBulletinC[i].tai_minus_utc);
  }
}

TEST(LeapSecondList, BuiltInHoldsTheLeapSecondsOfBulletinC) {
  ExpectBulletinC(LeapSecondList::BuiltIn());
  // leap-seconds.list after IERS Bulletin C 72 (tzdata 2026f): "File expires on 28 June 2027".
  EXPECT_EQ(LeapSecondList::BuiltIn().expiry(), Mjd(2027, 6, 28));
  // The built-in table is not read from a file with a #h line, so it never reports a verified
  // hash.
  EXPECT_FALSE(LeapSecondList::BuiltIn().hash_verified());
}

// The published file of Debian's tzdata 2026f (tests/data), read by path: its
// hash verified, the same leap seconds, the expiry the built-in table has.
TEST(ReadLeapSecondFile, ReadsTheFileOfTzdata2026fAndVerifiesItsHash) {
  LeapSecondList list;
  LeapSecondListError error;
  ASSERT_TRUE(ReadLeapSecondFile(kTzdata2026f, list, error)) << error.line << ": " << error.what;
  ExpectBulletinC(list);
  EXPECT_EQ(list.expiry(), Mjd(2027, 6, 28));
  // The file read from disk and the built-in table agree on the expiry, as well as on the steps
  // checked above.
  EXPECT_EQ(list.expiry(), LeapSecondList::BuiltIn().expiry());
  EXPECT_TRUE(list.hash_verified());
}

TEST(LeapSecondList, LooksUpTheValueOfEachDay) {
  const LeapSecondList& b = LeapSecondList::BuiltIn();
  // A day before the first entry takes the first entry's value, not 0.
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1901, 1, 1)), 10);  // the first value before the list
  // The last day before a step keeps the old value, and the step's own day has the new one.
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1972, 6, 30)), 10);
  EXPECT_EQ(b.TaiMinusUtc(Mjd(1972, 7, 1)), 11);
  // GPS − UTC is TAI − UTC less 19 s: 36 − 19 = 17 on 2016-12-31 and 37 − 19 = 18 from 2017-01-01.
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2016, 12, 31)), 17);
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2017, 1, 1)), 18);
  EXPECT_EQ(b.GpsMinusUtc(Mjd(2199, 12, 31)), 18);
  // An empty list gives 0 for any day.
  EXPECT_EQ(LeapSecondList().TaiMinusUtc(Mjd(2017, 1, 1)), 0);
}

TEST(LeapSecondList, AppendKeepsTheDaysIncreasingAndTheCapacity) {
  LeapSecondList l;
  EXPECT_TRUE(l.Append({41317, 10}));
  // A second entry for the same day is refused, and so is one for an earlier day: the days must
  // strictly increase.
  EXPECT_FALSE(l.Append({41317, 11}));
  EXPECT_FALSE(l.Append({41000, 11}));
  // The first entry is already in, so counting from 1 brings the size to exactly kCapacity. Each
  // entry is one day and one second later than the one before.
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(LeapSecondList::kCapacity); ++i)
    EXPECT_TRUE(l.Append({41317 + i, 10 + i}));
  // A full list refuses any further entry, even a valid later one, and its size stays at
  // kCapacity.
  EXPECT_FALSE(l.Append({50000, 99}));
  EXPECT_EQ(l.size(), LeapSecondList::kCapacity);
}

TEST(ReadLeapSecondList, ReadsThePublishedFileWithItsExpiry) {
  // The header, the data lines and the hash together form a complete published file. It must read,
  // with the expiry taken from the #@ line.
  const Both b = ReadBoth(kHeader + kDataLines + kHash);
  ASSERT_TRUE(b.stream_ok) << b.stream_error.line << ": " << b.stream_error.what;
  ASSERT_TRUE(b.file_ok) << b.file_error.line << ": " << b.file_error.what;
  for (const LeapSecondList* list : {&b.stream_list, &b.file_list}) {
    ExpectBulletinC(*list);
    EXPECT_EQ(list->expiry(), Mjd(2026, 6, 28));
    EXPECT_TRUE(list->hash_verified());
  }
}

// The hash covers the update time, the expiry and each data line's two
// numbers: a change to any of them, or to the hash, is refused at the hash
// line; comments, blanks and the data lines' own comments are not covered.
TEST(ReadLeapSecondList, TheHashCoversTheDataAndNothingElse) {
  const std::string published = kHeader + kDataLines + kHash;
  // Copies the published text and replaces the first occurrence of `from`. The EXPECT reports a
  // `from` that is not in the text, on which replace would throw.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = published;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // The first three cases change the update time by one second, the expiry by one day (86400 s)
  // and the last data line's date by one day. The last two drop the last data line and change the
  // hash's last word. Each is well formed but no longer matches the hash.
  const std::string refused[] = {
      with("#$\t3960835200", "#$\t3960835201"),
      with("#@\t3991593600", "#@\t3991680000"),
      with("3692217600      37", "3692304000      37"),  // a day later
      with("3692217600      37      # 1 Jan 2017\n", ""),
      with("39b8e49e", "39b8e49f"),
  };
  for (const std::string& text : refused) {
    const Both b = ReadBoth(text);
    EXPECT_FALSE(b.stream_ok);
    EXPECT_FALSE(b.file_ok);
    for (const LeapSecondListError* e : {&b.stream_error, &b.file_error}) {
      // A mismatch is reported as kHash, unlike the kFormat errors of malformed text.
      EXPECT_EQ(e->kind, LeapSecondListError::kHash);
      EXPECT_STREQ(e->what, "the hash (#h) does not match the data: the file is damaged or edited");
    }
    // A hash mismatch discards the whole list, although every data line before the #h line was
    // valid.
    EXPECT_TRUE(b.stream_list.empty());
  }
  // The first case replaces a comment line and adds a blank one. The second drops a data line's
  // own comment and puts a tab between its numbers. The third writes hash words in upper case with
  // mixed blanks. All three still verify.
  const std::string kept[] = {
      with("#\tFile expires on 28 June 2026\n", "# a comment of our own\n\n"),
      with("3692217600      37      # 1 Jan 2017", "3692217600\t37"),
      with("49db2447 571e5e1b", "49DB2447\t 571E5E1B"),
  };
  for (const std::string& text : kept) {
    const Both b = ReadBoth(text);
    EXPECT_TRUE(b.stream_ok) << b.stream_error.what;
    EXPECT_TRUE(b.file_ok) << b.file_error.what;
    EXPECT_TRUE(b.file_list.hash_verified());
  }
}

// Some published copies leave out the leading zeros of a hash word. This
// list's SHA-1 (from Python's hashlib) is 00d0a0b5 c1fdb3aa 210b258a 001cef54
// ba42f43e.
TEST(ReadLeapSecondList, HashWordsMayLeaveOutLeadingZeros) {
  // A minimal file with an update time, an expiry and two data lines, and no other comments.
  const std::string data = "#$ 3900000320\n#@ 4023129600\n2272060800 10\n2287785600 11\n";
  // The same five words, written once in full and once without leading zeros. Both must verify.
  for (const char* hash : {"#h 00d0a0b5 c1fdb3aa 210b258a 001cef54 ba42f43e\n",
                           "#h d0a0b5 c1fdb3aa 210b258a 1cef54 ba42f43e\n"}) {
    SCOPED_TRACE(hash);
    const Both b = ReadBoth(data + hash);
    EXPECT_TRUE(b.stream_ok) << b.stream_error.what;
    EXPECT_TRUE(b.file_ok) << b.file_error.what;
    EXPECT_TRUE(b.stream_list.hash_verified());
  }
}

// Without a #h line the list is read, unverified.
TEST(ReadLeapSecondList, AListWithoutAHashLineIsReadUnverified) {
  // Without a #h line the reading succeeds, but hash_verified stays false.
  const Both b = ReadBoth(kHeader + kDataLines);
  ASSERT_TRUE(b.stream_ok);
  ASSERT_TRUE(b.file_ok);
  EXPECT_FALSE(b.stream_list.hash_verified());
  EXPECT_FALSE(b.file_list.hash_verified());
  ExpectBulletinC(b.file_list);
}

// An expiry within a day expires at the end of that day: 2027-06-28 00:00
// (NTP 4023129600) leaves that day out; one second later, one hour later and
// the day's last second keep it in.
TEST(ReadLeapSecondList, AnExpiryWithinADayExpiresAtTheEndOfThatDay) {
  struct Case {
    // The NTP time written on the #@ line, and below it the MJD that expiry() must return.
    std::int64_t ntp;
    std::int32_t expiry;
  } cases[] = {
      {4023129600, Mjd(2027, 6, 28)},
      {4023129601, Mjd(2027, 6, 29)},
      {4023133200, Mjd(2027, 6, 29)},
      {4023215999, Mjd(2027, 6, 29)},
      {4023216000, Mjd(2027, 6, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ntp);
    // One data line is enough for the reading to succeed, so that only the expiry varies between
    // cases.
    const Both b = ReadBoth("#@ " + std::to_string(c.ntp) + "\n2272060800 10\n");
    ASSERT_TRUE(b.stream_ok);
    ASSERT_TRUE(b.file_ok);
    EXPECT_EQ(b.stream_list.expiry(), c.expiry);
    EXPECT_EQ(b.file_list.expiry(), c.expiry);
  }
}

TEST(ReadLeapSecondList, AcceptsCrlfBlankLinesAndNoFinalLineEnd) {
  // CRLF ends, a blank CRLF line, a line of spaces only, a tab between the numbers, and a last
  // line with no line end. Only the two data lines count.
  const Both b = ReadBoth("#@ 3991593600\r\n\r\n2272060800 10\r\n   \n2287785600\t11");
  ASSERT_TRUE(b.stream_ok) << b.stream_error.line << ": " << b.stream_error.what;
  ASSERT_TRUE(b.file_ok) << b.file_error.line << ": " << b.file_error.what;
  for (const LeapSecondList* list : {&b.stream_list, &b.file_list}) {
    ASSERT_EQ(list->size(), 2u);
    // The second entry is NTP 2287785600, which is 1972-07-01.
    EXPECT_EQ((*list)[1].mjd, Mjd(1972, 7, 1));
    EXPECT_EQ((*list)[1].tai_minus_utc, 11);
  }
}

TEST(ReadLeapSecondList, RefusesMalformedFilesWithLineAndReason) {
  const std::string expiry = "#@\t3991593600\n";
  // The line field is the 1-based line number that the error names, counting comment and blank
  // lines. 0 means the fault concerns the whole text, such as a missing data or expiry line.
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
      // Beyond the calendar, whether at the start of a day or not: 2200-01-01
      // is NTP 9467107200.
      {expiry + "9467107200 10\n", 2, "a date after 2199-12-31, the end of the calendar"},
      {expiry + "9467107201 10\n", 2, "a date after 2199-12-31, the end of the calendar"},
      {expiry + "999999999999999999 10\n", 2, "a date after 2199-12-31, the end of the calendar"},
      {expiry + "2272060800 1001\n", 2, "TAI - UTC above 1000 s"},
      {"#@ 999999999999999999\n2272060800 10\n", 1, "the expiry (#@) lies outside the calendar"},
      {"#$ 3960835200\n#$ 3960835200\n", 2, "a second update line (#$)"},
      {"#$ soon\n", 1, "the update line (#$) does not hold one NTP time"},
      {"#h 1 2 3 4\n", 1, "the hash line (#h) does not hold five hexadecimal words"},
      {"#h 1 2 3 4 5 6\n", 1, "the hash line (#h) does not hold five hexadecimal words"},
      {"#h 123456789 2 3 4 5\n", 1, "the hash line (#h) does not hold five hexadecimal words"},
      {"#h 1 2 3 4 g\n", 1, "the hash line (#h) does not hold five hexadecimal words"},
      {"#h1 2 3 4 5\n", 1, "the hash line (#h) does not hold five hexadecimal words"},
      {"#h 1 2 3 4 5\n#h 1 2 3 4 5\n", 2, "a second hash line (#h)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const Both b = ReadBoth(c.text);
    EXPECT_FALSE(b.stream_ok);
    EXPECT_FALSE(b.file_ok);
    for (const LeapSecondListError* e : {&b.stream_error, &b.file_error}) {
      // Every malformed text is reported as kFormat, including a malformed #h line. Only a
      // well-formed hash that does not match is kHash.
      EXPECT_EQ(e->kind, LeapSecondListError::kFormat);
      EXPECT_EQ(e->line, c.line);
      EXPECT_STREQ(e->what, c.what);
    }
    // Even when the fault is on a late line, neither list keeps the entry it held before, nor any
    // data line read before the fault.
    EXPECT_TRUE(b.stream_list.empty());
    EXPECT_TRUE(b.file_list.empty());
  }
}

TEST(ReadLeapSecondList, ADataLineOnTheCalendarsLastDayIsRead) {
  // 9467020800 is 86400 s before 9467107200 (2200-01-01), so it is the calendar's last day, which
  // is still accepted.
  const Both b = ReadBoth("#@\t3991593600\n9467020800 10\n");  // 2199-12-31
  ASSERT_TRUE(b.stream_ok);
  ASSERT_TRUE(b.file_ok);
  EXPECT_EQ(b.file_list[0].mjd, Mjd(2199, 12, 31));
}

// Files that cannot be read name the reason the system gives; the message
// is the one the program prints after "tolmerand: ".
TEST(ReadLeapSecondFile, AMissingFileOrADirectoryIsRefusedWithTheSystemsReason) {
  struct Case {
    std::string path;
    LeapSecondListError::Kind kind;
    int system_error;
    std::string message;
  } cases[] = {
      {"/nonexistent/leap-seconds.list", LeapSecondListError::kOpen, ENOENT,
       "/nonexistent/leap-seconds.list: cannot open: No such file or directory"},
      {"/tmp", LeapSecondListError::kRead, EISDIR, "/tmp: cannot read: Is a directory"},
      {kTzdata2026f + std::string("/x"), LeapSecondListError::kOpen, ENOTDIR,
       kTzdata2026f + std::string("/x: cannot open: Not a directory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LeapSecondList list;
    list.Append({41317, 10});
    LeapSecondListError error;
    EXPECT_FALSE(ReadLeapSecondFile(c.path.c_str(), list, error));
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.system_error, c.system_error);
    // Errors from the system name no line, and the list that held one entry is emptied here too.
    EXPECT_EQ(error.line, 0u);
    EXPECT_TRUE(list.empty());
    char text[512];
    // Formats the message as "path: cannot open|cannot read: " followed by the system's text for
    // system_error.
    FormatLeapSecondListError(c.path.c_str(), error, text, sizeof text);
    EXPECT_EQ(std::string(text), c.message);
  }
}

TEST(FormatLeapSecondListError, NamesTheFileTheLineAndTheReason) {
  char text[128];
  FormatLeapSecondListError("l.list", {LeapSecondListError::kFormat, 3, "the dates do not increase", 0},
                            text, sizeof text);
  EXPECT_STREQ(text, "l.list:3: not a leap-seconds.list file: the dates do not increase");
  FormatLeapSecondListError("l.list", {LeapSecondListError::kFormat, 0, "no data lines", 0}, text,
                            sizeof text);
  EXPECT_STREQ(text, "l.list: not a leap-seconds.list file: no data lines");
  // A kHash error leaves out the "not a leap-seconds.list file" prefix and keeps the file and
  // line.
  FormatLeapSecondListError("l.list", {LeapSecondListError::kHash, 120, "the hash (#h) does not match", 0},
                            text, sizeof text);
  EXPECT_STREQ(text, "l.list:120: the hash (#h) does not match");
  // With 10 bytes of room the text is cut to 9 characters plus the terminating NUL.
  FormatLeapSecondListError("l.list", {LeapSecondListError::kFormat, 3, "the dates do not increase", 0},
                            text, 10);
  EXPECT_STREQ(text, "l.list:3:");  // cut to the room given
}

TEST(ReadLeapSecondList, RefusesMoreEntriesThanTheCapacity) {
  // 65 valid data lines, each one day and one second later than the one before, so that only their
  // number is at fault.
  std::string text = "#@ 3991593600\n";
  for (int i = 0; i < 65; ++i)
    text += std::to_string(2272060800LL + 86400LL * i) + " " + std::to_string(10 + i) + "\n";
  const Both b = ReadBoth(text);
  EXPECT_FALSE(b.stream_ok);
  EXPECT_FALSE(b.file_ok);
  for (const LeapSecondListError* e : {&b.stream_error, &b.file_error}) {
    EXPECT_EQ(e->line, 66u);
    EXPECT_STREQ(e->what, "more than 64 data lines");
  }
}

// A long file of comments, read in several blocks, and a long line at its
// end: the file reader splits lines across its blocks as the stream does.
TEST(ReadLeapSecondFile, LinesAcrossReadBlocks) {
  // More than 40000 bytes of 202-character comment lines, so the file reader must join lines that
  // are split between its reads.
  std::string text = "#@ 3991593600\n";
  while (text.size() < 40000) text += "# " + std::string(200, 'c') + "\n";
  text += "2272060800 10\n";
  const Both ok = ReadBoth(text);
  EXPECT_TRUE(ok.stream_ok);
  EXPECT_TRUE(ok.file_ok);
  EXPECT_EQ(ok.file_list.size(), 1u);
  // A 5000-character line at the end must be refused by both readers on the same line.
  const Both long_line = ReadBoth(text + std::string(5000, '#') + "\n");
  EXPECT_FALSE(long_line.file_ok);
  EXPECT_EQ(long_line.file_error.line, long_line.stream_error.line);
  EXPECT_STREQ(long_line.file_error.what, "line longer than 255 characters");
}

}  // namespace
