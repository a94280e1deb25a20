// LeapSecondData: the leap-second data a program uses, chosen once, so that
// it stays current without a new build of the library. In this order:
//   1. a file the caller names (e.g. an option on its command line, an empty
//      name included): used, or an error;
//   2. else the file named by the environment variable TOLMERAND_LEAP_SECONDS
//      (when set and not empty): used, or an error;
//   3. else the system's time-zone data, leap-seconds.list in $TZDIR (when
//      set and not empty, the directory the C library's time-zone functions
//      read too) or in /usr/share/zoneinfo (Debian's tzdata), when it is a
//      regular file, reads without fault, expires later than the built-in
//      table and holds every leap second of that table; a system file that
//      exists but fails is passed over with a warning, a missing one or one
//      that expires no later than the table silently;
//   4. else the built-in table (LeapSecondList::BuiltIn()).
// Every file is read with `ReadVerifiedLeapSecondFile`: it must carry a `#h`
// line, and its hash must match the data. Nothing here allocates: paths and
// messages live in fixed arrays, a path of more than 4095 bytes is refused.
//
//   LeapSecondData data;
//   LeapSecondMessage error;
//   if (!ChooseLeapSecondData(DefaultLeapSecondPlaces(nullptr), data, error))
//     std::fprintf(stderr, "%s\n", error.data());  // a file named by the environment failed
//   if (data.warning[0] != '\0') std::fprintf(stderr, "warning: %s\n", data.warning.data());
//   data.source;        // LeapSecondSource::kSystem where tzdata's file expires later
//   data.list.expiry(); // 61584: 2027-06-28 for the built-in table
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdata/LeapSecondList.h"

namespace tolmerand {

// Where the data in use came from.
enum class LeapSecondSource : std::uint8_t {
  kBuiltIn,      // the library's table
  kFile,         // the file the caller named
  kEnvironment,  // the file named by TOLMERAND_LEAP_SECONDS
  kSystem,       // the system's tzdata file
};

inline constexpr char kLeapSecondsVariable[] = "TOLMERAND_LEAP_SECONDS";
inline constexpr char kSystemZoneDirectory[] = "/usr/share/zoneinfo";
inline constexpr char kLeapSecondsFileName[] = "leap-seconds.list";

inline constexpr std::size_t kMaxLeapSecondsPath = 4096;  // bytes with the NUL, as PATH_MAX
using LeapSecondPath = std::array<char, kMaxLeapSecondsPath>;
using LeapSecondMessage = std::array<char, kMaxLeapSecondsPath + 256>;

// The places to look, in the order of choice; a null one is skipped, and an
// empty environment value or system path too.
struct LeapSecondPlaces {
  const char* file = nullptr;         // named by the caller: "" is an error
  const char* environment = nullptr;  // the value of TOLMERAND_LEAP_SECONDS
  LeapSecondPath system{};            // the system's file
};

// The places of a program: `file` as given (may be null), the environment
// variable's value, and leap-seconds.list in $TZDIR or /usr/share/zoneinfo.
LeapSecondPlaces DefaultLeapSecondPlaces(const char* file) noexcept;

// The data chosen.
//   list     the leap seconds in use
//   source   where they came from
//   path     the file read, NUL-terminated; empty for the built-in table
//   warning  why the system's file was passed over, e.g.
//            "/usr/share/zoneinfo/leap-seconds.list: not a regular file; the
//            built-in table is used",
//            "/usr/share/zoneinfo/leap-seconds.list:120: the hash (#h) does not
//            match the data: the file is damaged or edited; the built-in table
//            is used"; empty when it was not
struct LeapSecondData {
  LeapSecondList list;
  LeapSecondSource source = LeapSecondSource::kBuiltIn;
  LeapSecondPath path{};
  LeapSecondMessage warning{};
};

// Reads the leap-seconds.list file at `path` as data to use:
// ReadLeapSecondFile's list (LeapSecondList.h), refused also when the file
// has no `#h` line (a kHash error of line 0, "no hash line (#h) to verify the
// data"), as nothing then shows the data whole. Returns false with `error`
// set and `list` empty.
bool ReadVerifiedLeapSecondFile(const char* path, LeapSecondList& list,
                                LeapSecondListError& error) noexcept;

// Chooses the data from `places` (see above) into `data`. Returns false when
// the file named by the caller or by the environment cannot be used; `error`
// then holds the message (FormatLeapSecondListError's, the file named as
// "PATH" or "TOLMERAND_LEAP_SECONDS=PATH") and `data` the built-in table.
bool ChooseLeapSecondData(const LeapSecondPlaces& places, LeapSecondData& data,
                          LeapSecondMessage& error) noexcept;

}  // namespace tolmerand
