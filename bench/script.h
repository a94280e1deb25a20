// The scripted interactive session of the benchmarks: `n` epochs typed one
// after another, each answered with an empty line (go on); the last answer
// is "n" (stop). The epochs cycle through the five input forms and spread
// over 1981 to 2099, so every report has the same length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/epochs.h"
#include "gdata/GPSws.h"
#include "gdata/TimeConverse.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace bench {

inline std::string EpochLine(std::size_t i) {
  const std::uint32_t day = SampleDay(i);
  const mjd noon(day, 43200.0L);
  const ymdhms date = mjd2ymdhms(noon);
  const GPSws gps = mjd2GPSws(noon);
  char line[64];
  switch (i % 5) {
    case 0:
      std::snprintf(line, sizeof line, "1 %u %u %u", date.GetYear(), date.GetMonth(),
                    date.GetDay());
      break;
    case 1:
      std::snprintf(line, sizeof line, "2 %u %u", date.GetYear(), date.GetDayOfYear());
      break;
    case 2:
      std::snprintf(line, sizeof line, "3 %.7Lf", date.GetYearDec());
      break;
    case 3:
      std::snprintf(line, sizeof line, "4 %u", day);
      break;
    default:
      std::snprintf(line, sizeof line, "5 %u %u", gps.GetWeek(), gps.GetWeekDay());
      break;
  }
  return line;
}

inline std::string Script(std::size_t n) {
  std::string s;
  s.reserve(n * 18);
  for (std::size_t i = 0; i < n; ++i) {
    s += EpochLine(i);
    s += i + 1 < n ? "\n\n" : "\nn\n";
  }
  return s;
}

}  // namespace bench
