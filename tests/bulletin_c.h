// The leap seconds of IERS Bulletin C (Bulletin C 72, July 2026: no leap
// second before 2027-06-28): from 00:00 UTC of the first day of the month,
// TAI - UTC holds. The same table as IETF/IERS leap-seconds.list and astropy
// 5.2.1 / ERFA; copied from the bulletins, not from the library.
#pragma once

#include <cstdint>

struct BulletinCLeap {
  int year;
  unsigned month;
  std::int32_t tai_minus_utc;  // seconds
};

inline constexpr BulletinCLeap kBulletinC[] = {
    {1972, 1, 10}, {1972, 7, 11}, {1973, 1, 12}, {1974, 1, 13}, {1975, 1, 14}, {1976, 1, 15},
    {1977, 1, 16}, {1978, 1, 17}, {1979, 1, 18}, {1980, 1, 19}, {1981, 7, 20}, {1982, 7, 21},
    {1983, 7, 22}, {1985, 7, 23}, {1988, 1, 24}, {1990, 1, 25}, {1991, 1, 26}, {1992, 7, 27},
    {1993, 7, 28}, {1994, 7, 29}, {1996, 1, 30}, {1997, 7, 31}, {1999, 1, 32}, {2006, 1, 33},
    {2009, 1, 34}, {2012, 7, 35}, {2015, 7, 36}, {2017, 1, 37}};
