#include "gdata/ymdhms.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

#include "functions/FunConst.h"
#include "functions/detail/PrintDigits.h"
#include "gdata/TimeRules.h"
#include "gdata/detail/EpochArithmetic.h"
#include "pgminc/ProgramError.h"

using tolmerand::detail::InsertFixed;
using tolmerand::detail::RoundsToLimit;

namespace ymdhmsns {
std::uint16_t NDecSecond = 1;
std::uint16_t PrintFormat = YMDHMS;
std::uint16_t PrintType = NORINEX;
}  // namespace ymdhmsns

namespace {

constexpr const char* kTestDatum = "Function:   ymdhms::TestDatum()";
constexpr const char* kSetDayOfYear = "Function:   ymdhms::SetDayOfYear()";

// Day of year of the classic fields. A month outside 1..12 (after SetMonth,
// which does not check) is read as January (0) or December (13 and above).
std::int32_t FieldsDayOfYear(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  const std::uint32_t m = month == 0 ? 1 : (month > 12 ? 12 : month);
  return static_cast<std::int32_t>(tolmerand::DayOfYear({year, m, day}));  // [1, 366] if valid
}

// The calendar fields as the text output writes them. A second that the
// stream would round up to a full minute (or a second of day rounded up to a
// full day) is written as 0 and carried into the minute, hour and date here;
// the value itself never changes.
struct Shown {
  std::uint16_t year, month, day, hour, minute;
  long double second;

  // Next calendar day; safe on a day beyond its month (after SetYear or
  // SetMonth) and on any month value.
  void NextDay() {
    ++day;
    if (!::TestDay(day, month, year)) {
      day = 1;
      ++month;
      if (month > 12) {
        month = 1;
        ++year;  // wraps in 16 bits, never reached from a valid year
      }
    }
  }

  // One minute on. Only a field that reaches its limit carries: an hour that
  // is already 24 or more (SetDaySecond beyond the day) is left to grow.
  void NextMinute() {
    ++minute;
    if (minute == 60 && tolmerand::detail::CarryClock(hour, minute)) NextDay();
  }
};

// One numeric GNSS epoch line: RINEX 2 and 3 observation and header,
// navigation and clock epochs, SP3.
struct GnssLayout {
  int year_width;       // the year right-aligned in this width
  bool two_digit_year;  // RINEX 2: the year of the century (100..199 from 2100)
  int field_width;      // month, day, hour and minute each in this width
  int second_width;     // the second in this width ...
  int decimals;         // ... with this many decimals
};

// Indexed by ymdhmsns::PrintType.
constexpr GnssLayout kGnssLayouts[] = {
    {6, false, 6, 13, 7},  // RINEXHEADER "  2018     6    15    12     0    0.0000000"
    {3, true, 3, 11, 7},   // RINEXDATA   " 18  6 15 12  0  0.0000000"
    {5, false, 3, 11, 7},  // RINEXDATA3  " 2018  6 15 12  0  0.0000000"
    {5, false, 3, 3, 0},   // RINEXNAV3   " 2018  6 15 12  0  0"
    {5, false, 3, 10, 6},  // RINEXCLK3   " 2018  6 15 12  0  0.000000"
    {4, false, 3, 12, 8},  // SP3         "2018  6 15 12  0  0.00000000"
};
static_assert(std::size(kGnssLayouts) == ymdhmsns::SP3 + 1);
static_assert(ymdhmsns::RINEXHEADER == 0 && ymdhmsns::RINEXNAV3 == 3);

// The text output of one epoch: a helper for each layout. A second that the
// stream would round up carries into the fields shown (Shown).
class EpochWriter {
 public:
  EpochWriter(std::ostream& output, const ymdhms& datum, int decimals)
      : output_(output), datum_(datum), n_(decimals), e_{datum.GetYear(),   datum.GetMonth(),
                                                         datum.GetDay(),    datum.GetHour(),
                                                         datum.GetMinute(), datum.GetSecond()} {}

