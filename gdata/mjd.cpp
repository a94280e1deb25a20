#include "gdata/mjd.h"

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

namespace mjdns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = 0;
}  // namespace mjdns

namespace {

constexpr const char* kTestDatum = "Function:   mjd::TestDatum()";
constexpr const char* kDayError = "Input MJ DAY not valid!";
constexpr const char* kSecondError = "Input SECOND not valid!";

// The text forms, one writer each (mjdns::PrintFormat). The day is held in
// 64 bits: a carry may go past the 32-bit field.

// " 58284 43200.0": day w6, second of day w(N+7).
void WriteDaySecond(std::ostream& output, const mjd& datum, int ndec) {
  std::uint64_t day = datum.GetMJDay();
  long double sec = datum.GetSecond();
  if (RoundsToLimit(output, sec, ndec, tcns::SECDAY)) {
    ++day;
    sec = 0;
  }
  output.width(6);
  output << day;
  output.width(ndec + 7);
  output.precision(ndec);
  output << sec;
  output.fill(' ');
}

// " 58284.5": decimal MJD w(N+7).
void WriteDecimal(std::ostream& output, const mjd& datum, int ndec) {
  output.width(ndec + 7);
  output.precision(ndec);
  output << datum.GetMJDDec();
}

// " 58284  12:00:00.0": day w6, hh:mm:ss.
void WriteDayClock(std::ostream& output, const mjd& datum, int ndec) {
  std::uint64_t day = datum.GetMJDay();
  const ClockText clock = ClockForPrint(output, datum.GetSecond(), ndec);
  if (clock.next_day) ++day;
  output.width(6);
  output << day;
  output.write("  ", 2);
  WriteClock(output, clock, ndec);
  output.fill(' ');
}

// " 58284": day w6.
void WriteDay(std::ostream& output, const mjd& datum, int) {
  output.width(6);
  output << std::uint64_t{datum.GetMJDay()};
}

// " 58284 0.5000000000000": day w6, fraction of day w16 p13.
void WriteSp3(std::ostream& output, const mjd& datum, int) {
  std::uint64_t day = datum.GetMJDay();
  long double frac = datum.GetSecond() / tcns::SECDAY;
  if (RoundsToLimit(output, frac, 13, 1.0L)) {
    ++day;
    frac = 0;
  }
  output.width(6);
  output << day;
  output.width(16);
  output.precision(13);
  output << frac;
  output.fill(' ');
}

constexpr void (*kForms[])(std::ostream&, const mjd&, int) = {WriteDaySecond, WriteDecimal,
                                                              WriteDayClock, WriteDay, WriteSp3};
static_assert(std::size(kForms) == mjdns::SP3 + 1 && mjdns::MJDHMS == 2);

}  // namespace

mjd& mjd::operator=(const mjd& datum) {
  if (this == &datum) return *this;
  mjday = datum.mjday;
  second = datum.second;
  TestDatum();
  return *this;
}

void mjd::TestDatum() const {
  if (!TestMJDay()) ProgramError(kTestDatum, kDayError);
  if (!TestSecond()) ProgramError(kTestDatum, kSecondError);
}

// Decimal MJD: the day is its whole part, the second its fraction of a day.
// Negative, NaN, infinite and >= 200000 values end in the day message before
// any conversion to the day field.
mjd& mjd::operator=(const long double& mdec) {
  if (!(mdec >= 0 && mdec < tcns::MAX_MJD_DAY)) ProgramError(kTestDatum, kDayError);
  mjday = static_cast<std::uint32_t>(mdec);           // [0, 199999]
  second = (mdec - std::floor(mdec)) * tcns::SECDAY;  // [0, 86400)
  TestDatum();
  return *this;
}

void mjd::SetMJDay(std::uint32_t d) {
  mjday = d;
  if (!TestMJDay()) ProgramError("Function:   mjd::SetMJDay()", kDayError);
}

void mjd::SetSecond(long double s) {
  second = tolmerand::StoredSecond(s);
  if (!TestSecond()) ProgramError("Function:   mjd::SetSecond()", kSecondError);
}

// Shifts by `dsec` seconds; see ShiftSeconds.
mjd& mjd::operator+=(const long double& dsec) {
  tolmerand::detail::ShiftSeconds(mjday, second, dsec, tcns::SECDAY);
  return *this;
}

mjd& mjd::operator+=(double dsec) { return *this += static_cast<long double>(dsec); }

mjd& mjd::operator-=(const long double& dsec) { return *this += -dsec; }

mjd& mjd::operator-=(double dsec) { return *this -= static_cast<long double>(dsec); }

mjd& mjd::operator+=(std::int32_t dday) {
  mjday += static_cast<std::uint32_t>(dday);
  return *this;
}

mjd& mjd::operator-=(std::int32_t dday) {
  mjday -= static_cast<std::uint32_t>(dday);
  return *this;
}

bool mjd::operator==(const mjd& datum) const {
  if (this == &datum) return true;
  if (mjday != datum.mjday) return false;
  return std::fabs(second - datum.second) < static_cast<long double>(1e-13);
}

bool mjd::operator>(const mjd& datum) const {
  if (this == &datum) return false;
  if (mjday != datum.mjday) return mjday > datum.mjday;
  return second > datum.second;
}

bool mjd::operator<(const mjd& datum) const {
  if (this == &datum) return false;
  if (mjday != datum.mjday) return mjday < datum.mjday;
  return second < datum.second;
}

bool mjd::operator>=(const mjd& datum) const {
  if (this == &datum) return true;
  if (mjday != datum.mjday) return mjday > datum.mjday;
  return second - datum.second > -static_cast<long double>(1e-14);
}

bool mjd::operator<=(const mjd& datum) const {
  if (this == &datum) return true;
  if (mjday != datum.mjday) return mjday < datum.mjday;
  return second - datum.second < static_cast<long double>(1e-14);
}

long double mjd::GetMJDDec() const {
  return static_cast<long double>(mjday) + second / tcns::SECDAY;
}

// The whole days are exact in double precision (n < 2^32, n * 86400 < 2^49);
// only the difference of the seconds and the final sum round.
long double operator-(const mjd& d1, const mjd& d2) {
  if (d1.mjday >= d2.mjday) {
    const double n = d1.mjday - d2.mjday;
    return static_cast<long double>(n * 86400.0) + (d1.second - d2.second);
  }
  const double n = d2.mjday - d1.mjday;
  return (d1.second - d2.second) - static_cast<long double>(n * 86400.0);
}

std::istream& operator>>(std::istream& input, mjd& datum) {
  input >> datum.mjday >> datum.second;
  datum.second = tolmerand::StoredSecond(datum.second);
  datum.TestDatum();
  return input;
}

// A printed second of day (or fraction of day) that the stream would round up
// to the full day is written as 0 of the next day; only the text carries, the
// value is not changed.
std::ostream& operator<<(std::ostream& output, const mjd& datum) {
  const std::uint16_t format = mjdns::PrintFormat;
  if (format > mjdns::SP3) return output;
  output.setf(std::ios::fixed);
  kForms[format](output, datum, mjdns::NDecSecond);
  return output;
}
