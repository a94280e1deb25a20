// Links the installed library and checks one epoch in every form. Built as
// C++17: the installed headers must not need more.
#if __cplusplus != 201703L
#error "the consumer is built as C++17"
#endif

#include <cstdio>
#include <sstream>
#include <string>

#include "gdata/GPSws.h"
#include "gdata/TimeConverse.h"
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
  return out.str() == expected && day.GetMJDay() == 58284u ? 0 : 1;
}
