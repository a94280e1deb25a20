// The epoch, period and sampling that GNSS file names carry: RINEX 2 short
// names, RINEX 3/4 long names, IGS long product names and the short IGS
// product names. Read from a `std::string_view` without allocating; a leading
// directory path (up to the last '/') is passed over.
//
// Forms (letters and digits as the conventions write them; letters in either case):
//   RINEX 2        ssssdddf.yyt[.Z|.gz|.bz2|.zip]   f: 0 the day, a..x the hour 00..23
//                  ssssdddhmm.yyt[...]              h: hour a..x, mm: minute (high-rate files)
//   RINEX 3/4      SSSSMRCCC_S_YYYYDDDHHMM_PPU_FRU_DT[.fmt[.cmp]]  observation, meteorological
//                  SSSSMRCCC_S_YYYYDDDHHMM_PPU_DT[.fmt[.cmp]]      navigation (no sampling)
//   IGS long       AAAVPPPTTT_YYYYDDDHHMM_LEN_SMP_CNT.FMT[.cmp]
//                  AAAVPPPTTT_YYYYDDDHHMM_LEN_SMP_SSSSMRCCC_CNT.FMT[.cmp]  (station products)
//   IGS short      cccwwwwd.ext[...]   week wwww, d: day 0..6 of the week, 7 the whole week
//                  cccwwwwd_HH.ext     ultra-rapid products, issued at hour HH
// Sources: RINEX 3.04 section 4 and Appendix A1 (the long names, their units
// C = 100 Hz, Z = Hz, S, M, H, D, Y and U = unspecified, and section 6.10:
// two-digit years 80..99 are 1980..1999, 00..79 are 2000..2079); RINEX 2.11
// section 4 (the short names and the 15-minute high-rate names); the IGS
// Guidelines for Long Product Filenames (W = weeks and L = months besides);
// the IGS CORS guidelines, "RINEX file naming".
//
// The start epoch is read on GPS time, the time system of GPS and of IGS
// products; a file on another system's time (GLONASS, BeiDou) names its start
// in that time, which this reading does not shift. The period and sampling are
// in nanoseconds, 0 where the name does not say them: a RINEX 2 name has no
// sampling, a navigation file no sampling field, 00U is unspecified. A RINEX 2
// name spans a day (f = 0) or an hour (a..x), a high-rate name 15 minutes
// (0 when its minute is not a multiple of 15); an IGS short name a day, or a
// week for d = 7 (0 with an issue hour). L and Y count calendar months from
// the start (the day of month kept, or the month's last day); Z and C give a
// sampling of 1/n s and 1/(100 n) s, to the nearest nanosecond.
//
//   fileName2epoch("ALGO00CAN_R_20121601000_01H_05Z_MO.rnx");
//       // RINEX 3/4, 2012-06-08 10:00 GPS, period 3600 s, sampling 0.2 s
//   fileName2epoch("/data/igs20055.sp3.Z");   // IGS short, 2018-06-15 00:00 GPS, a day
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gdata/TimeScale.h"

namespace tolmerand {

// The naming conventions read.
enum class FileNameForm : std::uint8_t {
  kRinex2,          // ssssdddf.yyt
  kRinex2HighRate,  // ssssdddhmm.yyt
  kRinexLong,       // RINEX 3 and 4
  kIgsLong,         // IGS long product name
  kIgsShort,        // cccwwwwd.ext
};

// What a file name tells.
//   start           the start epoch, GPS time
//   period_nanos    the file's period, 0 when the name does not say it
//   sampling_nanos  the interval of the data, 0 when the name does not say it
struct FileNameEpoch {
  FileNameForm form;
  GpsTime start;
  std::int64_t period_nanos;
  std::int64_t sampling_nanos;
};

// Why a file name was refused: the part that failed.
enum class FileNameRefusal : std::uint8_t {
  kForm,        // the name has the layout of none of the forms
  kSource,      // RINEX 3/4 data source S: not R, S or U
  kDayOfYear,   // day of year 000 or past the year's end
  kSession,     // RINEX 2 f: not 0 or a..x (another session of the day)
  kHour,        // hour letter past x, or hour above 23
  kMinute,      // minute above 59
  kPeriod,      // period field: unknown unit, a count of 0, or a rate (Z, C)
  kSampling,    // sampling field: unknown unit or a count of 0
  kDayOfWeek,   // IGS short d: not 0..7
  kOutOfRange,  // the start lies outside 1901..2199
};

// The part that failed, in a few words for a message ("day of year (DDD)
// not within the year").
const char* Describe(FileNameRefusal why) noexcept;

// The epoch, period and sampling of a file name (see the head of this file);
// refuses a name of none of the forms, or with a field out of its range
// (setting `*why` when `why` is given).
std::optional<FileNameEpoch> fileName2epoch(std::string_view name,
                                            FileNameRefusal* why = nullptr) noexcept;

}  // namespace tolmerand
