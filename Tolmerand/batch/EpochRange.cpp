#include "Tolmerand/batch/EpochRange.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "Tolmerand/input/EpochInput.h"

namespace tolmerand {

namespace {
constexpr std::string_view kEmptyRange = "empty range: the end lies before the first epoch";
}  // namespace

std::optional<EpochRange> EpochRange::Make(GpsTime first, GpsTime end, const Duration& step,
                                           const LeapSecondList* utc_calendar, std::string& error) {
  if (step.months < 0 || step.nanos < 0 || (step.months == 0 && step.nanos == 0)) {
    error = "the step must be positive";
    return std::nullopt;
  }
  if (end.nanos < first.nanos) {
    error = kEmptyRange;
    return std::nullopt;
  }
  return EpochRange(first, end, step, utc_calendar);
}

std::optional<EpochRange> EpochRange::Cover(GpsTime first, GpsTime end, std::int64_t length,
                                            std::string& error) {
  if (end.nanos < first.nanos) {
    error = kEmptyRange;
    return std::nullopt;
  }
  const std::optional<GpsTime> start = PeriodStart(first, length);
  if (!start) {
    error = "the period that holds the epoch begins before 1901-01-01";
    return std::nullopt;
  }
  // The steps from an aligned start are the later starts: the last not
  // after `end` is that of the period holding it.
  return EpochRange(*start, end, {0, length}, nullptr);
}

EpochRange::Step EpochRange::Next(GpsTime& t, CivilTime& missing) {
  if (!next_ || next_->nanos > end_.nanos) {
    next_.reset();
    return kEnd;
  }
  const Step step = missing_ ? kNoSuchTime : kEpoch;
  if (missing_) {
    missing = *missing_;
  } else {
    t = *next_;
  }
  ++steps_;
  Advance();
  return step;
}

bool EpochRange::Next(GpsTime& t) {
  CivilTime missing{};
  Step step = kNoSuchTime;
  while (step == kNoSuchTime) step = Next(t, missing);
  return step == kEpoch;
}

void EpochRange::Advance() {
  missing_.reset();
  // A fixed step: the epoch before plus the step is the first plus `steps_`
  // steps, exactly, in integers.
  if (step_.months == 0) {
    next_ = AddNanos(*next_, step_.nanos);
    return;
  }
  next_.reset();
  if (steps_ > kMaxDurationMonths / step_.months) return;
  if (step_.nanos != 0 && steps_ > std::numeric_limits<std::int64_t>::max() / step_.nanos) return;
  const Duration d{static_cast<std::int32_t>(steps_ * step_.months), steps_ * step_.nanos};
  next_ = leaps_ ? AddDuration(first_, d, *leaps_) : AddDuration(first_, d);
  if (next_ || !leaps_) return;
  // The months may land on a second of UTC that does not exist (23:59:60
  // without a leap second, 23:59:59 of a removed one): its place is one
  // second after the second before it.
  const std::optional<UtcTime> from = gps2utc(first_, *leaps_);
  const std::optional<CivilTime> c = from ? AddMonths(from->civil, d.months) : std::nullopt;
  UtcRefusal refusal{};
  if (!c || utc2gps(*c, *leaps_, refusal) ||
      (refusal != UtcRefusal::kNoLeapSecond && refusal != UtcRefusal::kRemovedSecond))
    return;
  CivilTime before = *c;
  before.nanos -= kNanosPerSecond;
  std::optional<GpsTime> place = utc2gps(before, *leaps_);
  if (place) place = AddNanos(*place, kNanosPerSecond);
  if (place) place = AddNanos(*place, d.nanos);
  if (!place) return;
  next_ = place;
  missing_ = c;
}

std::string NoSuchTimeText(std::int64_t number, const CivilTime& missing,
                           const LeapSecondList& leaps) {
  char text[96];
  const auto fraction = static_cast<long long>(missing.nanos % kNanosPerSecond);
  int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02lld", missing.year,
                        missing.month, missing.day, missing.hour, missing.minute,
                        static_cast<long long>(missing.nanos / kNanosPerSecond));
  if (fraction != 0) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ".%09lld", fraction);
    while (text[n - 1] == '0') text[--n] = '\0';
  }
  const std::string_view value = text;
  std::string why = "no such UTC time";
  ParseEpoch(*FindInputForm("--date"), FormValues(&value, 1), true, leaps, why);
  return "epoch " + std::to_string(number) + " of the range: " + why;
}

}  // namespace tolmerand
