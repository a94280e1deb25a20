// The epochs of a range (--until END --step STEP): the first epoch, then one
// step after another, up to and including the last epoch not after the end,
// one at a time and in constant memory, however many there are.
//
// The k-th epoch is the first plus k steps counted from the first, never
// from the epoch before: k times the step's months on the calendar (that of
// UTC when the range reads UTC, else of GPS time), then k times its
// nanoseconds. A monthly range from January 31 gives 01-31, 02-28, 03-31,
// 04-30 (gdata/Duration.h gives the month rule); a fixed step gives exact
// multiples, with no drift. On the UTC calendar a step of months may land on
// a time that does not exist (a 23:59:60 of a month without a leap second):
// that step is reported at its place on the time line, one second after the
// second before it, and the range goes on. The range ends early where an
// epoch would leave 1901..2199 or a step count would exceed a duration's
// bounds.
//
//   std::string error;
//   std::optional<EpochRange> r = EpochRange::Make(first, end, {0, kNanosPerDay}, nullptr, error);
//   for (GpsTime t; r->Next(t);) Print(t);
//   // From 1972-12-31T23:59:60 UTC by a year: 1972 .. 1979, then 1980-12-31T23:59:60
//   // is kNoSuchTime (epoch 9), 1981 .. 1986 too, 1987-12-31T23:59:60 is kEpoch.
//   for (EpochRange::Step s; (s = r->Next(t, missing)) != EpochRange::kEnd;) ...
//   EpochRange::Make(end, first, {0, kNanosPerDay}, nullptr, error);
//   // nullopt; error "empty range: the end lies before the first epoch"
//
// The periods that cover an interval (--until END --cover LENGTH) are such a
// range too: from the start of the period holding the first epoch by the
// period's length, so that each epoch is a period's start and the last is
// that of the period holding the end.
//
//   EpochRange::Cover(first, end, kNanosPerDay, error);
//   // 2024-02-28T22:00 to 2024-03-01T02:00: 02-28, 02-29, 03-01, at 00:00
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gdata/Duration.h"
#include "gdata/LeapSecondList.h"
#include "gdata/TimeScale.h"

namespace tolmerand {

class EpochRange {
 public:
  // The range from `first` to `end` by `step`, its months on the UTC calendar
  // of `utc_calendar` when given, else on the GPS-time calendar. nullopt and
  // `error` (one line, without the program name) when the step is not
  // positive (no part below zero, one above) or `end` lies before `first`.
  // Contract: `first` and `end` valid.
  static std::optional<EpochRange> Make(GpsTime first, GpsTime end, const Duration& step,
                                        const LeapSecondList* utc_calendar, std::string& error);

  // The starts of the periods of `length` (gdata/Duration.h: aligned on GPS
  // time) that hold an instant from `first` to `end`, both included. nullopt
  // and `error` when `end` lies before `first` (as Make says it) or the
  // period holding `first` starts before the range.
  // Contract: `first` and `end` valid, IsAlignedPeriod(length).
  static std::optional<EpochRange> Cover(GpsTime first, GpsTime end, std::int64_t length,
                                         std::string& error);

  enum Step {
    kEpoch,       // the next epoch
    kNoSuchTime,  // the next step lands on a UTC time that does not exist
    kEnd,         // no step is left
  };
  // The next step of the range: kEpoch and its epoch in `t`, or kNoSuchTime
  // and the UTC calendar time it names in `missing`, or kEnd after the last.
  Step Next(GpsTime& t, CivilTime& missing);
  // The next epoch of the range in `t`, steps that do not exist passed over;
  // false after the last.
  bool Next(GpsTime& t);
  // The number of the step Next gave last: 1 for the first epoch.
  std::int64_t number() const { return steps_; }

 private:
  EpochRange(GpsTime first, GpsTime end, const Duration& step, const LeapSecondList* leaps)
      : first_(first), end_(end), step_(step), leaps_(leaps), next_(first) {}

  // Moves next_ (and missing_) to the step `steps_` steps after the first.
  void Advance();

  GpsTime first_;
  GpsTime end_;
  Duration step_;
  const LeapSecondList* leaps_;
  std::int64_t steps_ = 0;       // steps from the first to `next_`
  std::optional<GpsTime> next_;  // nullopt once the range is over
  // The UTC time of the step at next_ when it does not exist; next_ is then
  // its place on the time line.
  std::optional<CivilTime> missing_;
};

// The message of a step that does not exist, as a batch line of that UTC
// time (--utc --date) gets it, the step's number for the line's: "epoch 9
// of the range: --date 1980-12-31T23:59:60: second 60 outside 00..59: no
// leap second ends 1980-12-31".
std::string NoSuchTimeText(std::int64_t number, const CivilTime& missing,
                           const LeapSecondList& leaps);

}  // namespace tolmerand
