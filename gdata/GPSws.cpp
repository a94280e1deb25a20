#include "gdata/GPSws.h"

#include <istream>
#include <ostream>

#include "gdata/TimeConverse.h"
#include "pgminc/ProgramError.h"

namespace gpswsns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = 0;
}  // namespace gpswsns

namespace {
constexpr const char* kTestDatum = "Function:   GPSws::TestDatum()";
}  // namespace

GPSws::GPSws() : week(0), second(0) {}

GPSws::GPSws(std::uint16_t w, long double s) : week(w), second(s) { TestDatum(); }

GPSws::GPSws(const GPSws& dt) : week(dt.week), second(dt.second) { TestDatum(); }

GPSws::~GPSws() {}

GPSws& GPSws::operator=(const GPSws& datum) {
  if (this == &datum) return *this;
  week = datum.week;
  second = datum.second;
  TestDatum();
  return *this;
}

void GPSws::Set(std::uint16_t w, long double s) {
  week = w;
  second = s;
  TestDatum();
}

std::uint16_t GPSws::GetWeek() const { return week; }

long double GPSws::GetSecond() const { return second; }

bool GPSws::TestWeek() const { return week < tcns::MAX_GPS_WEEK; }

bool GPSws::TestSecond() const { return second >= 0 && second < tcns::SECWEEK; }

void GPSws::TestDatum() const {
  if (!TestWeek()) ProgramError(kTestDatum, "Input GPS WEEK not valid!");
  if (!TestSecond()) ProgramError(kTestDatum, "Input GPS SECOND not valid!");
}

// ---- To be completed: single-field setters, shifts, day of week, second of
// day, text input and output. ----

void GPSws::SetWeek(std::uint16_t) {}
void GPSws::SetSecond(long double) {}
GPSws& GPSws::operator+=(const long double&) { return *this; }
GPSws& GPSws::operator+=(std::uint16_t) { return *this; }
std::uint16_t GPSws::GetWeekDay() const { return 0; }
long double GPSws::GetDaySecond() const { return 0; }
std::istream& operator>>(std::istream& input, GPSws&) { return input; }
std::ostream& operator<<(std::ostream& output, const GPSws&) { return output; }
