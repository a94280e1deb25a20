// The converter's own texts, as the tests expect them byte for byte: banner,
// prompts, warnings, and the five-line report of a noon epoch built from an
// independent calendar (std::chrono).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace converter_texts {

inline const std::string kBanner =
    "\n"
    "******************************************************************\n"
    "       Tolmerand -- Convertion between different GNSS time formats\n"
    "       =========    ----------------------------------------------\n"
    "       Made by:     Tolmerand project developers          (c) 2026\n"
    "       Release:     JUN 2018                              Ver. 3.0\n"
    "******************************************************************\n"
    "\n\n"
    "Usage: TYPE TIME_EPOCH\n"
    "  1 YYYY MM DD\n"
    "  2 YYYY DOY\n"
    "  3 YYYY.DDDDDD\n"
    "  4 MJD\n"
    "  5 WWWW DW\n"
    " [0 END PROGRAM]\n"
    "\n";
inline const std::string kPrompt = "Set EPOCH: ";
inline const std::string kContinue = "\n   Continue with program [ENTER] > ";

inline const std::string kTypeWarning = "INPUT PARAMETER [TYPE] NOT CORRECT [ 1 - 5 expected]!";
inline const std::string kW1 = "INPUT YEAR [YYYY] NOT CORRECT [1900-2200]!";
inline const std::string kW2 = "INPUT MONTH [MM] NOT CORRECT [1-12]!";
inline const std::string kW3 = "INPUT DAY [DD] NOT CORRECT [1-28|29|30|31]!";
inline const std::string kW4 = "INPUT DAY OF YEAR [DOY] NOT CORRECT [1-365|366]!";
inline const std::string kW5 = "INPUT DECIMAL YEAR [YYYY.DDD] NOT CORRECT [1900-2200]!";
inline const std::string kW6 = "INPUT MOD. JUL. DAY [MJD] NOT CORRECT [15022-200000]!";
inline const std::string kW7 = "INPUT GPS WEEK [WWWW] NOT CORRECT [0-12000]!";
inline const std::string kW8 = "INPUT GPS DAY OF WEEK [DW] NOT CORRECT [0-6]!";

inline constexpr std::chrono::sys_days kMjdZero{std::chrono::year{1858} / 11 / 17};
inline constexpr std::chrono::sys_days kGpsWeekZero{std::chrono::year{1980} / 1 / 6};

// The report of noon on `day`: date, day of year, decimal year of noon, MJD,
// GPS week and day of week.
inline std::string ReportOf(std::chrono::sys_days day) {
  using namespace std::chrono;
  const year_month_day ymd{day};
  const int y = static_cast<int>(ymd.year());
  const unsigned doy =
      static_cast<unsigned>((day - sys_days{ymd.year() / January / 1}).count()) + 1;
  const long double ydec = y + (doy - 0.5L) / (ymd.year().is_leap() ? 366 : 365);
  const long mjd = (day - kMjdZero).count();
  const long gps = (day - kGpsWeekZero).count();
  char text[160];
  std::snprintf(text, sizeof text, "1 %5d-%02u-%02u\n2 %5d-%03u\n3 %13.7Lf\n4 %6ld\n5  %04ld%2ld\n",
                y, static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), y, doy,
                ydec, mjd, gps / 7, gps % 7);
  return text;
}

}  // namespace converter_texts
