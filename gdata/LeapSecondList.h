// LeapSecondList: the leap seconds of UTC, TAI - UTC from one UTC day on, and
// the date until which the list is known to hold; the library's own table of
// them; and the reader of the IETF/IERS `leap-seconds.list` format, the file
// that time-zone packages install (e.g. /usr/share/zoneinfo/leap-seconds.list).
//
// Fields of a list (read through the getters):
//   entries        up to kCapacity (64) pairs {mjd, tai_minus_utc}, mjd strictly
//                  increasing: from 00:00 UTC of day `mjd`, TAI - UTC is
//                  `tai_minus_utc` seconds (10 from 1972-01-01, 37 from 2017-01-01)
//   expiry         MJD of the first day the list no longer vouches for; an epoch
//                  from that day on uses the last value, provisionally
//   hash_verified  read from a file whose `#h` line matched its data
//
// The built-in list is the table below, which the classic `LeapSecond`
// (TimeConverse.h) reads too. Nothing here allocates; a reader error carries
// its line number, a static message and, for a file that cannot be read, the
// system's error number.
//
//   const LeapSecondList& b = LeapSecondList::BuiltIn();
//   b.TaiMinusUtc(57754);                // 37 (2017-01-01)
//   b.GpsMinusUtc(57753);                // 17
//   LeapSecondList l;
//   LeapSecondListError e;
//   if (!ReadLeapSecondFile("/usr/share/zoneinfo/leap-seconds.list", l, e)) {
//     std::array<char, 512> text;
//     FormatLeapSecondListError("/usr/share/zoneinfo/leap-seconds.list", e, text.data(),
//                               text.size());  // "...: cannot open: No such file or directory"
//   }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "gdata/TimeRules.h"

namespace tolmerand {

// From 00:00 UTC of day `mjd` on, TAI - UTC is `tai_minus_utc` seconds.
struct LeapSecondEntry {
  std::int32_t mjd;
  std::int32_t tai_minus_utc;
};

// ---- The library's table ---------------------------------------------------

// TAI - UTC since 1972-01-01, where UTC in whole leap seconds begins, as the
// IERS Bulletins C announce it: one row for each day from which a new value
// holds. No leap second has been announced after 2017-01-01.
inline constexpr LeapSecondEntry kLeapSecondTable[] = {
    {41317, 10}, {41499, 11}, {41683, 12}, {42048, 13}, {42413, 14}, {42778, 15}, {43144, 16},
    {43509, 17}, {43874, 18}, {44239, 19}, {44786, 20}, {45151, 21}, {45516, 22}, {46247, 23},
    {47161, 24}, {47892, 25}, {48257, 26}, {48804, 27}, {49169, 28}, {49534, 29}, {50083, 30},
    {50630, 31}, {51179, 32}, {53736, 33}, {54832, 34}, {56109, 35}, {57204, 36}, {57754, 37}};
// The day the table stops vouching for: 2027-06-28, the expiry of the
// leap-seconds.list of IERS Bulletin C 72 (July 2026; tzdata 2026f).
inline constexpr std::int32_t kLeapSecondTableExpiry = 61584;

static_assert(kLeapSecondTable[0].mjd == civil2mjd(1972, 1, 1));
static_assert(kLeapSecondTableExpiry == civil2mjd(2027, 6, 28));

// ---- The list ----------------------------------------------------------------

class LeapSecondList {
 public:
  static constexpr std::size_t kCapacity = 64;
  static constexpr std::int32_t kTaiMinusGps =  // seconds, so GPS - UTC = TAI - UTC - 19
      static_cast<std::int32_t>(kTaiMinusGpsSeconds);

  // An empty list with no expiry (0).
  constexpr LeapSecondList() noexcept
      : entries_{}, size_(0), expiry_(0), hash_verified_(false) {}
  // The rows of `table` (days strictly increasing, at most kCapacity rows),
  // expiring on `expiry`.
  template <std::size_t N>
  constexpr LeapSecondList(const LeapSecondEntry (&table)[N], std::int32_t expiry) noexcept
      : entries_{}, size_(N), expiry_(expiry), hash_verified_(false) {
    static_assert(N <= kCapacity);
    for (std::size_t i = 0; i < N; ++i) entries_[i] = table[i];
  }

  // The library's table, kLeapSecondTable, expiring on kBuiltInExpiry.
  static const LeapSecondList& BuiltIn() noexcept;
  static constexpr std::int32_t kBuiltInExpiry = kLeapSecondTableExpiry;

  // Appends an entry; false (list unchanged) when the list is full or `e.mjd`
  // does not follow the last entry's day.
  bool Append(LeapSecondEntry e) noexcept;
  void SetExpiry(std::int32_t mjd) noexcept { expiry_ = mjd; }
  void SetHashVerified(bool verified) noexcept { hash_verified_ = verified; }

