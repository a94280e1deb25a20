// Links the installed library and checks one epoch in every form. Built as
// C++17: the installed headers must not need more.
#if __cplusplus != 201703L
#error "the consumer is built as C++17"
#endif

#include <cstdio>
#include <sstream>
#include <string>

#include "gdata/DateText.h"
#include "gdata/EpochText.h"
#include "gdata/GPSws.h"
#include "gdata/GnssNames.h"
#include "gdata/GpsTimeConverse.h"
#include "gdata/LeapSecondData.h"
#include "gdata/LeapSecondList.h"
#include "gdata/ScaleReadings.h"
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
  // The epochs of text and file names: the same day three ways.
  const auto file = tolmerand::fileName2epoch("igs20055.sp3.Z");
  const auto sinex = tolmerand::sinex2civil("18:166:43200");
  const auto seconds = tolmerand::gpsSeconds2gps("1213099200");
  const auto date = tolmerand::dateText2gps("20180615T1400+0200", false,
                                            tolmerand::LeapSecondList::BuiltIn());
  tolmerand::EpochRefusal why{};
  const bool refused = !tolmerand::dateText2gps("2018-02-29", false,
                                                tolmerand::LeapSecondList::BuiltIn(), &why) &&
                       std::string(tolmerand::Describe(why).data()) ==
                           "day 29 outside 01..28 of 2018-02";
  const bool texts = file && sinex && seconds && file->start.nanos + 43200000000000LL == t->nanos &&
                     tolmerand::civil2gps(*sinex)->nanos == t->nanos &&
                     seconds->nanos == t->nanos && tolmerand::gps2irnweek(*t).week == 981 &&
                     date && date->nanos == t->nanos + 18000000000LL && refused &&
                     tolmerand::WeekNumberingRowOf("gal")->week_of(*t).week == 981;
  const bool all = scales && instant && leaps && texts;
  return out.str() == expected && day.GetMJDay() == 58284u && all ? 0 : 1;
}
