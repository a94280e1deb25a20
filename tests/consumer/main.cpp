// Links the installed library and checks one epoch in every form. Built as
// C++17: the installed headers must not need more.
#if __cplusplus != 201703L
#error "the consumer is built as C++17"
#endif

#include <cstdio>
#include <sstream>
#include <string>

#include "gdata/GPSws.h"
#include "gdata/GpsTimeConverse.h"
#include "gdata/LeapSecondData.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeConverse.h"
#include "gdata/TimeScale.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

int main() {
  const ymdhms noon(2018, 6, 15, 12, 0, 0);
  const mjd day = ymdhms2mjd(noon);
  const GPSws gps = ymdhms2GPSws(noon);
  const ymdhms back = GPSws2ymdhms(gps);

  std::ostringstream out;
  ymdhmsns::PrintFormat = ymdhmsns::YMD;
  mjdns::PrintFormat = mjdns::MJD;
  gpswsns::PrintFormat = gpswsns::GPSWD;
  out << back << day << gps << ' ' << LeapSecond(day);

  const std::string expected = " 2018-06-15 58284 2005 5 18";
  std::printf("%s\n", out.str().c_str());
  // The time scales: that noon on GPS time is 11:59:42 UTC.
  const auto t = tolmerand::gpsweek2gps({2005, 5 * tolmerand::kNanosPerDay + 12 * 3600000000000LL});
  const auto utc = tolmerand::gps2utc(*t, tolmerand::LeapSecondList::BuiltIn());
  const bool scales = utc && utc->civil.hour == 11 && utc->civil.minute == 59 &&
                      utc->civil.nanos == 42000000000LL && utc->gps_minus_utc == 18;
  // The classic value as an instant, and the leap-second data a program would use.
  const bool instant = tolmerand::ymdhms2gps(noon)->nanos == t->nanos;
  tolmerand::LeapSecondData data;
  tolmerand::LeapSecondMessage error;
  tolmerand::LeapSecondPlaces places;  // no file, no environment, no system file
  const bool leaps = tolmerand::ChooseLeapSecondData(places, data, error) &&
                     data.source == tolmerand::LeapSecondSource::kBuiltIn &&
                     data.list.GpsMinusUtc(58284) == 18;
  return out.str() == expected && day.GetMJDay() == 58284u && scales && instant && leaps ? 0 : 1;
}
