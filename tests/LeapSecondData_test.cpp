#include "gdata/LeapSecondData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using namespace tolmerand;

std::int32_t Mjd(int y, unsigned m, unsigned d) {
  return static_cast<std::int32_t>(
             sys_days(year{y} / month{m} / day{d}).time_since_epoch().count()) +
         40587;
}

// The lists of tests/data: Debian's tzdata 2026f as published (expires
// 2027-06-28, as the built-in table); an invented later one (a leap second
// at the end of 2027-06-30, TAI - UTC 38 s, expiring 2027-12-28, hash
// rewritten); that later one with a data line changed and its hash kept; the
// published data expiring 2017-12-28 (hash rewritten).
const std::string kData = TOLMERAND_SOURCE_DIR "/tests/data/";
const std::string kPublished = kData + "tzdata-2026f/leap-seconds.list";
const std::string kLater = kData + "tzdata-later/leap-seconds.list";
const std::string kTampered = kData + "tzdata-tampered/leap-seconds.list";
const std::string kExpired = kData + "expired.list";
const std::string kMissing = kData + "no-such-dir/leap-seconds.list";

LeapSecondPlaces Places(const char* file, const char* environment, const std::string& system) {
  LeapSecondPlaces p;
  p.file = file;
  p.environment = environment;
  std::strcpy(p.system.data(), system.c_str());
  return p;
}

struct Choice {
  bool ok;
  LeapSecondSource source;
  std::string path;
  std::int32_t expiry;
  std::string warning;
  std::string error;
};

Choice Choose(const LeapSecondPlaces& places) {
  LeapSecondData data;
  LeapSecondMessage error;
  const bool ok = ChooseLeapSecondData(places, data, error);
  return {ok,          data.source,         data.path.data(), data.list.expiry(),
          data.warning.data(), error.data()};
}

// The order of choice, one place at a time taken away: the file named by the
// caller, the environment's, the system's when later than the built-in
// table, the built-in table.
TEST(ChooseLeapSecondData, TakesTheFirstPlaceInTheOrderOfChoice) {
  const Choice file = Choose(Places(kExpired.c_str(), kPublished.c_str(), kLater));
  EXPECT_TRUE(file.ok);
  EXPECT_EQ(file.source, LeapSecondSource::kFile);
  EXPECT_EQ(file.path, kExpired);
  EXPECT_EQ(file.expiry, Mjd(2017, 12, 28));  // an expired list is still the one named

  const Choice env = Choose(Places(nullptr, kExpired.c_str(), kLater));
  EXPECT_EQ(env.source, LeapSecondSource::kEnvironment);
  EXPECT_EQ(env.path, kExpired);
  EXPECT_EQ(Choose(Places("", kExpired.c_str(), kLater)).source, LeapSecondSource::kEnvironment);

  const Choice system = Choose(Places(nullptr, nullptr, kLater));
  EXPECT_EQ(system.source, LeapSecondSource::kSystem);
  EXPECT_EQ(system.path, kLater);
  EXPECT_EQ(system.expiry, Mjd(2027, 12, 28));
  EXPECT_EQ(Choose(Places(nullptr, "", kLater)).source, LeapSecondSource::kSystem);

  const Choice built_in = Choose(Places(nullptr, nullptr, ""));
  EXPECT_TRUE(built_in.ok);
  EXPECT_EQ(built_in.source, LeapSecondSource::kBuiltIn);
  EXPECT_EQ(built_in.path, "");
  EXPECT_EQ(built_in.expiry, Mjd(2027, 6, 28));
  EXPECT_EQ(built_in.warning, "");
}

TEST(ChooseLeapSecondData, TheSystemsFileOnlyWhenItExpiresLater) {
  for (const std::string& system : {kPublished, kExpired, kMissing}) {
    SCOPED_TRACE(system);
    const Choice c = Choose(Places(nullptr, nullptr, system));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.source, LeapSecondSource::kBuiltIn);
    EXPECT_EQ(c.path, "");
    EXPECT_EQ(c.warning, "");  // valid but not later, or missing: nothing to say
  }
  // The later list is the one in use: its invented leap second counts.
  LeapSecondData data;
  LeapSecondMessage error;
  ASSERT_TRUE(ChooseLeapSecondData(Places(nullptr, nullptr, kLater), data, error));
  EXPECT_EQ(data.list.TaiMinusUtc(Mjd(2027, 7, 1)), 38);
  EXPECT_TRUE(data.list.hash_verified());
}

