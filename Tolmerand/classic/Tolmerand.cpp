#include "Tolmerand/classic/Tolmerand.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "functions/cstringf.h"
#include "functions/detail/PrintDigits.h"
#include "gdata/detail/DigitPairs.h"
#include "gdata/TimeConverse.h"
#include "pgminc/ProgramError.h"

namespace {

constexpr const char* kProgram = "Tolmerand";

constexpr const char* kTypeWarning = "INPUT PARAMETER [TYPE] NOT CORRECT [ 1 - 5 expected]!";
constexpr const char* kW1 = "INPUT YEAR [YYYY] NOT CORRECT [1900-2200]!";
constexpr const char* kW2 = "INPUT MONTH [MM] NOT CORRECT [1-12]!";
constexpr const char* kW3 = "INPUT DAY [DD] NOT CORRECT [1-28|29|30|31]!";
constexpr const char* kW4 = "INPUT DAY OF YEAR [DOY] NOT CORRECT [1-365|366]!";
constexpr const char* kW5 = "INPUT DECIMAL YEAR [YYYY.DDD] NOT CORRECT [1900-2200]!";
constexpr const char* kW6 = "INPUT MOD. JUL. DAY [MJD] NOT CORRECT [15022-200000]!";
constexpr const char* kW7 = "INPUT GPS WEEK [WWWW] NOT CORRECT [0-12000]!";
constexpr const char* kW8 = "INPUT GPS DAY OF WEEK [DW] NOT CORRECT [0-6]!";
// The bounds these messages name, as the checks use them.
static_assert(tcns::MinYear == 1900 && tcns::MaxYear == 2200 && tcns::MAX_MJD_DAY == 200000 &&
              tcns::MAX_GPS_WEEK == 12000);

// ---- Command line ----------------------------------------------------------

// Decimal integer as C's atoi reads it (white space, sign, digits up to the
// first non-digit), reduced modulo 2^32. False when there are no digits: such
// an argument is no number and fails its value's check, instead of reading
// as 0 (a valid GPS week, day of week or MJD the user never gave).
bool ParseInteger(const char* text, std::uint32_t& v) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  const char* const digits = text;
  v = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    v = v * 10u + static_cast<std::uint32_t>(*text - '0');
  if (negative) v = 0u - v;
  return text != digits;
}

// The longest leading decimal floating-point number (0 when there is none).
// Hexadecimal forms are not decimal: "0x7e2" reads as 0. "nan" and "inf"
// read as such and fail the year check.
double ParseDecimal(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return 0.0;
  return std::strtod(text, nullptr);
}

// ---- Checks ------------------------------------------------------------------

// The integer part of a decimal year lies in 1901..2199 (before any 16-bit
// reduction); not finite values fail.
bool TestDecimalYear(double ydec) {
  if (!std::isfinite(ydec)) return false;
  const double whole = std::trunc(ydec);
  return whole >= tolmerand::kFirstYear && whole <= tolmerand::kLastYear &&
         TestYear(static_cast<std::uint16_t>(whole));
}

// Warns with `warning` unless `ok`; returns `ok`.
bool Check(bool ok, const char* warning) {
  if (!ok) ProgramWarning(kProgram, warning);
  return ok;
}

// Number of values each type code needs.
int ValueCount(char type) {
  switch (type) {
    case '1':
      return 3;
    case '2':
    case '5':
      return 2;
    default:
      return 1;
  }
}

}  // namespace

Tolmerand::Tolmerand() : inType('\0'), console_(std::cin, std::cout) {}

void Tolmerand::Title() {
  std::cout << '\n'
            << "******************************************************************\n"
            << "       Tolmerand -- Convertion between different GNSS time formats\n"
            << "       =========    ----------------------------------------------\n"
            << "       Made by:     Tolmerand project developers          (c) 2026\n"
            << "       Release:     JUN 2018                              Ver. 3.0\n"
            << "******************************************************************\n"
            << "\n\n"
            << "Usage: TYPE TIME_EPOCH\n"
            << "  1 YYYY MM DD\n"
            << "  2 YYYY DOY\n"
            << "  3 YYYY.DDDDDD\n"
            << "  4 MJD\n"
            << "  5 WWWW DW\n"
            << " [0 END PROGRAM]\n"
            << '\n';
}

