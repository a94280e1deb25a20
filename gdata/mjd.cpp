#include "gdata/mjd.h"

#include <istream>
#include <ostream>

#include "gdata/TimeConverse.h"
#include "pgminc/ProgramError.h"

namespace mjdns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = 0;
}  // namespace mjdns

namespace {
constexpr const char* kTestDatum = "Function:   mjd::TestDatum()";
}  // namespace

mjd::mjd() : mjday(0), second(0) {}

mjd::mjd(std::uint32_t d, long double s) : mjday(d), second(s) { TestDatum(); }

mjd::mjd(const mjd& dt) : mjday(dt.mjday), second(dt.second) { TestDatum(); }

mjd::~mjd() {}

mjd& mjd::operator=(const mjd& datum) {
  if (this == &datum) return *this;
  mjday = datum.mjday;
  second = datum.second;
  TestDatum();
  return *this;
}

void mjd::Set(std::uint32_t d, long double s) {
  mjday = d;
  second = s;
  TestDatum();
}

std::uint32_t mjd::GetMJDay() const { return mjday; }

long double mjd::GetSecond() const { return second; }

bool mjd::TestMJDay() const { return mjday < static_cast<std::uint32_t>(tcns::MAX_MJD_DAY); }

bool mjd::TestSecond() const { return second >= 0 && second < tcns::SECDAY; }

void mjd::TestDatum() const {
  if (!TestMJDay()) ProgramError(kTestDatum, "Input MJ DAY not valid!");
  if (!TestSecond()) ProgramError(kTestDatum, "Input SECOND not valid!");
}

// ---- To be completed: decimal MJD, single-field setters, shifts,
// comparisons, difference, decimal getter, text input and output. ----

mjd& mjd::operator=(const long double&) { return *this; }
void mjd::SetMJDay(std::uint32_t) {}
void mjd::SetSecond(long double) {}
mjd& mjd::operator+=(const long double&) { return *this; }
mjd& mjd::operator-=(const long double&) { return *this; }
mjd& mjd::operator+=(std::int32_t) { return *this; }
mjd& mjd::operator-=(std::int32_t) { return *this; }
bool mjd::operator==(const mjd&) const { return false; }
bool mjd::operator>(const mjd&) const { return false; }
bool mjd::operator<(const mjd&) const { return false; }
bool mjd::operator>=(const mjd&) const { return false; }
bool mjd::operator<=(const mjd&) const { return false; }
long double mjd::GetMJDDec() const { return 0; }
long double operator-(const mjd&, const mjd&) { return 0; }
std::istream& operator>>(std::istream& input, mjd&) { return input; }
std::ostream& operator<<(std::ostream& output, const mjd& datum) {
  output << ' ' << datum.mjday;
  return output;
}
