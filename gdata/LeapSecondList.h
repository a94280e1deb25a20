// LeapSecondList: the leap seconds of UTC, TAI - UTC from one UTC day on, and
// the date until which the list is known to hold.
//
// Fields (read through the getters):
//   entries  up to kCapacity (64) pairs {mjd, tai_minus_utc}, mjd strictly
//            increasing: from 00:00 UTC of day `mjd`, TAI - UTC is
//            `tai_minus_utc` seconds (10 from 1972-01-01, 37 from 2017-01-01)
//   expiry   MJD of the first day the list no longer vouches for; an epoch
//            from that day on uses the last value, provisionally
//
// The built-in list is the library's own leap-second table (`LeapSecond`,
// TimeConverse.h). `ReadLeapSecondList` reads the IETF/IERS
// `leap-seconds.list` format, the file that time-zone packages install (e.g.
// /usr/share/zoneinfo/leap-seconds.list). Nothing here allocates; a reader
// error carries its line number and a static message.
//
//   const LeapSecondList& b = LeapSecondList::BuiltIn();
//   b.TaiMinusUtc(57754);                // 37 (2017-01-01)
//   b.GpsMinusUtc(57753);                // 17
//   std::ifstream f("leap-seconds.list");
//   LeapSecondList l;
//   LeapSecondListError e;
//   if (!ReadLeapSecondList(f, l, e)) std::cerr << e.line << ": " << e.what;
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace tolmerand {

// From 00:00 UTC of day `mjd` on, TAI - UTC is `tai_minus_utc` seconds.
struct LeapSecondEntry {
  std::int32_t mjd;
  std::int32_t tai_minus_utc;
};

class LeapSecondList {
 public:
  static constexpr std::size_t kCapacity = 64;
  static constexpr std::int32_t kTaiMinusGps = 19;  // seconds, so GPS - UTC = TAI - UTC - 19

  // An empty list with no expiry (0).
  constexpr LeapSecondList() noexcept : entries_{}, size_(0), expiry_(0) {}

  // The library's table: the leap seconds of `LeapSecond`, expiring on
  // kBuiltInExpiry.
  static const LeapSecondList& BuiltIn() noexcept;
  // 2026-06-28: the expiry of leap-seconds.list after IERS Bulletin C 70
  // (July 2025), the last bulletin the built-in table follows.
  static constexpr std::int32_t kBuiltInExpiry = 61219;

  // Appends an entry; false (list unchanged) when the list is full or `e.mjd`
  // does not follow the last entry's day.
  bool Append(LeapSecondEntry e) noexcept;
  void SetExpiry(std::int32_t mjd) noexcept { expiry_ = mjd; }

  // Getters.
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const LeapSecondEntry& operator[](std::size_t i) const noexcept { return entries_[i]; }
  const LeapSecondEntry* begin() const noexcept { return entries_.data(); }
  const LeapSecondEntry* end() const noexcept { return entries_.data() + size_; }
  std::int32_t expiry() const noexcept { return expiry_; }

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
};

// Where and why a leap-seconds.list was refused.
//   line  1-based line number; 0 for a fault of the whole file (no data lines,
//         no expiry line, a read error)
//   what  static text, e.g. "the date is not a day boundary"
struct LeapSecondListError {
  std::size_t line = 0;
  const char* what = "";
};

// Reads the leap-seconds.list format into `list` (replacing its content):
//   - lines starting with '#' are comments, except "#@ NTP-time", the
//     expiry (NTP seconds since 1900-01-01 00:00 UTC), which must be given once;
//   - a data line holds an NTP time at the start of a UTC day and TAI - UTC
//     in whole seconds, optionally followed by "# comment"; no day before
//     1972-01-01, where UTC in whole leap seconds begins (the published
//     file's first line);
//   - the days increase strictly and TAI - UTC moves by exactly 1 s at each;
//   - blank lines are allowed; a line is at most 255 characters.
// Returns false with `error` set on the first fault; `list` is then empty.
// The "#h" hash line is not verified.
bool ReadLeapSecondList(std::istream& in, LeapSecondList& list, LeapSecondListError& error);

// NTP seconds of the start of UTC day `mjd`, and the day of an NTP time at a
// day boundary. NTP day 0 is 1900-01-01, MJD 15020.
inline constexpr std::int32_t kMjdNtpEpoch = 15020;
constexpr std::int64_t mjd2ntp(std::int32_t mjd) noexcept {
  return (static_cast<std::int64_t>(mjd) - kMjdNtpEpoch) * 86400;
}
static_assert(mjd2ntp(41317) == 2272060800);  // 1972-01-01, the list's first line

}  // namespace tolmerand
