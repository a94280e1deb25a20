// epoch_tour: the Tolmerand epoch library in six steps.
//
// One epoch of an observation session, 2018-06-15 13:45:30.5 GPS time, is
// converted to MJD and to GPS week and second, shifted, written as the epoch
// fields of RINEX and SP3 files, taken as an instant of the time scales, moved
// to UTC with the leap-second table, and read on the other GNSS time scales
// and week numberings.
//
// Build it with the project (target epoch_tour), or on its own against an
// installed package:
//   cmake -S examples -B build-examples -DCMAKE_PREFIX_PATH=/usr/local
//   cmake --build build-examples && ./build-examples/epoch_tour
#include <cstdint>
#include <iostream>
#include <optional>

#include "gdata/GPSws.h"
#include "gdata/GpsTimeConverse.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeConverse.h"
#include "gdata/TimeScale.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

int main() {
  // Text output is chosen by process-wide print settings: `ymdhmsns`,
  // `mjdns` and `gpswsns` hold PrintFormat (and PrintType, NDecSecond).

  // 1. An epoch. Whole-value constructors check the value; an impossible
  //    date ends the process with a report on standard error.
  const ymdhms epoch(2018, 6, 15, 13, 45, 30.5L);
  ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
  std::cout << "epoch           " << epoch << '\n';
  std::cout << "day of year     " << epoch.GetDayOfYear() << '\n';
  ymdhmsns::PrintFormat = ymdhmsns::YDEC;
  std::cout << "decimal year   " << epoch << '\n';

  // 2. Convert. GPS time and the calendar are one time scale here: no leap
  //    seconds are applied.
  const mjd day = ymdhms2mjd(epoch);
  const GPSws gps = ymdhms2GPSws(epoch);
  mjdns::PrintFormat = mjdns::MJDSEC;
  std::cout << "MJD, second    " << day << '\n';
  gpswsns::PrintFormat = gpswsns::GPSWDHMS;
  std::cout << "GPS week, day  " << gps << '\n';

  // 3. Shift. Shifts carry across days and weeks; they do not check, the
  //    next copy or Set does.
  GPSws later = gps;
  later += 2.0L * 86400.0L + 900.0L;  // two days and 15 minutes on: into the next week
  gpswsns::PrintFormat = gpswsns::GPSWS;
  std::cout << "2 d 15 min on  " << later << '\n';
  ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
  std::cout << "  as a date    " << GPSws2ymdhms(later) << '\n';
  mjd next_day = day;
  next_day += std::int32_t{1};
  mjdns::PrintFormat = mjdns::MJDHMS;
  std::cout << "next day       " << next_day << '\n';
  std::cout << "difference     " << (next_day - day) << " s\n";

  // 4. Epoch fields of GNSS files. PrintType picks the layout; 9 (NORINEX)
  //    goes back to the general forms of PrintFormat.
  ymdhmsns::PrintType = ymdhmsns::RINEXDATA;
  std::cout << "RINEX 2 obs    " << epoch << "  0 12\n";
  ymdhmsns::PrintType = ymdhmsns::RINEXDATA3;
  std::cout << "RINEX 3 obs    >" << epoch << "  0 12\n";
  ymdhmsns::PrintType = ymdhmsns::SP3;
  std::cout << "SP3 epoch      *  " << epoch << '\n';
  gpswsns::PrintFormat = gpswsns::SP3;
  mjdns::PrintFormat = mjdns::SP3;
  std::cout << "SP3 line 2     ##" << gps << "   900.00000000" << day << '\n';
  ymdhmsns::PrintType = ymdhmsns::SINEX;
  std::cout << "SINEX          " << epoch << '\n';
  ymdhmsns::PrintType = ymdhmsns::NORINEX;

  // 5. The same epoch as an instant of the time scales (namespace
  //    tolmerand): nanoseconds of GPS time, the classic second rounded to
  //    the nearest nanosecond. Nothing here ends the process: a value
  //    outside its range comes back empty. UTC follows from the leap-second
  //    table, once, and reads back as a classic value (which holds no second
  //    60: within an inserted leap second, print `utc.civil` itself).
  using namespace tolmerand;
  const GpsTime t = *ymdhms2gps(epoch);
  const UtcTime utc = *gps2utc(t, LeapSecondList::BuiltIn());
  std::cout << "GPS - UTC      " << utc.gps_minus_utc << " s\n";
  const ymdhms utc_epoch(static_cast<std::uint16_t>(utc.civil.year),
                         static_cast<std::uint16_t>(utc.civil.month),
                         static_cast<std::uint16_t>(utc.civil.day),
                         static_cast<std::uint16_t>(utc.civil.hour),
                         static_cast<std::uint16_t>(utc.civil.minute),
                         static_cast<long double>(utc.civil.nanos) / 1e9L);
  ymdhmsns::PrintFormat = ymdhmsns::YMDHMS;
  std::cout << "epoch in UTC   " << utc_epoch << '\n';

  // 6. Time scales and weeks of that instant.
  const WeekTime gal = gps2galweek(t);
  const WeekTime bds = gps2bdsweek(t);
  std::cout << "Galileo week   " << gal.week << ' ' << gal.nanos / 1000000 << " ms\n";
  std::cout << "BeiDou week    " << bds.week << ' ' << bds.nanos / 1000000 << " ms\n";
  std::cout << "back to GPSws  " << gps2GPSws(t)->GetWeek() << ' '
            << static_cast<double>(gps2GPSws(t)->GetSecond()) << " s\n";
  const std::optional<GlonassDay> glonass_day = civil2glonassDay({2018, 6, 15});  // from 1996
  std::cout << "GLONASS N4/NT  " << glonass_day->n4 << ' ' << glonass_day->nt << '\n';
  std::cout << "file names     " << civil2rinex2day(gps2civil(t)).data() << ' '
            << civil2rinexLongStart(gps2civil(t)).data() << ' '
            << gpsweek2igs(gps2gpsweek(t)).data() << '\n';
  return 0;
}
