// mjd: an epoch as Modified Julian Day and second of that day.
//
// Fields:
//   mjday   uint32       Modified Julian Day (44244 is 1980-01-06); valid 0..199999
//   second  long double  seconds since the start of the day; valid [0, 86400);
//                        a -0 given to any setter or read is stored as +0
//
// Every operation that takes a whole value from outside (constructor from
// values, copy, assignment, `Set`, text input, decimal-MJD assignment) stores
// it and then validates it; an invalid value ends the process with
//   "Function:   mjd::TestDatum()"  "Input MJ DAY not valid!" / "Input SECOND not valid!"
// Shifts never validate: the day may leave its range and is reported at the
// next copy or `Set`.
//
//   mjd m(58284, 43200);
//   m += 50000.0L;               // day 58285, second 6800
//   m -= 1;                      // day 58284, second 6800
//   mjdns::PrintFormat = mjdns::MJDHMS;
//   std::cout << m;              // " 58284  01:53:20.0"
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gdata/TimeRules.h"

// Print settings read by the text output at every call.
namespace mjdns {
extern std::uint16_t NDecSecond;   // decimals of the second (and decimal MJD); 1
extern std::uint16_t PrintFormat;  // text form, see below; 0
enum : std::uint16_t {
  MJDSEC = 0,  // " 58284 43200.0"        day w6, second w(N+7)
  MJDDEC = 1,  // " 58284.5"              decimal MJD w(N+7)
  MJDHMS = 2,  // " 58284  12:00:00.0"    day w6, hh:mm:ss
  MJD = 3,     // " 58284"                day w6
  SP3 = 4      // " 58284 0.5000000000000" day w6, fraction of day w16 p13
};
}  // namespace mjdns

class mjd {
 public:
  // Construction. The default value, day 0 second 0, is not validated.
  mjd() : mjday(0), second(0) {}
  mjd(std::uint32_t d, long double s) : mjday(d), second(tolmerand::StoredSecond(s)) { Check(); }
  mjd(const mjd& dt) : mjday(dt.mjday), second(dt.second) { Check(); }
  ~mjd() = default;

  // Assignment; self-assignment does nothing. A decimal MJD sets the day to
  // its whole part and the second to its fraction of a day; a decimal MJD
  // that is negative, not finite or beyond the day range ends in the day
  // message.
  mjd& operator=(const mjd& datum);
  mjd& operator=(const long double& mdec);

  // Setters. `SetMJDay` and `SetSecond` store one field and check that field
  // only, reporting as "Function:   mjd::SetMJDay()" / "Function:   mjd::SetSecond()"
  // with the day / second message.
  void Set(std::uint32_t d, long double s) {
    mjday = d;
    second = tolmerand::StoredSecond(s);
    Check();
  }
  void SetMJDay(std::uint32_t d);
  void SetSecond(long double s);

  // Shifts, not validated. A floating-point operand counts seconds, an
  // integer one whole days: `m += 1.0` is one second later, `m += 1` one
  // day. Seconds move the value with borrow and carry across days; whole
  // days wrap in 32-bit unsigned arithmetic. A shift of 2^32 days or more
  // moves the day by its whole days modulo 2^32; a NaN or infinite shift
  // leaves the day and makes the second NaN, which the next validation
  // reports with the second message.
  mjd& operator+=(const long double& dsec);  // seconds
  mjd& operator+=(double dsec);              // seconds
  mjd& operator-=(const long double& dsec);  // seconds
  mjd& operator-=(double dsec);              // seconds
  mjd& operator+=(std::int32_t dday);        // days
  mjd& operator-=(std::int32_t dday);        // days

  // Comparisons: days as unsigned numbers, then seconds. `==` holds within
  // 1e-13 s, `>=`/`<=` within 1e-14 s, `<`/`>` are exact.
  bool operator==(const mjd& datum) const;
  bool operator>(const mjd& datum) const;
  bool operator<(const mjd& datum) const;
  bool operator>=(const mjd& datum) const;
  bool operator<=(const mjd& datum) const;

  // Getters.
  std::uint32_t GetMJDay() const { return mjday; }
  long double GetSecond() const { return second; }
  long double GetMJDDec() const;  // mjday + second / 86400

  // Seconds from `d2` to `d1`; negative when `d1` is the earlier.
  friend long double operator-(const mjd& d1, const mjd& d2);
  // Reads "day second" and validates whatever the extraction left.
  friend std::istream& operator>>(std::istream& input, mjd& datum);
  // Writes the form chosen by mjdns::PrintFormat (nothing for 5 and above,
  // the stream untouched). A second that would print as the end of its
  // minute or day (86399.96 s with one decimal), or a fraction of day that
  // would print as 1, is written as 0 and carried into the minute, hour or
  // next day; only the text carries.
  friend std::ostream& operator<<(std::ostream& output, const mjd& datum);

 private:
  bool TestMJDay() const { return mjday < static_cast<std::uint32_t>(tcns::MAX_MJD_DAY); }
  bool TestSecond() const { return second >= 0 && second < tcns::SECDAY; }
  // Reports the first invalid field and ends the process; nothing when valid.
  void TestDatum() const;
  // TestDatum, called only when a field is out of range.
  void Check() const {
    if (!(TestMJDay() && TestSecond())) TestDatum();
  }

  std::uint32_t mjday;
  long double second;
};