  // The numeric epoch lines: year, month, day, hour and minute right-aligned
  // in their widths, then the second with the layout's decimals.
  void GnssLine(const GnssLayout& layout) {
    RoundSecond(layout.decimals);
    output_ << std::setw(layout.year_width)
            << (layout.two_digit_year ? Year2() : static_cast<int>(e_.year));
    Mdhm(layout.field_width);
    output_ << std::setw(layout.second_width) << std::setprecision(layout.decimals) << e_.second;
  }

  // SINEX "YY:DDD:SSSSS".
  void Sinex() {
    const long double sod = DaySecond(0);
    output_ << std::setfill('0') << std::setw(2) << Year2() << ':' << std::setw(3) << Doy() << ':'
            << std::setw(5) << std::setprecision(0) << sod << std::setfill(' ');
  }

  // A GNSS log "YYYY-MM-DD hh:mm:ss".
  void GnssLog() {
    RoundSecond(0);
    DateTime(4, '-', ':', 2, 0);
  }

  // A Bernese station file "  YYYY MM DD hh mm ss".
  void Bernese() {
    RoundSecond(0);
    DateTime(6, ' ', ' ', 2, 0);
  }

  // The general forms, the second with NDecSecond decimals.
  void Ymdhms() {
    RoundSecond(n_);
    DateTime(5, '-', ':', n_ != 0 ? n_ + 3 : 2, n_);
  }

  void Ydhms() {
    RoundSecond(n_);
    output_ << std::setw(5) << e_.year << '-' << std::setfill('0') << std::setw(3) << Doy() << ' '
            << std::setw(2) << e_.hour << ':' << std::setw(2) << e_.minute << ':'
            << std::setw(n_ + 3) << std::setprecision(n_) << e_.second << std::setfill(' ');
  }

  void Ydsec() {
    const long double sod = DaySecond(n_);
    output_ << std::setw(5) << e_.year << '-' << std::setfill('0') << std::setw(3) << Doy() << ' '
            << std::setfill(' ') << std::setw(n_ + 7) << std::setprecision(n_) << sod
            << std::setfill(' ');
  }

  void Ymd() {
    output_ << std::setw(5) << e_.year << '-' << std::setfill('0') << std::setw(2) << e_.month
            << '-' << std::setw(2) << e_.day << std::setfill(' ');
  }

  void Ydec() {
    // The same digits as the stream's own insertion, without its printf.
    output_ << std::setw(n_ + 12) << std::setprecision(n_ + 6);
    InsertFixed(output_, datum_.GetYearDec());
    output_ << std::setfill(' ');
  }

  void Yd() {
    output_ << std::setw(5) << e_.year << '-' << std::setfill('0') << std::setw(3) << Doy()
            << std::setfill(' ');
  }

  void Hms() {
    RoundSecond(n_);
    output_ << ' ' << std::setfill('0') << std::setw(2) << e_.hour << ':' << std::setw(2)
            << e_.minute << ':' << std::setw(n_ + 3) << std::setprecision(n_) << e_.second
            << std::setfill(' ');
  }

 private:
  // The year right-aligned in `year_width`, month and day after `date_sep`,
  // a blank, hour and minute after `time_sep`, each in two zero-padded
  // digits, then the second in `second_width` with `decimals` decimals.
  void DateTime(int year_width, char date_sep, char time_sep, int second_width, int decimals) {
    output_ << std::setw(year_width) << e_.year << date_sep << std::setfill('0') << std::setw(2)
            << e_.month << date_sep << std::setw(2) << e_.day << ' ' << std::setw(2) << e_.hour
            << time_sep << std::setw(2) << e_.minute << time_sep << std::setw(second_width)
            << std::setprecision(decimals) << e_.second << std::setfill(' ');
  }

  // Second of the minute written with `ndec` decimals.
  void RoundSecond(int ndec) {
    if (RoundsToLimit(output_, e_.second, ndec, 60.0L)) {
      e_.second = 0;
      e_.NextMinute();
    }
  }

