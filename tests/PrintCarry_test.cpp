// The carry of a printed second, in every layout of the three epoch classes
// that prints a second (or a fraction of a day) and for every decimal count
// 0..9: a value the stream rounds up to the end of its minute, day or week
// prints exactly as the first instant of the next one, and a value that it
// does not round up prints as the last printable step before the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace {

// One layout. The value written is `before` seconds before the end of
// 2018-12-31 (MJD 58483, the end of GPS week 2034); `next` is the instant
// that follows it, 2019-01-01 00:00:00.
struct Layout {
  const char* name;
  int decimals;  // the layout's own count of decimals; -1: the class's NDecSecond
  double unit;   // seconds in one unit of the printed number: 1, or 86400 for a fraction of day
  std::string (*write)(long double before);
  std::string (*next)();
};

template <class T>
std::string Text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

ymdhms CalendarBefore(long double before) { return ymdhms(2018, 12, 31, 23, 59, 60 - before); }

#define CALENDAR(type, format, decimals)                                                   \
  Layout {                                                                                 \
#type " " #format, decimals, 1,                                                          \
        [](long double before) {                                                             \
          ymdhmsns::PrintType = ymdhmsns::type;                                              \
          ymdhmsns::PrintFormat = ymdhmsns::format;                                          \
          return Text(CalendarBefore(before));                                               \
        },                                                                                   \
        [] {                                                                                 \
          ymdhmsns::PrintType = ymdhmsns::type;                                              \
          ymdhmsns::PrintFormat = ymdhmsns::format;                                          \
          return Text(ymdhms(2019, 1, 1, 0, 0, 0));                                          \
        } \
  }

#define MJD(format, decimals, unit)                \
  Layout {                                         \
    "mjd " #format, decimals, unit,                \
        [](long double before) {                   \
          mjdns::PrintFormat = mjdns::format;      \
          return Text(mjd(58483, 86400 - before)); \
        },                                         \
        [] {                                       \
          mjdns::PrintFormat = mjdns::format;      \
          return Text(mjd(58484, 0));              \
        }                                          \
  }

#define GPS(format, decimals)                        \
  Layout {                                           \
    "GPSws " #format, decimals, 1,                   \
        [](long double before) {                     \
          gpswsns::PrintFormat = gpswsns::format;    \
          return Text(GPSws(2034, 604800 - before)); \
        },                                           \
        [] {                                         \
          gpswsns::PrintFormat = gpswsns::format;    \
          return Text(GPSws(2035, 0));               \
        }                                            \
  }

const Layout kLayouts[] = {
    CALENDAR(RINEXHEADER, YMDHMS, 7),
    CALENDAR(RINEXDATA, YMDHMS, 7),
    CALENDAR(RINEXDATA3, YMDHMS, 7),
    CALENDAR(RINEXNAV3, YMDHMS, 0),
    CALENDAR(RINEXCLK3, YMDHMS, 6),
    CALENDAR(SP3, YMDHMS, 8),
    CALENDAR(SINEX, YMDHMS, 0),
    CALENDAR(GNSSLOG, YMDHMS, 0),
    CALENDAR(BERNSTA, YMDHMS, 0),
    CALENDAR(NORINEX, YMDHMS, -1),
    CALENDAR(NORINEX, YDHMS, -1),
    CALENDAR(NORINEX, YDSEC, -1),
    CALENDAR(NORINEX, HMS, -1),
    MJD(MJDSEC, -1, 1),
    MJD(MJDDEC, -1, 86400),
    MJD(MJDHMS, -1, 1),
    MJD(SP3, 13, 86400),
    GPS(GPSWS, -1),
    GPS(GPSWDS, -1),
    GPS(GPSWDHMS, -1),
    GPS(SP3, 8),
};

// Restores every print setting of the three classes.
class PrintCarry : public testing::Test {
 protected:
  void TearDown() override {
    ymdhmsns::NDecSecond = ymdhms_ndec_;
    ymdhmsns::PrintType = ymdhms_type_;
    ymdhmsns::PrintFormat = ymdhms_format_;
    mjdns::NDecSecond = mjd_ndec_;
    mjdns::PrintFormat = mjd_format_;
    gpswsns::NDecSecond = gpsws_ndec_;
    gpswsns::PrintFormat = gpsws_format_;
  }

 private:
  std::uint16_t ymdhms_ndec_ = ymdhmsns::NDecSecond, ymdhms_type_ = ymdhmsns::PrintType,
                ymdhms_format_ = ymdhmsns::PrintFormat, mjd_ndec_ = mjdns::NDecSecond,
                mjd_format_ = mjdns::PrintFormat, gpsws_ndec_ = gpswsns::NDecSecond,
                gpsws_format_ = gpswsns::PrintFormat;
};

TEST_F(PrintCarry, EveryLayoutCarriesAtEveryDecimalCount) {
  for (const Layout& layout : kLayouts) {
    for (std::uint16_t ndec = 0; ndec <= 9; ++ndec) {
      SCOPED_TRACE(std::string(layout.name) + " with NDecSecond " + std::to_string(ndec));
      ymdhmsns::NDecSecond = ndec;
      mjdns::NDecSecond = ndec;
      gpswsns::NDecSecond = ndec;
      const int decimals = layout.decimals >= 0 ? layout.decimals : ndec;
      // One step of the last printed decimal, in seconds.
      const long double step = std::pow(10.0L, -decimals) * layout.unit;
      const std::string next = layout.next();
      // 0.4 of a step below the end rounds up to it; 0.6 of a step does not.
      EXPECT_EQ(layout.write(0.4L * step), next);
      EXPECT_EQ(layout.write(0.6L * step), layout.write(step));
      EXPECT_NE(layout.write(step), next);
    }
  }
}

}  // namespace