bool Tolmerand::GetInputData(std::int32_t nargc, const char* const* cargv) {
  char type = '\0';
  EpochValues v;
  if (nargc == 1) {
    if (!ReadConsole(type, v)) {
      EndOfInput();
      return false;
    }
  } else {
    ReadArguments(nargc, cargv, type, v);
  }
  return CheckAndStore(type, v);
}

void Tolmerand::EndOfInput() {
  std::cout << '\n';
  ended_ = true;
}

// The type code typed after the prompt, then the values of its form,
// white-space separated, on its line and the lines after. Formatted reading
// stops before the line end, so the rest of the line stays unread until the
// next prompt discards it.
bool Tolmerand::ReadConsole(char& type, EpochValues& v) {
  std::cout << "Set EPOCH: ";
  if (lineOpen_) console_.DiscardLine();
  lineOpen_ = true;
  if (!console_.ReadChar(type)) return false;
  if (type < '1' || type > '5') return true;
  auto read = [&](auto& value) {
    const tolmerand::NumberRead r = console_.ReadNumber(value);
    if (r == tolmerand::NumberRead::kValue) ++v.present;
    if (r == tolmerand::NumberRead::kOverlong) lineOpen_ = false;  // discarded already
    return r;
  };
  tolmerand::NumberRead r = tolmerand::NumberRead::kValue;
  if (type == '3') {
    r = read(v.ydec);
  } else if (type == '4') {
    r = read(v.mday);
  } else {
    std::uint16_t* const fields[] = {&v.v1, &v.v2, &v.v3};
    const int need = ValueCount(type);
    while (v.present < need && (r = read(*fields[v.present])) == tolmerand::NumberRead::kValue) {
    }
  }
  return r != tolmerand::NumberRead::kEnd;
}

// The type code is the first character of the first argument; the values
// follow in the arguments after it. Values count up to the first one missing
// or without digits.
void Tolmerand::ReadArguments(std::int32_t nargc, const char* const* cargv, char& type,
                              EpochValues& v) {
  if (nargc > 1) type = cargv[1][0];
  if (type < '1' || type > '5') return;
  const int need = ValueCount(type);
  const int given = nargc - 2;  // value arguments after the type code
  const int args = given < need ? (given < 0 ? 0 : given) : need;
  if (type == '3') {
    if (args > 0) v.ydec = ParseDecimal(cargv[2]);
    v.present = args;
    return;
  }
  std::uint32_t number = 0;
  std::uint16_t* const fields[] = {&v.v1, &v.v2, &v.v3};
  while (v.present < args && ParseInteger(cargv[2 + v.present], number)) {
    if (type == '4')
      v.mday = number;
    else
      *fields[v.present] = static_cast<std::uint16_t>(number);  // modulo 2^16
    ++v.present;
  }
}

bool Tolmerand::CheckAndStore(char type, const EpochValues& v) {
  inType = type;
  if (type == '0') {
    ended_ = true;
    return false;
  }
  if (type < '1' || type > '5') {
    ProgramWarning(kProgram, kTypeWarning);
    return false;
  }
  // The checks of the row, in order; the first failure warns.
  switch (type) {
    case '1':
      if (!Check(v.present > 0 && TestYear(v.v1), kW1) ||
          !Check(v.present > 1 && TestMonth(v.v2), kW2) ||
          !Check(v.present > 2 && TestDay(v.v3, v.v2, v.v1), kW3))
        return false;
      ephdatum.Set(v.v1, v.v2, v.v3, 12, 0, 0);
      break;
    case '2':
      if (!Check(v.present > 0 && TestYear(v.v1), kW1) ||
          !Check(v.present > 1 && TestDOY(v.v2, v.v1), kW4))
        return false;
      ephdatum.SetDayOfYear(v.v1, v.v2);
      ephdatum.SetHMS(12, 0, 0);
      break;
    case '3':
      if (!Check(v.present > 0 && TestDecimalYear(v.ydec), kW5)) return false;
      ephdatum.SetYDec(v.ydec);
      break;
    case '4':
      if (!Check(v.present > 0 && TestMJDay(v.mday), kW6)) return false;
      ephmjd.Set(v.mday, 43200);
      break;
    default:
      if (!Check(v.present > 0 && TestGPSWeek(v.v1), kW7) ||
          !Check(v.present > 1 && TestGPSDayOfWeek(v.v2), kW8))
        return false;
      ephgpsws.Set(v.v1, (static_cast<long double>(v.v2) + 0.5L) * tcns::SECDAY);
      break;
  }
  return true;
}

