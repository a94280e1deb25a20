#include "gdata/LeapSecondData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
// The published file without its #h line; cut after its 1990 line (sed
// '/^2840140800/q', so without #h); the later list cut after 1990 with its
// hash made anew (expiring 2027-12-28, lacking the leap seconds from 1991 on).
const std::string kUnhashed = kData + "unhashed.list";
const std::string kCut1990 = kData + "cut-1990.list";
const std::string kCut = kData + "tzdata-cut/leap-seconds.list";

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
  // A file named, however empty the name, is the one to read: no other place.
  const Choice empty = Choose(Places("", kExpired.c_str(), kLater));
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.source, LeapSecondSource::kBuiltIn);
  EXPECT_EQ(empty.error, ": cannot open: No such file or directory");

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
  EXPECT_EQ(system_dir.warning, kData + ": not a regular file; the built-in table is used");
  // Every file must carry a hash: without one a list cut short (here after
  // 1990, GPS - UTC 6 s ever after) would pass for whole. An error where named.
  for (const std::string& unverified : {kUnhashed, kCut1990}) {
    SCOPED_TRACE(unverified);
    const Choice named = Choose(Places(unverified.c_str(), nullptr, ""));
    EXPECT_FALSE(named.ok);
    EXPECT_EQ(named.source, LeapSecondSource::kBuiltIn);
    EXPECT_EQ(named.error, unverified + ": no hash line (#h) to verify the data");
    const Choice env = Choose(Places(nullptr, unverified.c_str(), ""));
    EXPECT_FALSE(env.ok);
    EXPECT_EQ(env.error,
              "TOLMERAND_LEAP_SECONDS=" + unverified + ": no hash line (#h) to verify the data");
    LeapSecondList list;
    LeapSecondListError error;
    EXPECT_FALSE(ReadVerifiedLeapSecondFile(unverified.c_str(), list, error));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(error.kind, LeapSecondListError::kHash);
    EXPECT_EQ(error.line, 0u);
  }
  const std::string unhashed = kUnhashed;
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

// A system file that is no regular file (a FIFO would hold the run until
// something writes to it) or that lacks a leap second of the built-in table
// (the later list cut after 1990, its hash made anew) is passed over with one
// warning, and the built-in table used.
TEST(ChooseLeapSecondData, TheSystemsFileMustBeARegularFileHoldingTheTablesLeapSeconds) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tolmerand-fifo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "leap-seconds.list").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string system;
    std::string warning;
  } cases[] = {
      {fifo, fifo + ": not a regular file; the built-in table is used"},
      {"/dev/null", "/dev/null: not a regular file; the built-in table is used"},
      {kData, kData + ": not a regular file; the built-in table is used"},
      {kCut, kCut + ": no TAI-UTC 26 s from 1991-01-01, which the built-in table holds; the "
                    "built-in table is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    const Choice choice = Choose(Places(nullptr, nullptr, c.system));
    EXPECT_TRUE(choice.ok);
    EXPECT_EQ(choice.source, LeapSecondSource::kBuiltIn);
    EXPECT_EQ(choice.expiry, Mjd(2027, 6, 28));
    EXPECT_EQ(choice.warning, c.warning);
  }
  std::filesystem::remove_all(dir);
  // The cut list itself is sound: named, it is read and used as it is.
  LeapSecondData data;
  LeapSecondMessage error;
  ASSERT_TRUE(ChooseLeapSecondData(Places(kCut.c_str(), nullptr, ""), data, error));
  EXPECT_TRUE(data.list.hash_verified());
  EXPECT_EQ(data.list.expiry(), Mjd(2027, 12, 28));
  EXPECT_EQ(data.list.GpsMinusUtc(Mjd(2018, 6, 15)), 6);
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
