// The leap-second data of the modern interface and of --batch, run as a
// program: the order of choice (--leap-seconds, TOLMERAND_LEAP_SECONDS, the
// system's tzdata in $TZDIR, the built-in table), the #h hash, an expired
// list and its notice, and --leap-info.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using Json = nlohmann::ordered_json;
using Args = std::vector<std::string>;

// The lists of tests/data (see tests/LeapSecondData_test.cpp): Debian's
// tzdata 2026f as published; an invented later list (a leap second at the end
// of 2027-06-30, TAI - UTC 38 s, expiring 2027-12-28); the later list with a
// data line changed under its hash; the published data expiring 2017-12-28;
// the published file without its #h line.
const std::string kData = TOLMERAND_SOURCE_DIR "/tests/data/";
const std::string kPublishedDir = kData + "tzdata-2026f";
const std::string kLaterDir = kData + "tzdata-later";
const std::string kTamperedDir = kData + "tzdata-tampered";
const std::string kPublished = kPublishedDir + "/leap-seconds.list";
const std::string kLater = kLaterDir + "/leap-seconds.list";
const std::string kTampered = kTamperedDir + "/leap-seconds.list";
const std::string kExpired = kData + "expired.list";
const std::string kUnhashed = kData + "unhashed.list";
const std::string kCut1990 = kData + "cut-1990.list";  // sed '/^2840140800/q': no #h
const std::string kCutDir = kData + "tzdata-cut";      // the later list cut after 1990, hashed
const std::string kCut = kCutDir + "/leap-seconds.list";
const std::string kHint = "Try 'tolmerand --help' for more information.\n";

// Sets an environment variable for one scope (null: unset), then restores
// it; the program run meanwhile inherits it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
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

// The places the program looks at, set for one scope: the variable
// TOLMERAND_LEAP_SECONDS (null: unset) and the system's directory TZDIR.
struct Places {
  Places(const char* environment, const std::string& tzdir)
      : env("TOLMERAND_LEAP_SECONDS", environment), dir("TZDIR", tzdir) {}
  ScopedEnv env;
  ScopedEnv dir;
};

Json Record(const Args& args) {
  Args a = args;
  a.push_back("--json");
  const RunResult r = RunTolmerand(a);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return Json::parse(r.out);
}

const std::string kNewerData =
    "Newer data      update the tzdata package (its leap-seconds.list is used once\n"
    "                it expires later), or give --leap-seconds FILE, or set\n"
    "                TOLMERAND_LEAP_SECONDS=FILE\n";

