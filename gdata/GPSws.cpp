#include "gdata/GPSws.h"

#include <cmath>
#include <ios>
#include <istream>
#include <iterator>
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

// Week and second of week with `decimals` in `width`; the week held in 32
// bits, as it may carry past the 16-bit field.
void WriteWeekSecond(std::ostream& output, const GPSws& datum, int decimals, int width) {
  std::uint32_t week = datum.GetWeek();
  long double sec = datum.GetSecond();
  output.setf(std::ios::fixed);
  if (RoundsToLimit(output, sec, decimals, tcns::SECWEEK)) {
    ++week;
    sec = 0;
  }
  output.width(5);
  output << week;
  output.width(width);
  output.precision(decimals);
  output << sec;
  output.fill(' ');
}

// The text forms, one writer each (gpswsns::PrintFormat).

// " 2005 475200.0": week w5, second w(N+8).
void WriteGpsws(std::ostream& output, const GPSws& datum, int ndec) {
  WriteWeekSecond(output, datum, ndec, ndec + 8);
}

// " 2005 475200.00000000": week w5, second w16 p8.
void WriteSp3(std::ostream& output, const GPSws& datum, int) {
  WriteWeekSecond(output, datum, 8, 16);
}

// " 2005 5 43200.0": week w5, day w2, second of day w(N+7).
void WriteWeekDaySecond(std::ostream& output, const GPSws& datum, int ndec) {
  output.setf(std::ios::fixed);
  std::uint32_t wday = datum.GetWeekDay();
  long double secday = datum.GetDaySecond();
  if (RoundsToLimit(output, secday, ndec, tcns::SECDAY)) {
    ++wday;
    secday = 0;
  }
  WriteWeekAndDay(output, datum.GetWeek(), wday);
  output.width(ndec + 7);
  output.precision(ndec);
  output << secday;
  output.fill(' ');
}

// " 2005 5  12:00:00.0": week w5, day w2, hh:mm:ss.
void WriteWeekDayClock(std::ostream& output, const GPSws& datum, int ndec) {
  output.setf(std::ios::fixed);
  std::uint32_t wday = datum.GetWeekDay();
  const ClockText clock = ClockForPrint(output, datum.GetDaySecond(), ndec);
  if (clock.next_day) ++wday;
  WriteWeekAndDay(output, datum.GetWeek(), wday);
  output.write("  ", 2);
  WriteClock(output, clock, ndec);
  output.fill(' ');
}

// " 2005 5": week with zeros w4, day w2.
void WriteWeekDay(std::ostream& output, const GPSws& datum, int) {
  output.write(" ", 1);
  output.fill('0');
  output.width(4);
  output << std::uint32_t{datum.GetWeek()};
  output.fill(' ');
  output.width(2);
  output << datum.GetWeekDay();
}

constexpr void (*kForms[])(std::ostream&, const GPSws&, int) = {
    WriteGpsws, WriteWeekDaySecond, WriteWeekDayClock, WriteWeekDay, WriteSp3};
static_assert(std::size(kForms) == gpswsns::SP3 + 1 && gpswsns::GPSWDHMS == 2);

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
  kForms[format](output, datum, gpswsns::NDecSecond);
  return output;
}
