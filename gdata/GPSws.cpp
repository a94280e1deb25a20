#include "gdata/GPSws.h"

#include <cmath>
#include <ios>
#include <istream>
#include <ostream>

#include "functions/detail/PrintDigits.h"
#include "gdata/TimeRules.h"
#include "gdata/detail/EpochArithmetic.h"
#include "pgminc/ProgramError.h"

using tolmerand::detail::ClockForPrint;
using tolmerand::detail::ClockText;
using tolmerand::detail::RoundsToLimit;
using tolmerand::detail::WriteClock;

namespace gpswsns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = 0;
}  // namespace gpswsns

namespace {

constexpr const char* kTestDatum = "Function:   GPSws::TestDatum()";
constexpr const char* kWeekError = "Input GPS WEEK not valid!";
constexpr const char* kSecondError = "Input GPS SECOND not valid!";

// Writes the week in width 5 and the day of week in width 2; a day of week
// carried to 7 is day 0 of the next week.
void WriteWeekAndDay(std::ostream& output, std::uint32_t week, std::uint32_t wday) {
  if (wday >= 7) {
    wday -= 7;
    ++week;
  }
  output.width(5);
  output << week;
  output.width(2);
  output << wday;
}

}  // namespace

GPSws& GPSws::operator=(const GPSws& datum) {
  if (this == &datum) return *this;
  week = datum.week;
  second = datum.second;
  TestDatum();
  return *this;
}

void GPSws::TestDatum() const {
  if (!TestWeek()) ProgramError(kTestDatum, kWeekError);
  if (!TestSecond()) ProgramError(kTestDatum, kSecondError);
}

void GPSws::SetWeek(std::uint16_t w) {
  week = w;
  if (!TestWeek()) ProgramError("Function:   GPSws::SetWeek()", kWeekError);
}

void GPSws::SetSecond(long double s) {
  second = tolmerand::StoredSecond(s);
  if (!TestSecond()) ProgramError("Function:   GPSws::SetSecond()", kSecondError);
}

// Shifts by `dsec` seconds; see ShiftSeconds.
GPSws& GPSws::operator+=(const long double& dsec) {
  tolmerand::detail::ShiftSeconds(week, second, dsec, tcns::SECWEEK);
  return *this;
}

GPSws& GPSws::operator+=(double dsec) { return *this += static_cast<long double>(dsec); }

GPSws& GPSws::operator+=(std::uint16_t dweek) {
  week = static_cast<std::uint16_t>(week + dweek);
  return *this;
}

GPSws& GPSws::operator+=(int dweek) {
  return *this += static_cast<std::uint16_t>(static_cast<unsigned>(dweek));  // modulo 2^16
}

// second / 86400 truncated toward zero; 0 for a second that is not a number.
std::uint16_t GPSws::GetWeekDay() const {
  const long double q = second / tcns::SECDAY;  // [0, 7) for a valid value
  if (!(std::fabs(q) < 2147483648.0L)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(q));
}

long double GPSws::GetDaySecond() const {
  return second - static_cast<long double>(GetWeekDay()) * tcns::SECDAY;
}

std::istream& operator>>(std::istream& input, GPSws& datum) {
  input >> datum.week >> datum.second;
  datum.second = tolmerand::StoredSecond(datum.second);
  datum.TestDatum();
  return input;
}

// A printed second (of week or of day) that the stream would round up to the
// end of its minute, day or week is written as 0 with the carry made in the
// fields before it: a day of 7 moves into the next week. Only the text
// carries, the value is not changed.
std::ostream& operator<<(std::ostream& output, const GPSws& datum) {
  const std::uint16_t format = gpswsns::PrintFormat;
  if (format > gpswsns::SP3) return output;
  const int ndec = gpswsns::NDecSecond;
  std::uint32_t week = datum.week;  // [0, 65536]: may carry past the 16-bit field
  switch (format) {
    case gpswsns::GPSWS:
    case gpswsns::SP3: {
      // Week and second of week; SP3 with its fixed 8 decimals.
      const bool sp3 = format == gpswsns::SP3;
      const int decimals = sp3 ? 8 : ndec;
      long double sec = datum.second;
      output.setf(std::ios::fixed);
      if (RoundsToLimit(output, sec, decimals, tcns::SECWEEK)) {
        ++week;
        sec = 0;
      }
      output.width(5);
      output << week;
      output.width(sp3 ? 16 : ndec + 8);
      output.precision(decimals);
      output << sec;
      output.fill(' ');
      break;
    }
    case gpswsns::GPSWDS: {
      output.setf(std::ios::fixed);
      std::uint32_t wday = datum.GetWeekDay();
      long double secday = datum.GetDaySecond();
      if (RoundsToLimit(output, secday, ndec, tcns::SECDAY)) {
        ++wday;
        secday = 0;
      }
      WriteWeekAndDay(output, week, wday);
      output.width(ndec + 7);
      output.precision(ndec);
      output << secday;
      output.fill(' ');
      break;
    }
    case gpswsns::GPSWDHMS: {
      output.setf(std::ios::fixed);
      std::uint32_t wday = datum.GetWeekDay();
      const ClockText clock = ClockForPrint(output, datum.GetDaySecond(), ndec);
      if (clock.next_day) ++wday;
      WriteWeekAndDay(output, week, wday);
      output.write("  ", 2);
      WriteClock(output, clock, ndec);
      output.fill(' ');
      break;
    }
    case gpswsns::GPSWD:
      output.write(" ", 1);
      output.fill('0');
      output.width(4);
      output << week;
      output.fill(' ');
      output.width(2);
      output << datum.GetWeekDay();
      break;
  }
  return output;
}
