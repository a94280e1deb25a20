// Calendar months whose layout is known, shared by the tests of the month
// grid and of `tolmerand --calendar`. April 2019 crosses the second GPS week
// rollover (week 2047 to 2048 on Sunday 2019-04-07); its first day is
// MJD 58574 and day of year 091.
#pragma once

inline constexpr char kApril2019[] =
    "April 2019   MJD 58574   GPS weeks 2047-2051\n"
    " Week    Sun    Mon    Tue    Wed    Thu    Fri    Sat\n"
    " 2047          1 091  2 092  3 093  4 094  5 095  6 096\n"
    " 2048   7 097  8 098  9 099 10 100 11 101 12 102 13 103\n"
    " 2049  14 104 15 105 16 106 17 107 18 108 19 109 20 110\n"
    " 2050  21 111 22 112 23 113 24 114 25 115 26 116 27 117\n"
    " 2051  28 118 29 119 30 120\n";
