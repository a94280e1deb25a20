// The modern command line's usage, run as a program: usage errors, --help
// and --version, the options the help and the manual name, and which
// command lines go to the modern interface at all.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "converter_texts.h"
#include "modern_run.h"
#include "report_frames.h"

namespace {

using namespace modern_run;

TEST(Grammar, UsageErrorsExitWith2WithAHintAtHelp) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"--gps", "2005"}, "missing value: --gps takes WEEK SOW"},
      {{"--gps"}, "missing value: --gps takes WEEK SOW"},
      {{"--gps", "2005", "--json"}, "missing value: --gps takes WEEK SOW"},
      {{"--date"}, "missing value: --date takes YYYY-MM-DD[THH:MM[:SS[.fff]]]"},
      {{"--now", "--precision"}, "missing value: --precision takes N"},
      {{"--json", "1", "2018", "6"}, "missing value: type 1 takes YYYY MM DD"},
      {{"--now", "--leap-seconds"}, "missing value: --leap-seconds takes FILE"},
      {{"--date", "2018-06-15", "--gps", "2005", "1"}, "two input forms: --date and --gps"},
      {{"--now", "5", "2005", "5"}, "extra argument '5'"},
      {{"--date", "2018-06-15", "13:45"}, "extra argument '13:45'"},
      {{"--mjd", "58284", "58285"}, "extra argument '58285'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bo\tgus"}, "unknown option '--bo\\x09gus'"},
      {{"--json", "-x", "5", "2005", "5"}, "unknown option '-x'"},
      {{"--json=1", "--now"}, "option '--json=1' takes no value"},
      {{"--now=1"}, "option '--now=1' takes no value"},
      {{"--help=x"}, "option '--help=x' takes no value"},
      {{"--version=x"}, "option '--version=x' takes no value"},
      {{"--he=x"}, "option '--he=x' takes no value"},
      {{"--json", "-xy", "--now"}, "unknown option '-x'"},
      {{"--json", "--csv", "--now"}, "--json and --csv exclude each other"},
      {{"--json"}, "no epoch given"},
      {{"--utc"}, "no epoch given"},
      {{"--utc", "--gps", "2005", "0"}, "--utc does not apply to --gps (its values are never UTC)"},
      {{"--utc", "5", "2005", "5"}, "--utc does not apply to type 5 (its values are never UTC)"},
      {{"--json", "7", "2018"},
       "unexpected argument '7' (an input form, e.g. --date, or a type code 1 to 5)"},
      {{"--json", "0"},
       "unexpected argument '0' (an input form, e.g. --date, or a type code 1 to 5)"},
      {{"--now", "--leap-seconds", "a", "--leap-seconds", "b"}, "--leap-seconds given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n" + kHint);
  }
}

TEST(Grammar, HelpAndVersion) {
  const RunResult help = RunTolmerand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: tolmerand [--json | --csv]", 0), 0u);
  EXPECT_EQ(RunTolmerand({"-h"}).out, help.out);
  EXPECT_EQ(RunTolmerand({"--json", "--help"}).out, help.out);
  const RunResult version = RunTolmerand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("tolmerand 3\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_EQ(RunTolmerand({"-V"}).out, version.out);
}

TEST(Grammar, HelpAndManualNameTheSameOptions) {
  const std::string help = RunTolmerand({"--help"}).out;
  std::ifstream f(TOLMERAND_SOURCE_DIR "/doc/tolmerand.1");
  std::stringstream man;
  man << f.rdbuf();
  for (const char* opt : {"date", "doy", "ydec", "mjd", "jd", "gps", "gal", "bds", "unix", "now",
                          "utc", "leap-seconds", "json", "csv", "help", "version"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(std::string("--") + opt), std::string::npos);
    std::string groff = "\\-\\-";  // the option as the manual writes it: every '-' as "\-"
    for (const char* p = opt; *p; ++p) groff += *p == '-' ? std::string("\\-") : std::string(1, *p);
    EXPECT_NE(man.str().find(groff), std::string::npos);
  }
  for (const std::string& key : kKeys) EXPECT_NE(man.str().find(key), std::string::npos) << key;
}

TEST(Dispatch, OnlyADoubleDashOrHOrVSelectsTheModernInterface) {
  // The classic interface keeps every other command line: a single dash,
  // other short options and options after a type code.
  struct Case {
    Args args;
    std::string out, err;
  } cases[] = {
      {{"-x"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"-"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"-help"}, "", WarningFrame("Tolmerand", converter_texts::kTypeWarning)},
      {{"5", "2005", "5", "--json"}, converter_texts::ReportOf(sys_days(year{2018} / 6 / 15)), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
