// The leap-second data of the modern interface and of --batch: chosen once
// per run by the library's order (gdata/LeapSecondData.h): --leap-seconds
// FILE; else the file named by TOLMERAND_LEAP_SECONDS; else the system's
// tzdata leap-seconds.list when valid and expiring later than the built-in
// table; else the built-in table. And what --leap-info prints of it.
//
//   tolmerand::LeapSecondData data;
//   if (!tolmerand::LoadLeapData(nullptr, data, std::cerr)) return 1;
//   tolmerand::WriteLeapInfo(std::cout, data);
//   // Source          built-in table
//   // Expires         2027-06-28  (UTC from that day on is provisional)
//   // Last change     2017-01-01  TAI-UTC 37 s  GPS-UTC 18 s
//   // ...
#pragma once

#include <iosfwd>

#include "gdata/LeapSecondData.h"

namespace tolmerand {

// Chooses the data for `file` (--leap-seconds FILE, or null) into `data`. A
// system file passed over gives one line "tolmerand: warning: ..." on `err`.
// Returns false after one line "tolmerand: ..." on `err` when the file given,
// or the one TOLMERAND_LEAP_SECONDS names, cannot be used (exit status 1).
bool LoadLeapData(const char* file, LeapSecondData& data, std::ostream& err);

// --leap-info: the source of `data` (and its file and hash), its expiry, its
// last change with TAI - UTC and GPS - UTC after it, and where newer data
// comes from; lines of at most 80 columns.
void WriteLeapInfo(std::ostream& out, const LeapSecondData& data);

}  // namespace tolmerand
