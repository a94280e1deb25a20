// The few functions of RTKLIB (librtklib, rtkcmn.c) that the reference
// benchmarks call. Debian's librtklib-dev ships the shared library but no
// header, so they are declared here as RTKLIB 2.4.3 defines them.
#pragma once

#include <ctime>

extern "C" {

// An instant: whole seconds since 1970-01-01 00:00:00 and their fraction.
struct gtime_t {
  std::time_t time;
  double sec;
};

// Calendar {year, month, day, hour, minute, second} to time and back (1970 to 2099).
gtime_t epoch2time(const double* ep);
void time2epoch(gtime_t t, double* ep);
// GPS week and second of week to time and back.
gtime_t gpst2time(int week, double sec);
double time2gpst(gtime_t t, int* week);
// t + sec, and t1 - t2 in seconds.
gtime_t timeadd(gtime_t t, double sec);
double timediff(gtime_t t1, gtime_t t2);
// Leap seconds: GPS time to UTC.
gtime_t gpst2utc(gtime_t t);

// Hooks that the library calls back and every program linking it defines
// (bench/rtklib_bench.cpp: they do nothing).
int showmsg(const char* format, ...);
void settspan(gtime_t ts, gtime_t te);
void settime(gtime_t time);

}  // extern "C"