// A file named by the caller or the environment that fails is an error
// naming it; the system's file is passed over with one warning.
TEST(ChooseLeapSecondData, ATamperedFileIsAnErrorWhenNamedAndPassedOverFromTheSystem) {
  const std::string hash = ":124: the hash (#h) does not match the data: the file is damaged or edited";
  const Choice file = Choose(Places(kTampered.c_str(), nullptr, kLater));
  EXPECT_FALSE(file.ok);
  EXPECT_EQ(file.error, kTampered + hash);
  EXPECT_EQ(file.source, LeapSecondSource::kBuiltIn);

  const Choice env = Choose(Places(nullptr, kTampered.c_str(), kLater));
  EXPECT_FALSE(env.ok);
  EXPECT_EQ(env.error, "TOLMERAND_LEAP_SECONDS=" + kTampered + hash);

  const Choice system = Choose(Places(nullptr, nullptr, kTampered));
  EXPECT_TRUE(system.ok);
  EXPECT_EQ(system.source, LeapSecondSource::kBuiltIn);
  EXPECT_EQ(system.expiry, Mjd(2027, 6, 28));
  EXPECT_EQ(system.warning, kTampered + hash + "; the built-in table is used");
  EXPECT_EQ(system.error, "");
}

TEST(ChooseLeapSecondData, UnreadableAndUnverifiableFiles) {
  const Choice missing = Choose(Places(kMissing.c_str(), nullptr, kLater));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, kMissing + ": cannot open: No such file or directory");
  const Choice dir = Choose(Places(nullptr, kData.c_str(), kLater));
  EXPECT_FALSE(dir.ok);
  EXPECT_EQ(dir.error, "TOLMERAND_LEAP_SECONDS=" + kData + ": cannot read: Is a directory");
  const Choice system_dir = Choose(Places(nullptr, nullptr, kData));
  EXPECT_EQ(system_dir.source, LeapSecondSource::kBuiltIn);
  EXPECT_EQ(system_dir.warning, kData + ": cannot read: Is a directory; the built-in table is used");
  // A system file must carry a hash to be trusted; a named one need not.
  const std::string unhashed = std::string(TOLMERAND_SOURCE_DIR) + "/tests/data/unhashed.list";
  const Choice named = Choose(Places(unhashed.c_str(), nullptr, ""));
  EXPECT_TRUE(named.ok);
  EXPECT_EQ(named.source, LeapSecondSource::kFile);
  const Choice system = Choose(Places(nullptr, nullptr, unhashed));
  EXPECT_EQ(system.source, LeapSecondSource::kBuiltIn);
  EXPECT_EQ(system.warning,
            unhashed + ": no hash line (#h) to verify the data; the built-in table is used");
  // A name longer than a path may be.
  const std::string long_name(4200, 'x');
  const Choice too_long = Choose(Places(long_name.c_str(), nullptr, ""));
  EXPECT_FALSE(too_long.ok);
  EXPECT_EQ(too_long.error, long_name + ": cannot open: File name too long");
}

// Sets an environment variable for one scope (null: unset), then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultLeapSecondPlaces, ReadsTheEnvironmentAndTzdir) {
  {
    const ScopedEnv env("TOLMERAND_LEAP_SECONDS", "/some/list");
    const ScopedEnv tzdir("TZDIR", "/opt/zoneinfo");
    const LeapSecondPlaces p = DefaultLeapSecondPlaces("given");
    EXPECT_STREQ(p.file, "given");
    EXPECT_STREQ(p.environment, "/some/list");
    EXPECT_STREQ(p.system.data(), "/opt/zoneinfo/leap-seconds.list");
  }
  {
    const ScopedEnv env("TOLMERAND_LEAP_SECONDS", nullptr);
    const ScopedEnv tzdir("TZDIR", "");
    const LeapSecondPlaces p = DefaultLeapSecondPlaces(nullptr);
    EXPECT_EQ(p.file, nullptr);
    EXPECT_EQ(p.environment, nullptr);
    EXPECT_STREQ(p.system.data(), "/usr/share/zoneinfo/leap-seconds.list");
  }
}

}  // namespace
