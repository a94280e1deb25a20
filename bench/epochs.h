// Sample epochs for the benchmarks: the same instants in every form, spread
// over 1981 to 2099 at varied times of day, so that no branch or table entry
// is favoured.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdata/GPSws.h"
#include "gdata/TimeConverse.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

namespace bench {

inline constexpr std::size_t kSamples = 4096;      // a power of two: index with & (kSamples - 1)
inline constexpr std::uint32_t kFirstDay = 44605;  // 1981-01-01
inline constexpr std::uint32_t kLastDay = 88068;   // 2099-12-31

// Day number and second of day of sample i.
inline std::uint32_t SampleDay(std::size_t i) {
  return kFirstDay + static_cast<std::uint32_t>((i * 7919u) % (kLastDay - kFirstDay + 1));
}
inline long double SampleSecond(std::size_t i) {
  return static_cast<long double>((i * 3571u) % 86400u) + 0.25L;
}

struct Samples {
  std::array<mjd, kSamples> mjds;
  std::array<ymdhms, kSamples> dates;
  std::array<GPSws, kSamples> gps;

  Samples() {
    for (std::size_t i = 0; i < kSamples; ++i) {
      mjds[i].Set(SampleDay(i), SampleSecond(i));
      dates[i] = mjd2ymdhms(mjds[i]);
      gps[i] = mjd2GPSws(mjds[i]);
    }
  }
};

// Built once, on first use.
inline const Samples& GetSamples() {
  static const Samples samples;
  return samples;
}

}  // namespace bench