void Tolmerand::TranslateEpochs() {
  switch (inType) {
    case '1':
    case '2':
    case '3':
      ephmjd = ymdhms2mjd(ephdatum);
      ephgpsws = ymdhms2GPSws(ephdatum);
      break;
    case '4':
      ephdatum = mjd2ymdhms(ephmjd);
      ephgpsws = mjd2GPSws(ephmjd);
      break;
    case '5':
      ephmjd = GPSws2mjd(ephgpsws);
      ephdatum = GPSws2ymdhms(ephgpsws);
      break;
    default:
      break;
  }
}

void Tolmerand::PrintEpochs() {
  ymdhmsns::PrintFormat = ymdhmsns::YMD;
  mjdns::PrintFormat = mjdns::MJD;
  gpswsns::PrintFormat = gpswsns::GPSWD;
  if (WriteReport()) return;
  std::cout << "1 " << ephdatum << '\n';
  ymdhmsns::PrintFormat = ymdhmsns::YD;
  std::cout << "2 " << ephdatum << '\n';
  ymdhmsns::PrintFormat = ymdhmsns::YDEC;
  std::cout << "3 " << ephdatum << '\n';
  std::cout << "4 " << ephmjd << '\n';
  std::cout << "5 " << ephgpsws << '\n';
}

// The five lines in one write: the bytes the classes' text output gives for
// the report's forms on a stream in its initial format (decimal, right
// adjustment, blank fill), with the calendar forms of the general family.
// False, with nothing written, for any other stream format or print setting.
bool Tolmerand::WriteReport() {
  const std::ios::fmtflags kept = std::ios::skipws | std::ios::fixed;
  const int ndec = ymdhmsns::NDecSecond;
  if ((std::cout.flags() & ~kept) != std::ios::dec || std::cout.fill() != ' ' ||
      ymdhmsns::PrintType < ymdhmsns::NORINEX || ndec + 6 > tolmerand::detail::kFixedMaxPrecision)
    return false;
  char line[160];
  char* p = line;
  const auto put = [&p](const char* text) {
    while (*text != '\0') *p++ = *text++;
  };
  // `v` right-aligned in `width` columns filled with `fill`.
  const auto number = [&p](std::uint32_t v, int width, char fill) {
    p += tolmerand::detail::WriteRightAligned(p, v, width, fill);
  };
  const std::uint32_t year = ephdatum.GetYear();
  put("1 ");
  number(year, 5, ' ');
  put("-");
  number(ephdatum.GetMonth(), 2, '0');
  put("-");
  number(ephdatum.GetDay(), 2, '0');
  put("\n2 ");
  number(year, 5, ' ');
  put("-");
  number(ephdatum.GetDayOfYear(), 3, '0');
  put("\n3 ");
  char digits[tolmerand::detail::kFixedDigitsMax];
  const int n = tolmerand::detail::FixedDigits(ephdatum.GetYearDec(), ndec + 6, digits);
  if (n == 0) return false;
  for (int i = n; i < ndec + 12; ++i) *p++ = ' ';
  for (int i = 0; i < n; ++i) *p++ = digits[i];
  put("\n4 ");
  number(ephmjd.GetMJDay(), 6, ' ');
  put("\n5  ");
  number(ephgpsws.GetWeek(), 4, '0');
  number(ephgpsws.GetWeekDay(), 2, ' ');
  put("\n");
  ymdhmsns::PrintFormat = ymdhmsns::YDEC;
  std::cout.write(line, p - line);
  return true;
}

bool Tolmerand::IfContinue() {
  bool answer = false;
  std::cout << '\n' << "   Continue with program [ENTER] > ";
  if (lineOpen_) console_.DiscardLine();
  char line[32];
  const tolmerand::LineRead r = console_.ReadLine(line, 31);  // at most 30 characters
  if (r.end) {
    EndOfInput();
    return false;
  }
  // A longer answer counts by its first 30 characters; the rest of its line
  // is discarded before the next prompt.
  lineOpen_ = r.cut;
  std::size_t n = 0;
  while (line[n] != '\0') ++n;
  if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';  // Windows line end
  trim(line);
  if (line[0] == '\0') answer = true;
  std::cout << '\n';
  return answer;
}
