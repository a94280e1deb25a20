#include "gdata/ymdhms.h"

#include <istream>
#include <ostream>

#include "gdata/TimeConverse.h"
#include "pgminc/ProgramError.h"

namespace ymdhmsns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = YMDHMS;
std::uint16_t PrintType = NORINEX;
}  // namespace ymdhmsns

namespace {
constexpr const char* kTestDatum = "Function:   ymdhms::TestDatum()";
}  // namespace

ymdhms::ymdhms() : year(1980), month(1), day(1), hour(0), minute(0), second(0) {}

ymdhms::ymdhms(std::uint16_t y, std::uint16_t m, std::uint16_t d, std::uint16_t h,
               std::uint16_t mn, long double s)
    : year(y), month(m), day(d), hour(h), minute(mn), second(s) {
  TestDatum();
}

ymdhms::ymdhms(const ymdhms& dt)
    : year(dt.year),
      month(dt.month),
      day(dt.day),
      hour(dt.hour),
      minute(dt.minute),
      second(dt.second) {
  TestDatum();
}

ymdhms::~ymdhms() {}

ymdhms& ymdhms::operator=(const ymdhms& datum) {
  if (this == &datum) return *this;
  year = datum.year;
  month = datum.month;
  day = datum.day;
  hour = datum.hour;
  minute = datum.minute;
  second = datum.second;
  TestDatum();
  return *this;
}

void ymdhms::Set(std::uint16_t y, std::uint16_t m, std::uint16_t d, std::uint16_t h,
                 std::uint16_t mn, long double s) {
  year = y;
  month = m;
  day = d;
  hour = h;
  minute = mn;
  second = s;
  TestDatum();
}

std::uint16_t ymdhms::GetYear() const { return year; }
std::uint16_t ymdhms::GetMonth() const { return month; }
std::uint16_t ymdhms::GetDay() const { return day; }
std::uint16_t ymdhms::GetHour() const { return hour; }
std::uint16_t ymdhms::GetMinute() const { return minute; }
long double ymdhms::GetSecond() const { return second; }

bool ymdhms::LeapYear(std::uint16_t yr) const {
  return yr != 0 && yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0);
}

bool ymdhms::TestYear() const { return ::TestYear(year); }
bool ymdhms::TestMonth() const { return ::TestMonth(month); }
bool ymdhms::TestDay() const {
  if (day == 0) return false;
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return day <= 31;
    case 4: case 6: case 9: case 11:
      return day <= 30;
    default:
      return day <= (LeapYear(year) ? 29 : 28);
  }
}
bool ymdhms::TestHour() const { return ::TestHour(hour); }
bool ymdhms::TestMinute() const { return ::TestMinute(minute); }
bool ymdhms::TestSecond() const { return ::TestSecond(second); }

void ymdhms::TestDatum() const {
  if (!TestYear()) ProgramError(kTestDatum, "Input YEAR not valid!");
  if (!TestMonth()) ProgramError(kTestDatum, "Input MONT not valid!");
  if (!TestDay()) ProgramError(kTestDatum, "Input DAY not valid!");
  if (!TestHour()) ProgramError(kTestDatum, "Input HOUR not valid!");
  if (!TestMinute()) ProgramError(kTestDatum, "Input MINUTE not valid!");
  if (!TestSecond()) ProgramError(kTestDatum, "Input SECOND not valid!");
}

// ---- To be completed: single-field setters, day of year, decimal year,
// second of day, text input and output. ----

void ymdhms::SetYear(std::uint16_t) {}
void ymdhms::SetMonth(std::uint16_t) {}
void ymdhms::SetDay(std::uint16_t) {}
void ymdhms::SetHour(std::uint16_t) {}
void ymdhms::SetMinute(std::uint16_t) {}
void ymdhms::SetSecond(long double) {}
void ymdhms::SetHMS(std::uint16_t, std::uint16_t, long double) {}
void ymdhms::SetDayOfYear(std::uint16_t, std::uint16_t) {}
void ymdhms::SetYDec(double) {}
void ymdhms::SetDaySecond(long double) {}
long double ymdhms::GetDaySecond() const { return 0; }
std::uint16_t ymdhms::GetDayOfYear() const { return 0; }
long double ymdhms::GetYearDec() const { return 0; }
std::istream& operator>>(std::istream& input, ymdhms&) { return input; }
std::ostream& operator<<(std::ostream& output, const ymdhms&) { return output; }
