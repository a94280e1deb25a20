// GPSws: an epoch as GPS week and second of week.
//
// Fields:
//   week    uint16       GPS week; week 0 begins 1980-01-06 (MJD 44244); valid 0..11999
//   second  long double  seconds since the start of the week; valid [0, 604800);
//                        a -0 given to any setter or read is stored as +0
//
// Every operation that takes a whole value from outside (constructor from
// values, copy, assignment, `Set`, text input) stores it and then validates
// it; an invalid value ends the process with
//   "Function:   GPSws::TestDatum()"  "Input GPS WEEK not valid!" / "Input GPS SECOND not valid!"
// Shifts never validate: the week may leave its range (or wrap below week 0)
// and is reported at the next copy or `Set`.
//
//   GPSws g(2005, 475200);
//   g.GetWeekDay();              // 5 (Friday)
//   g += 200000.0L;              // week 2006, second 70400
//   gpswsns::PrintFormat = gpswsns::GPSWD;
//   std::cout << g;              // " 2006 0"
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gdata/TimeRules.h"

// Print settings read by the text output at every call.
namespace gpswsns {
extern std::uint16_t NDecSecond;   // decimals of the seconds; 1
extern std::uint16_t PrintFormat;  // text form, see below; 0
enum : std::uint16_t {
  GPSWS = 0,     // " 2005 475200.0"          week w5, second w(N+8)
  GPSWDS = 1,    // " 2005 5 43200.0"         week w5, day w2, second of day w(N+7)
  GPSWDHMS = 2,  // " 2005 5  12:00:00.0"     week w5, day w2, hh:mm:ss
  GPSWD = 3,     // " 2005 5"                 week with zeros w4, day w2
  SP3 = 4        // " 2005 475200.00000000"   week w5, second w16 p8
};
}  // namespace gpswsns

class GPSws {
 public:
  // Construction. The default value, week 0 second 0, is not validated.
  GPSws() : week(0), second(0) {}
  GPSws(std::uint16_t w, long double s) : week(w), second(tolmerand::StoredSecond(s)) { Check(); }
  GPSws(const GPSws& dt) : week(dt.week), second(dt.second) { Check(); }
  ~GPSws() = default;

  // Assignment; self-assignment does nothing.
  GPSws& operator=(const GPSws& datum);

  // Setters. `SetWeek` and `SetSecond` store one field and check that field
  // only, reporting as "Function:   GPSws::SetWeek()" / "Function:   GPSws::SetSecond()"
  // with the week / second message.
  void Set(std::uint16_t w, long double s) {
    week = w;
    second = tolmerand::StoredSecond(s);
    Check();
  }
  void SetWeek(std::uint16_t w);
  void SetSecond(long double s);

  // Shifts, not validated. A floating-point operand counts seconds, an
  // integer one whole weeks: `g += 1.0` is one second later, `g += 1` one
  // week. Seconds move the value with borrow and carry across weeks; whole
  // weeks wrap in 16 bits (`g += -1` is one week earlier). A shift of 65536
  // weeks or more moves the week by its whole weeks modulo 65536; a NaN or
  // infinite shift leaves the week and makes the second NaN, which the next
  // validation reports with the second message.
  GPSws& operator+=(const long double& dsec);  // seconds
  GPSws& operator+=(double dsec);              // seconds
  GPSws& operator+=(std::uint16_t dweek);      // weeks
  GPSws& operator+=(int dweek);                // weeks, modulo 65536

  // Getters.
  std::uint16_t GetWeek() const { return week; }
  long double GetSecond() const { return second; }
  std::uint16_t GetWeekDay() const;  // second / 86400, 0 = Sunday (0 for NaN)
  long double GetDaySecond() const;  // second - GetWeekDay() * 86400

  // Reads "week second" and validates whatever the extraction left.
  friend std::istream& operator>>(std::istream& input, GPSws& datum);
  // Writes the form chosen by gpswsns::PrintFormat (nothing for 5 and above,
  // the stream untouched). A second that would print as the end of its
  // minute, day or week (604799.96 s with one decimal) is written as 0 and
  // carried into the minute, hour, day of week or week before it; only the
  // text carries.
  friend std::ostream& operator<<(std::ostream& output, const GPSws& datum);

 private:
  bool TestWeek() const { return week < tcns::MAX_GPS_WEEK; }
  bool TestSecond() const { return second >= 0 && second < tcns::SECWEEK; }
  // Reports the first invalid field and ends the process; nothing when valid.
  void TestDatum() const;
  // TestDatum, called only when a field is out of range.
  void Check() const {
    if (!(TestWeek() && TestSecond())) TestDatum();
  }

  std::uint16_t week;
  long double second;
};