// --leap-info, whole, for each place of the order of choice.
TEST(LeapInfo, SaysWhichDataIsInUse) {
  struct Case {
    const char* name;
    const char* environment;
    std::string tzdir;
    Args args;
    std::string out;
  } cases[] = {
      {"built-in: the system's file expires with it",
       nullptr,
       kPublishedDir,
       {},
       "Source          built-in table\n"
       "Expires         2027-06-28  (UTC from that day on is provisional)\n"
       "Last change     2017-01-01  TAI-UTC 37 s  GPS-UTC 18 s\n" +
           kNewerData},
      {"built-in: no system file", nullptr, kData + "none", {},
       "Source          built-in table\n"
       "Expires         2027-06-28  (UTC from that day on is provisional)\n"
       "Last change     2017-01-01  TAI-UTC 37 s  GPS-UTC 18 s\n" +
           kNewerData},
      {"the system's later file",
       nullptr,
       kLaterDir,
       {},
       "Source          system tzdata\n"
       "File            " + kLater + "\n"
       "Hash (#h)       verified\n"
       "Expires         2027-12-28  (UTC from that day on is provisional)\n"
       "Last change     2027-07-01  TAI-UTC 38 s  GPS-UTC 19 s\n" +
           kNewerData},
      {"the environment's file before the system's",
       kExpired.c_str(),
       kLaterDir,
       {},
       "Source          TOLMERAND_LEAP_SECONDS\n"
       "File            " + kExpired + "\n"
       "Hash (#h)       verified\n"
       "Expires         2017-12-28  (UTC from that day on is provisional)\n"
       "Last change     2017-01-01  TAI-UTC 37 s  GPS-UTC 18 s\n" +
           kNewerData},
      {"--leap-seconds before the environment's",
       kExpired.c_str(),
       kLaterDir,
       {"--leap-seconds", kPublished},
       "Source          --leap-seconds FILE\n"
       "File            " + kPublished + "\n"
       "Hash (#h)       verified\n"
       "Expires         2027-06-28  (UTC from that day on is provisional)\n"
       "Last change     2017-01-01  TAI-UTC 37 s  GPS-UTC 18 s\n" +
           kNewerData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Places places(c.environment, c.tzdir);
    Args args = c.args;
    args.push_back("--leap-info");
    const RunResult r = RunTolmerand(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

// The data chosen is the data used: the later list's invented leap second
// (GPS - UTC 19 s from 2027-07-01) shows only where that list is chosen.
TEST(LeapData, TheOrderOfChoiceDecidesTheRecord) {
  const Args epoch = {"--date", "2027-07-01T12:00:00"};
  auto with = [&](const Args& extra) {
    Args a = extra;
    a.insert(a.end(), epoch.begin(), epoch.end());
    return Record(a);
  };
  {
    const Places places(nullptr, kLaterDir);
    const Json j = with({});
    EXPECT_EQ(j["gps_minus_utc"], 19);
    EXPECT_EQ(j["utc"], "2027-07-01T11:59:41.000");
    EXPECT_EQ(j["utc_provisional"], false);
    EXPECT_EQ(with({"--leap-seconds", kPublished})["gps_minus_utc"], 18);
  }
  {
    const Places places(kExpired.c_str(), kLaterDir);
    const Json j = with({});
    EXPECT_EQ(j["gps_minus_utc"], 18);
    EXPECT_EQ(j["utc_provisional"], true);
    EXPECT_EQ(with({"--leap-seconds", kLater})["gps_minus_utc"], 19);
  }
  {
    const Places places(nullptr, kPublishedDir);
    const Json j = with({});
    EXPECT_EQ(j["gps_minus_utc"], 18);
    EXPECT_EQ(j["utc_provisional"], true);  // the built-in table expires on 2027-06-28
  }
  {  // The same in --batch, for every line.
    const Places places(nullptr, kLaterDir);
    const RunResult r = RunTolmerand({"--batch", "--date", "--csv"},
                                     "2027-07-01T12:00:00\n2027-06-30T12:00:00\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(",19,2027-07-01T11:59:41.000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(",18,2027-06-30T11:59:42.000,"), std::string::npos) << r.out;
  }
}

// A damaged or edited file (a data line changed, its #h kept): an error
// naming the file where the user named it, passed over with one warning
// where it is the system's.
TEST(LeapData, ATamperedHashIsAnErrorWhenNamedAndAWarningFromTheSystem) {
  const std::string hash =
      ":124: the hash (#h) does not match the data: the file is damaged or edited\n";
  {
    const Places places(nullptr, kPublishedDir);
    const RunResult r = RunTolmerand({"--leap-seconds", kTampered, "--gps", "2005", "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + kTampered + hash);
  }
  {
    const Places places(kTampered.c_str(), kPublishedDir);
    const RunResult r = RunTolmerand({"--gps", "2005", "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: TOLMERAND_LEAP_SECONDS=" + kTampered + hash);
  }
  {
    const Places places(nullptr, kTamperedDir);
    const std::string warning = "tolmerand: warning: " + kTampered +
                                hash.substr(0, hash.size() - 1) +
                                "; the built-in table is used\n";
    const RunResult r = RunTolmerand({"--gps", "2005", "0", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, warning);
    EXPECT_EQ(Json::parse(r.out)["gps_minus_utc"], 18);
    // Once per run, however many lines a batch holds.
    const RunResult batch = RunTolmerand({"--batch", "--gps"}, "2005 0\n2005 1\n2005 2\n");
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, warning);
    // --leap-info says what is used instead.
    const RunResult info = RunTolmerand({"--leap-info"});
    EXPECT_EQ(info.err, warning);
    EXPECT_EQ(info.out.rfind("Source          built-in table\n", 0), 0u);
  }
}

TEST(LeapData, AFileThatCannotBeReadSaysWhy) {
  const Places places(nullptr, kPublishedDir);
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"--leap-seconds", kData, "--now"}, "tolmerand: " + kData + ": cannot read: Is a directory\n"},
      {{"--leap-seconds", kData + "none/leap-seconds.list", "--now"},
       "tolmerand: " + kData + "none/leap-seconds.list: cannot open: No such file or directory\n"},
      {{"--leap-seconds", kData, "--leap-info"},
       "tolmerand: " + kData + ": cannot read: Is a directory\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// A list without its #h line, such as one cut after 1990 (GPS - UTC would
// stay 6 s ever after), is refused where the user names it, with its reason;
// an empty name is refused as a name of no file. Nothing is written.
TEST(LeapData, ANamedFileWithoutItsHashOrNameIsRefused) {
  const std::string no_hash = ": no hash line (#h) to verify the data\n";
  struct Case {
    const char* environment;
    Args args;
    std::string err;
  } cases[] = {
      {nullptr, {"--leap-seconds", kCut1990, "--gps", "2005", "0"},
       "tolmerand: " + kCut1990 + no_hash},
      {nullptr, {"--leap-seconds", kUnhashed, "--leap-info"}, "tolmerand: " + kUnhashed + no_hash},
      {nullptr, {"--batch", "--gps", "--leap-seconds", kCut1990}, "tolmerand: " + kCut1990 + no_hash},
      {kCut1990.c_str(), {"--date", "2018-06-15"},
       "tolmerand: TOLMERAND_LEAP_SECONDS=" + kCut1990 + no_hash},
      {nullptr, {"--leap-seconds", "", "--gps", "2005", "0"},
       "tolmerand: : cannot open: No such file or directory\n"},
      {kPublished.c_str(), {"--leap-seconds", "", "--leap-info"},
       "tolmerand: : cannot open: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const Places places(c.environment, kPublishedDir);
    const RunResult r = RunTolmerand(c.args, "2005 0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // As the batch refuses a file named '' (status 1, the system's reason).
  const RunResult batch = RunTolmerand({"--batch", "--gps", ""});
  EXPECT_EQ(batch.status, 1);
  EXPECT_EQ(batch.err, "tolmerand: : No such file or directory\n");
}

// The system's file (TZDIR) that is no regular file (a FIFO: the run must
// not wait for a writer) or that lacks a leap second of the built-in table
// is passed over with one warning; the built-in table gives GPS - UTC 18 s.
TEST(LeapData, TheSystemsFileIsPassedOverWhenNotRegularOrLackingALeapSecond) {
  const std::filesystem::path fifo_dir =
      std::filesystem::temp_directory_path() / ("tolmerand-fifo-run-" + std::to_string(getpid()));
  std::filesystem::create_directories(fifo_dir);
  const std::string fifo = (fifo_dir / "leap-seconds.list").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string tzdir;
    std::string warning;
  } cases[] = {
      {fifo_dir.string(),
       "tolmerand: warning: " + fifo + ": not a regular file; the built-in table is used\n"},
      {kCutDir, "tolmerand: warning: " + kCut +
                    ": no TAI-UTC 26 s from 1991-01-01, which the built-in table holds; the "
                    "built-in table is used\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tzdir);
    const Places places(nullptr, c.tzdir);
    const RunResult r = RunTolmerand({"--date", "2018-06-15", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.warning);
    EXPECT_EQ(Json::parse(r.out)["gps_minus_utc"], 18);
    const RunResult info = RunTolmerand({"--leap-info"});
    EXPECT_EQ(info.err, c.warning);
    EXPECT_EQ(info.out.rfind("Source          built-in table\n", 0), 0u);
  }
  std::filesystem::remove_all(fifo_dir);
}

// Past the expiry of the data in use the text record says so on the UTC line
// and tells what to do on the next; no line is wider than 80 columns, at any
// UTC and GPS - UTC width. JSON and CSV carry utc_provisional.
TEST(LeapData, AnExpiredListGivesANoticeWithin80Columns) {
  const Places places(nullptr, kPublishedDir);
  const std::vector<Args> epochs = {
      {"--date", "2018-06-15T13:45:30.5"},
      {"--utc", "--date", "2030-12-31T23:59:59.999"},
      {"--gps", "11478", "259199.999"},
      {"--mjd", "124592.99999999"},
      {"--now"},
  };
  for (const Args& e : epochs) {
    SCOPED_TRACE(e.back());
    Args a = {"--leap-seconds", kExpired};
    a.insert(a.end(), e.begin(), e.end());
    const RunResult r = RunTolmerand(a);
    EXPECT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string line;
    int notices = 0;
    while (std::getline(lines, line)) {
      EXPECT_LE(line.size(), 80u) << line;
      if (line.rfind("UTC  ", 0) == 0) {  // not the line "UTC MJD"
        EXPECT_EQ(line.substr(line.size() - 15), "  (provisional)");
        ++notices;
      }
    }
    EXPECT_EQ(notices, 1);
    EXPECT_NE(r.out.find(" s  (provisional)\n"
                         "                the leap-second data has expired: see tolmerand "
                         "--leap-info\nUTC MJD "),
              std::string::npos)
        << r.out;
    a.push_back("--json");
    EXPECT_EQ(Json::parse(RunTolmerand(a).out)["utc_provisional"], true);
  }
  // Before the expiry, nothing.
  const RunResult before =
      RunTolmerand({"--leap-seconds", kExpired, "--date", "2017-12-27T23:59:59"});
  EXPECT_EQ(before.out.find("provisional"), std::string::npos);
}

TEST(LeapInfo, TakesNoEpochAndNoOtherOption) {
  for (const Args& args : std::vector<Args>{{"--leap-info", "--date", "2018-06-15"},
                                            {"--leap-info", "--json"},
                                            {"--leap-info", "--batch"},
                                            {"--leap-info", "--utc"},
                                            {"--calendar", "--leap-info"}}) {
    const RunResult r = RunTolmerand(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("\n" + kHint), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunTolmerand({"--leap-info", "--date", "2018-06-15"}).err,
            "tolmerand: --leap-info takes no epoch and no option but --leap-seconds\n" + kHint);
}

// The classic interface keeps its own table and never looks at the files.
TEST(LeapData, TheClassicInterfaceReadsNoLeapSecondFile) {
  const Places clean(nullptr, kPublishedDir);
  const RunResult plain = RunTolmerand({"1", "2018", "6", "15"});
  const Places hostile((kData + "none/x").c_str(), kTamperedDir);
  const RunResult r = RunTolmerand({"1", "2018", "6", "15"});
  EXPECT_EQ(r.status, plain.status);
  EXPECT_EQ(r.out, plain.out);
  EXPECT_EQ(r.err, "");
}

TEST(LeapData, HelpAndManualDescribeIt) {
  const std::string help = RunTolmerand({"--help"}).out;
  std::ifstream f(TOLMERAND_SOURCE_DIR "/doc/tolmerand.1");
  std::stringstream man;
  man << f.rdbuf();
  for (const char* word : {"--leap-info", "TOLMERAND_LEAP_SECONDS", "tzdata"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  for (const char* word : {"\\-\\-leap\\-info", "TOLMERAND_LEAP_SECONDS", "TZDIR", "#h",
                           "/usr/share/zoneinfo/leap\\-seconds.list"})
    EXPECT_NE(man.str().find(word), std::string::npos) << word;
}

}  // namespace