  // Second of the day written with `ndec` decimals. Within a day (hour
  // below 24) a sum that reaches 86400 itself (a second a few ulp below 60)
  // carries as well as one the stream would round up.
  long double DaySecond(int ndec) {
    long double sod = datum_.GetDaySecond();
    if ((datum_.GetHour() < tcns::MaxHour && sod >= tcns::SECDAY) ||
        RoundsToLimit(output_, sod, ndec, tcns::SECDAY)) {
      sod = 0;
      e_.NextDay();
    }
    return sod;
  }

  // Two-digit year of the RINEX 2 and SINEX epochs; 2100..2199 give 100..199.
  int Year2() const { return e_.year >= 2000 ? e_.year - 2000 : e_.year - 1900; }
  std::int32_t Doy() const { return FieldsDayOfYear(e_.year, e_.month, e_.day); }

  // month day hour minute, each right-aligned in `w`.
  void Mdhm(int w) {
    output_ << std::setw(w) << e_.month << std::setw(w) << e_.day << std::setw(w) << e_.hour
            << std::setw(w) << e_.minute;
  }

  std::ostream& output_;
  const ymdhms& datum_;
  const int n_;
  Shown e_;
};

// The epochs of the other files, indexed by ymdhmsns::PrintType from SINEX.
constexpr void (EpochWriter::*kFileEpochs[])() = {&EpochWriter::Sinex, &EpochWriter::GnssLog,
                                                  &EpochWriter::Bernese};
static_assert(std::size(kFileEpochs) == ymdhmsns::BERNSTA - ymdhmsns::SINEX + 1);

// The general forms, indexed by ymdhmsns::PrintFormat.
constexpr void (EpochWriter::*kGeneralForms[])() = {
    &EpochWriter::Ymdhms, &EpochWriter::Ydhms, &EpochWriter::Ydsec, &EpochWriter::Ymd,
    &EpochWriter::Ydec,   &EpochWriter::Yd,    &EpochWriter::Hms};
static_assert(std::size(kGeneralForms) == ymdhmsns::APRCRD);

}  // namespace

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

void ymdhms::TestDatum() const {
  if (!TestYear()) ProgramError(kTestDatum, "Input YEAR not valid!");
  if (!TestMonth()) ProgramError(kTestDatum, "Input MONT not valid!");
  if (!TestDay()) ProgramError(kTestDatum, "Input DAY not valid!");
  if (!TestHour()) ProgramError(kTestDatum, "Input HOUR not valid!");
  if (!TestMinute()) ProgramError(kTestDatum, "Input MINUTE not valid!");
  if (!TestSecond()) ProgramError(kTestDatum, "Input SECOND not valid!");
}

void ymdhms::SetYear(std::uint16_t y) {
  year = y;
  if (!TestYear()) ProgramError("Function:   ymdhms::SetYear()", "Input YEAR not valid!");
}

void ymdhms::SetMonth(std::uint16_t m) {
  month = m;
  if (!TestMonth()) ProgramError("Function:   ymdhms::SetMonth()", "Input MONTH not valid!");
}

void ymdhms::SetDay(std::uint16_t d) {
  day = d;
  if (!TestDay()) ProgramError("Function:   ymdhms::SetDay()", "Input DAY not valid!");
}

void ymdhms::SetHour(std::uint16_t h) {
  hour = h;
  if (!TestHour()) ProgramError("Function:   ymdhms::SetHour()", "Input HOUR not valid!");
}

void ymdhms::SetMinute(std::uint16_t m) {
  minute = m;
  if (!TestMinute()) ProgramError("Function:   ymdhms::SetMinute()", "Input MINUTE not valid!");
}

void ymdhms::SetSecond(long double s) {
  second = tolmerand::StoredSecond(s);
  if (!TestSecond()) ProgramError("Function:   ymdhms::SetSecond()", "Input SECOND not valid!");
}

void ymdhms::SetHMS(std::uint16_t h, std::uint16_t m, long double s) {
  SetHour(h);
  SetMinute(m);
  SetSecond(s);
}

