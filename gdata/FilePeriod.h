// File periods of the GNSS data archives: the daily, hourly and 15-minute
// files of RINEX and IGS, the start of the one that holds an epoch, and the
// epoch fields of their names.
//
// A file period starts on the scale its name uses (GPS time for GPS and
// mixed files, RINEX 3.04 appendix A1, "START TIME") at a multiple of its
// length from 00:00 of the day: the daily file at 00:00, the hourly file at
// the hour, the 15-minute file at minute 00, 15, 30 or 45. Names carry that
// start:
//   RINEX 3/4 long names  ALGO00CAN_R_YYYYDDDHHMM_01D_30S_MO.crx.gz,
//                         01H and 15M for the hourly and 15-minute files
//   IGS long product names IGS0OPSFIN_YYYYDDDHHMM_01D_15M_ORB.SP3.gz
//   RINEX 2 short names   ssssDDDf.YYt: f = 0 for the daily file, a (00h)
//                         .. x (23h) for the hourly files; ssssDDDhmm.YYt
//                         for the 15-minute files (h the hour letter, mm the
//                         minute the file starts)
// The functions take a calendar time on the scale of the name (`gps2civil`
// for GPS time) and allocate nothing.
//
//   const CivilTime c = gps2civil(*gpsweek2gps({2005, 481530500000000}));  // 2018-06-15 13:45:30.5
//   civil2periodStart(c, FilePeriod::kHour);                // 2018-06-15 13:00:00
//   civil2rinexPeriodStart(c, FilePeriod::kDay).data();     // "20181660000"
//   civil2rinexPeriodStart(c, FilePeriod::kQuarterHour).data();  // "20181661345"
//   civil2rinex2Period(c, FilePeriod::kDay).data();         // "1660.18"
//   civil2rinex2Period(c, FilePeriod::kHour).data();        // "166n.18"
//   civil2rinex2Period(c, FilePeriod::kQuarterHour).data(); // "166n45.18"
//   FilePeriodCode(FilePeriod::kDay);                        // "01D"
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

// The standard file periods, shortest first.
enum class FilePeriod : std::uint8_t { kQuarterHour, kHour, kDay };

// The length of a period, in minutes: 15, 60, 1440; each divides a day.
constexpr std::uint32_t FilePeriodMinutes(FilePeriod p) noexcept {
  return p == FilePeriod::kQuarterHour ? 15 : p == FilePeriod::kHour ? 60 : 1440;
}
static_assert(1440 % FilePeriodMinutes(FilePeriod::kQuarterHour) == 0);

// The FILE PERIOD field of a RINEX 3/4 or IGS long name: "15M", "01H", "01D".
constexpr std::string_view FilePeriodCode(FilePeriod p) noexcept {
  return p == FilePeriod::kQuarterHour ? "15M" : p == FilePeriod::kHour ? "01H" : "01D";
}

// The RINEX 2 hour letter: 'a' for 00h .. 'x' for 23h. Contract: hour in [0, 23].
constexpr char HourLetter(std::uint32_t hour) noexcept { return static_cast<char>('a' + hour); }
static_assert(HourLetter(0) == 'a' && HourLetter(13) == 'n' && HourLetter(23) == 'x');

// The start of the period `p` that contains `c`: the same day, the time of
// day cut to a multiple of the period (a second 60 of UTC lies in the
// period of 23:59). Contract: `c` holds a valid date and time of day.
CivilTime civil2periodStart(const CivilTime& c, FilePeriod p) noexcept;

// The START TIME field YYYYDDDHHMM of the long file name of the period `p`
// that contains `c`: "20181660000" for the day of 2018-06-15 13:45:30.5,
// "20181661300" for its hour, "20181661345" for its quarter of an hour.
// Contract: year in [0, 9999].
std::array<char, 12> civil2rinexPeriodStart(const CivilTime& c, FilePeriod p) noexcept;

// The day, session and year of the RINEX 2 name of the period `p` that
// contains `c`, from the day of year to the two-digit year, without the
// station and the file type: "1660.18", "166n.18", "166n45.18" (NUL-terminated).
std::array<char, 10> civil2rinex2Period(const CivilTime& c, FilePeriod p) noexcept;

}  // namespace tolmerand
