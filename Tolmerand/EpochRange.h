// The epochs of a range (--until END --step STEP): the first epoch, then one
// step after another, up to and including the last epoch not after the end,
// one at a time and in constant memory, however many there are.
//
// The k-th epoch is the first plus k steps counted from the first, never
// from the epoch before: k times the step's months on the calendar (that of
// UTC when the range reads UTC, else of GPS time), then k times its
// nanoseconds. A monthly range from January 31 gives 01-31, 02-28, 03-31,
// 04-30 (gdata/Duration.h gives the month rule); a fixed step gives exact
// multiples, with no drift. The range ends early where an epoch would leave
// 1901..2199 or a step count would exceed a duration's bounds.
//
//   std::string error;
//   std::optional<EpochRange> r = EpochRange::Make(first, end, {0, kNanosPerDay}, nullptr, error);
//   for (GpsTime t; r->Next(t);) Print(t);
//   EpochRange::Make(end, first, {0, kNanosPerDay}, nullptr, error);
//   // nullopt; error "empty range: the end lies before the first epoch"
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

  // The next epoch of the range in `t`; false after the last.
  bool Next(GpsTime& t);

 private:
  EpochRange(GpsTime first, GpsTime end, const Duration& step, const LeapSecondList* leaps)
      : first_(first), end_(end), step_(step), leaps_(leaps), next_(first) {}

  // The epoch `steps_` steps after the first, when it exists.
  std::optional<GpsTime> Stepped() const;

  GpsTime first_;
  GpsTime end_;
  Duration step_;
  const LeapSecondList* leaps_;
  std::int64_t steps_ = 0;       // steps from the first to `next_`
  std::optional<GpsTime> next_;  // nullopt once the range is over
};

}  // namespace tolmerand