// Date from year and day of year, time 00:00:00. The month is the number of
// entries of the year's month_day row below `doy`: 0 for doy 0, 13 for a day
// beyond the end of the year; both are reported as an invalid month.
void ymdhms::SetDayOfYear(std::uint16_t y, std::uint16_t doy) {
  year = y;
  if (!TestYear()) ProgramError(kSetDayOfYear, "Input YEAR not valid!");
  const int row = LeapYear(year) ? 1 : 0;
  hour = 0;
  minute = 0;
  second = 0;
  std::uint16_t m = 1;
  while (m <= 13 && month_day[row][m - 1] < doy) ++m;  // m in [1, 14]
  month = static_cast<std::uint16_t>(m - 1);           // [0, 13]
  if (!TestMonth()) ProgramError(kSetDayOfYear, "Input MONTH not valid!");
  day = static_cast<std::uint16_t>(doy - month_day[row][month - 1]);  // [1, 31]
  if (!TestDay()) ProgramError(kSetDayOfYear, "Input DAY not valid!");
}

// Date and time from a decimal year: the whole part is the year (kept in 16
// bits), the fraction times the length of the year is the elapsed part of
// the year in days. A decimal year that is not finite or whose whole part
// does not fit a 32-bit integer is an invalid year. The time of day is not
// checked.
void ymdhms::SetYDec(double ydec) {
  const double whole = std::trunc(ydec);
  if (!std::isfinite(ydec) || whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    ProgramError(kSetDayOfYear, "Input YEAR not valid!");
  }
  const auto y = static_cast<std::uint16_t>(static_cast<std::int32_t>(whole));
  const auto days = static_cast<long double>(tolmerand::DaysInYear(y));
  // fmod keeps the sign of ydec: doyd in (-365, 368)
  const auto doyd = static_cast<double>(static_cast<long double>(std::fmod(ydec, 1.0)) * days + 1);
  // Negative days wrap to 16-bit values beyond the year and fail the month.
  const auto doy = static_cast<std::uint16_t>(static_cast<std::int32_t>(doyd));
  SetDayOfYear(y, doy);
  const long double s = (static_cast<long double>(doyd) - doy) * 86400;  // [0, 86400)
  Sec2HMS(s, hour, minute, second);
  second = tolmerand::StoredSecond(second);
}

void ymdhms::SetDaySecond(long double s) {
  Sec2HMS(s, hour, minute, second);
  second = tolmerand::StoredSecond(second);
}

long double ymdhms::GetDaySecond() const {
  const std::int32_t whole = hour * 3600 + minute * 60;  // [0, 239858100]
  return whole + second;
}

std::uint16_t ymdhms::GetDayOfYear() const {
  return static_cast<std::uint16_t>(FieldsDayOfYear(year, month, day));
}

long double ymdhms::GetYearDec() const {
  const auto days = static_cast<long double>(tolmerand::DaysInYear(year));
  return year +
         (static_cast<long double>(GetDayOfYear()) - 1 + GetDaySecond() / tcns::SECDAY) / days;
}

std::istream& operator>>(std::istream& input, ymdhms& datum) {
  input >> datum.year >> datum.month >> datum.day >> datum.hour >> datum.minute >> datum.second;
  datum.second = tolmerand::StoredSecond(datum.second);
  if (datum.year <= 99)
    datum.year = static_cast<std::uint16_t>(datum.year + (datum.year <= 79 ? 2000 : 1900));
  datum.TestDatum();
  return input;
}

std::ostream& operator<<(std::ostream& output, const ymdhms& datum) {
  const unsigned type = ymdhmsns::PrintType;
  const unsigned format = ymdhmsns::PrintFormat;
  const bool family = type <= ymdhmsns::BERNSTA;
  if (!family && format >= ymdhmsns::APRCRD) return output;  // writes nothing, touches nothing

  output.setf(std::ios::fixed);
  EpochWriter writer(output, datum, ymdhmsns::NDecSecond);
  if (type <= ymdhmsns::SP3)
    writer.GnssLine(kGnssLayouts[type]);
  else if (family)
    (writer.*kFileEpochs[type - ymdhmsns::SINEX])();
  else
    (writer.*kGeneralForms[format])();
  return output;
}