  // Getters.
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const LeapSecondEntry& operator[](std::size_t i) const noexcept { return entries_[i]; }
  const LeapSecondEntry* begin() const noexcept { return entries_.data(); }
  const LeapSecondEntry* end() const noexcept { return entries_.data() + size_; }
  std::int32_t expiry() const noexcept { return expiry_; }
  bool hash_verified() const noexcept { return hash_verified_; }

  // TAI - UTC (GPS - UTC) on UTC day `mjd`: the value of the last entry at or
  // before the day; the first entry's value before it; 0 (-19) for an empty list.
  std::int32_t TaiMinusUtc(std::int32_t mjd) const noexcept;
  std::int32_t GpsMinusUtc(std::int32_t mjd) const noexcept {
    return TaiMinusUtc(mjd) - kTaiMinusGps;
  }

 private:
  std::array<LeapSecondEntry, kCapacity> entries_;
  std::size_t size_;
  std::int32_t expiry_;
  bool hash_verified_;
};

// ---- Reading leap-seconds.list -------------------------------------------------

// Where and why a leap-seconds.list was refused.
//   kind          what failed: the format (a line or the whole file), the
//                 `#h` hash, opening the file or reading it
//   line          1-based line number; 0 for a fault of the whole file (no
//                 data lines, no expiry line, opening or reading it)
//   what          static text, e.g. "the dates do not increase"
//   system_error  errno of a failed open or read, else 0
struct LeapSecondListError {
  enum Kind : std::uint8_t { kFormat, kHash, kOpen, kRead };
  Kind kind = kFormat;
  std::size_t line = 0;
  const char* what = "";
  int system_error = 0;
};

// Reads the leap-seconds.list format into `list` (replacing its content):
//   - lines starting with '#' are comments, except three, each at most once:
//     "#$ NTP-time", the last update; "#@ NTP-time", the expiry, required;
//     "#h w1 w2 w3 w4 w5", the hash (NTP times count seconds since
//     1900-01-01 00:00 UTC);
//   - a data line holds an NTP time at the start of a UTC day and TAI - UTC
//     in whole seconds, optionally followed by "# comment"; no day before
//     1972-01-01, where UTC in whole leap seconds begins (the published
//     file's first line), none after 2199-12-31, the end of the calendar;
//   - the days increase strictly and TAI - UTC moves by exactly 1 s at each;
//   - blank lines are allowed; a line is at most 255 characters.
// An expiry within a day expires at the end of that day: the entries change
// only at 00:00 UTC, so a list still valid during a day vouches for the value
// in force all that day.
// The hash, when the file has a `#h` line, is checked as the format defines
// it: the SHA-1 of the digits of the update time, of the expiry and of every
// data line's two numbers, in the order of the file; the five words are
// hexadecimal, leading zeros may be left out. A file without a `#h` line is
// read unverified (`hash_verified()` false): data to use is read with
// ReadVerifiedLeapSecondFile (LeapSecondData.h), which refuses such a file.
// Returns false with `error` set on the first fault; `list` is then empty.
bool ReadLeapSecondList(std::istream& in, LeapSecondList& list, LeapSecondListError& error);
// The same, from the file at `path`, read with the system's open and read
// (no stream, no allocation). A directory or an unreadable file is a kRead
// or kOpen error with its errno.
bool ReadLeapSecondFile(const char* path, LeapSecondList& list,
                        LeapSecondListError& error) noexcept;

// The message of `error` for the file `path`, NUL-terminated in `out` (cut
// to `size` - 1 characters):
//   kOpen, kRead  "PATH: cannot open: No such file or directory" (the errno's text)
//   kFormat       "PATH:LINE: not a leap-seconds.list file: WHAT" (":LINE" when line > 0)
//   kHash         "PATH:LINE: WHAT"
// `size` > 0. The path is written as given.
void FormatLeapSecondListError(const char* path, const LeapSecondListError& error, char* out,
                               std::size_t size) noexcept;

// NTP seconds of the start of UTC day `mjd`. NTP day 0 is 1900-01-01, MJD 15020.
inline constexpr std::int32_t kMjdNtpEpoch = civil2mjd(1900, 1, 1);
constexpr std::int64_t mjd2ntp(std::int32_t mjd) noexcept {
  return (static_cast<std::int64_t>(mjd) - kMjdNtpEpoch) * kSecondsPerDay;
}
static_assert(kMjdNtpEpoch == 15020);
static_assert(mjd2ntp(41317) == 2272060800);  // 1972-01-01, the list's first line

}  // namespace tolmerand
