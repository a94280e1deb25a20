#include "Tolmerand/EpochRange.h"

#include <limits>

namespace tolmerand {

std::optional<EpochRange> EpochRange::Make(GpsTime first, GpsTime end, const Duration& step,
                                           const LeapSecondList* utc_calendar, std::string& error) {
  if (step.months < 0 || step.nanos < 0 || (step.months == 0 && step.nanos == 0)) {
    error = "the step must be positive";
    return std::nullopt;
  }
  if (end.nanos < first.nanos) {
    error = "empty range: the end lies before the first epoch";
    return std::nullopt;
  }
  return EpochRange(first, end, step, utc_calendar);
}

bool EpochRange::Next(GpsTime& t) {
  if (!next_ || next_->nanos > end_.nanos) {
    next_.reset();
    return false;
  }
  t = *next_;
  ++steps_;
  next_ = Stepped();
  return true;
}

std::optional<GpsTime> EpochRange::Stepped() const {
  // A fixed step: the epoch before plus the step is the first plus `steps_`
  // steps, exactly, in integers.
  if (step_.months == 0) return AddNanos(*next_, step_.nanos);
  if (steps_ > kMaxDurationMonths / step_.months) return std::nullopt;
  if (step_.nanos != 0 && steps_ > std::numeric_limits<std::int64_t>::max() / step_.nanos)
    return std::nullopt;
  const Duration d{static_cast<std::int32_t>(steps_ * step_.months), steps_ * step_.nanos};
  return leaps_ ? AddDuration(first_, d, *leaps_) : AddDuration(first_, d);
}

}  // namespace tolmerand
