// ymdhms: an epoch as civil calendar date and time of day.
//
// Fields (all private):
//   year    uint16       1901..2199                      default 1980
//   month   uint16       1..12                           default 1
//   day     uint16       1..length of the month          default 1
//   hour    uint16       0..23                           default 0
//   minute  uint16       0..59                           default 0
//   second  long double  [tcns::MinSecond, tcns::MaxSecond), i.e. [0, 60); a -0
//                        given to any setter or read is stored as +0
//
// Whole-value operations (six-argument constructor, copy, assignment, `Set`,
// text input) store the value and then run `TestDatum`, which ends the
// process on the first invalid field with "Function:   ymdhms::TestDatum()".
// Single-field setters check only their field, with their own report name.
//
//   ymdhms d;                               // 1980-01-01 00:00:00
//   d.SetDayOfYear(2016, 60);               // 2016-02-29 00:00:00
//   d.SetYDec(2018.5);                      // 2018-07-02 12:00:00
//   d.GetDayOfYear();                       // 183
//   ymdhmsns::PrintFormat = ymdhmsns::YMD;
//   std::cout << d;                         // " 2018-07-02"
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gdata/TimeRules.h"

// Print settings read by the text output at every call.
namespace ymdhmsns {
extern std::uint16_t NDecSecond;   // decimals of the second in the general forms; 1
extern std::uint16_t PrintFormat;  // general form, used when PrintType is 9 or more; 0
extern std::uint16_t PrintType;    // output family; 9 (NORINEX)

// Values of PrintFormat: the general forms.
enum : unsigned { YMDHMS = 0, YDHMS, YDSEC, YMD, YDEC, YD, HMS, APRCRD };
// Values of PrintType: epoch fields of GNSS file formats.
enum : unsigned {
  RINEXHEADER = 0,
  RINEXDATA,
  RINEXDATA3,
  RINEXNAV3,
  RINEXCLK3,
  SP3,
  SINEX,
  GNSSLOG,
  BERNSTA,
  NORINEX
};
}  // namespace ymdhmsns

class ymdhms {
 public:
  // Construction. The default value is not validated.
  ymdhms() : year(1980), month(1), day(1), hour(0), minute(0), second(0) {}
  ymdhms(std::uint16_t y, std::uint16_t m, std::uint16_t d, std::uint16_t h, std::uint16_t mn,
         long double s)
      : year(y), month(m), day(d), hour(h), minute(mn), second(tolmerand::StoredSecond(s)) {
    Check();
  }
  ymdhms(const ymdhms& dt)
      : year(dt.year),
        month(dt.month),
        day(dt.day),
        hour(dt.hour),
        minute(dt.minute),
        second(dt.second) {
    Check();
  }
  ~ymdhms() = default;

  // Assignment; self-assignment does nothing.
  ymdhms& operator=(const ymdhms& datum);

  // Whole-value and single-field setters.
  void Set(std::uint16_t y, std::uint16_t m, std::uint16_t d, std::uint16_t h, std::uint16_t mn,
           long double s) {
    year = y;
    month = m;
    day = d;
    hour = h;
    minute = mn;
    second = tolmerand::StoredSecond(s);
    Check();
  }
  void SetYear(std::uint16_t y);
  void SetMonth(std::uint16_t m);
  void SetDay(std::uint16_t d);
  void SetHour(std::uint16_t h);
  void SetMinute(std::uint16_t m);
  void SetSecond(long double s);
  void SetHMS(std::uint16_t h, std::uint16_t m, long double s);
  // Date from year and day of year (1 = January 1); time 00:00:00. Failures
  // are reported as "Function:   ymdhms::SetDayOfYear()"; day 0 and days past
  // the year's end give "Input MONTH not valid!".
  void SetDayOfYear(std::uint16_t y, std::uint16_t doy);
  // Date and time from a decimal year (2018.5 is 2018-07-02 12:00:00); the
  // year is the whole part kept in 16 bits. Dates fail as in SetDayOfYear; a
  // NaN, an infinity or a whole part outside int32 is an invalid year. The
  // time of day is not checked.
  void SetYDec(double ydec);
  // Hour, minute and second from a second of day; nothing is checked.
  void SetDaySecond(long double s);

  // Getters.
  std::uint16_t GetYear() const { return year; }
  std::uint16_t GetMonth() const { return month; }
  std::uint16_t GetDay() const { return day; }
  std::uint16_t GetHour() const { return hour; }
  std::uint16_t GetMinute() const { return minute; }
  long double GetSecond() const { return second; }
  long double GetDaySecond() const;    // hour * 3600 + minute * 60 + second
  std::uint16_t GetDayOfYear() const;  // 1 for January 1
  long double GetYearDec() const;      // year + fraction of the year elapsed

  // Reads "year month day hour minute second"; years 0..79 mean 2000..2079,
  // 80..99 mean 1980..1999. Validates whatever the extraction left.
  friend std::istream& operator>>(std::istream& input, ymdhms& datum);
  // Writes the family chosen by ymdhmsns::PrintType, or the general form
  // chosen by ymdhmsns::PrintFormat when PrintType is 9 or more (nothing at
  // all for APRCRD and above). Adds the fixed flag and leaves it on, leaves
  // the precision it set and, in the forms that use a zero fill, a blank fill.
  // A second the stream would round up to 60 (a second of day to 86400) is
  // written as 0 and carried into minute, hour and date: 23:59:59.96 on
  // 2018-12-31 reads " 2019-01-01 00:00:00.0" in YMDHMS; so is a second of
  // day that sums to 86400 itself. The value is unchanged.
  friend std::ostream& operator<<(std::ostream& output, const ymdhms& datum);

 private:
  bool LeapYear(std::uint16_t yr) const { return ::LeapYear(yr); }
  bool TestYear() const { return ::TestYear(year); }
  bool TestMonth() const { return ::TestMonth(month); }
  bool TestDay() const { return ::TestDay(day, month, year); }
  bool TestHour() const { return ::TestHour(hour); }
  bool TestMinute() const { return ::TestMinute(minute); }
  bool TestSecond() const { return ::TestSecond(second); }
  // Reports the first invalid field and ends the process; nothing when valid.
  void TestDatum() const;
  // TestDatum, called only when a field is out of range.
  void Check() const {
    if (!(TestYear() && TestMonth() && TestDay() && TestHour() && TestMinute() && TestSecond()))
      TestDatum();
  }

  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t day;
  std::uint16_t hour;
  std::uint16_t minute;
  long double second;
};
