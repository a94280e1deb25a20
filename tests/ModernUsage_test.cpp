// The modern command line's usage, run as a program: usage errors, --help
// and --version, the options the help and the manual name, and which
// command lines go to the modern interface at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "Tolmerand/cli/Options.h"
#include "Tolmerand/input/EpochInput.h"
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
      {{"--now", "--prec"}, "missing value: --precision takes N"},  // an abbreviation, in full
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
      {{"--h"}, "option '--h' is ambiguous (--header, --help, --html)"},
      {{"--d", "2018-06-15"}, "option '--d' is ambiguous (--date, --delimiter, --doy)"},
      {{"--now", "--c"},
       "option '--c' is ambiguous (--calendar, --columns, --comment, --cover, --csv)"},
      {{"--j", "--now"}, "option '--j' is ambiguous (--jd, --json)"},
      {{"--now", "--leap=x"}, "option '--leap=x' is ambiguous (--leap-info, --leap-seconds)"},
      {{"--calendar", "--m"}, "option '--m' is ambiguous (--mjd, --months)"},
      {{"--now", "--u"}, "option '--u' is ambiguous (--unix, --unix-unit, --until, --utc)"},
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

// "Did you mean": an unknown long option, key or placeholder near known ones
// gets a second line naming them, as git and the GNU tools do; the first
// line stays as it was.
TEST(Grammar, UnknownNamesNameTheNearestOnes) {
  struct Case {
    Args args;
    std::string err;
    std::string hint;  // empty: no second line
  } cases[] = {
      {{"--fileds", "utc", "--now"}, "unknown option '--fileds'", "'--fields'"},
      {{"--fileds=utc", "--now"}, "unknown option '--fileds=utc'", "'--fields'"},
      {{"--gsp", "2005", "0"}, "unknown option '--gsp'", "'--gps'"},
      {{"--now", "--jsno"}, "unknown option '--jsno'", "'--json'"},
      {{"--now", "--JSON"}, "unknown option '--JSON'", "'--json'"},
      {{"--now", "--presicion", "3"}, "unknown option '--presicion'", "'--precision'"},
      {{"--gps-secnds", "0"}, "unknown option '--gps-secnds'", "'--gps-seconds'"},
      {{"--batch", "--gps", "--on-eror", "keep"}, "unknown option '--on-eror'", "'--on-error'"},
      {{"--now", "--xyzzy"}, "unknown option '--xyzzy'", ""},
      {{"--now", "-q"}, "unknown option '-q'", ""},
      {{"--now", "--fields", "gps_wek"}, "", "'gps_week'"},
      {{"--now", "--fields", "utc,tia"}, "", "'tai'"},
      {{"--now", "--fields", "glonass_n"}, "", "'glonass_n4' or 'glonass_nt'"},
      {{"--now", "--fields", "nothing_near"}, "", ""},
      {{"--now", "--format", "{gps_wek:.0}"}, "", "'gps_week'"},
      {{"--now", "--format", "algo{doyy}0.{yy}o"}, "", "'doy'"},
      {{"--now", "--format", "{hour_leter}"}, "", "'hour_letter'"},
      {{"--now", "--format", "{nothing_near}"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::size_t end = r.err.find('\n');
    ASSERT_NE(end, std::string::npos);
    if (!c.err.empty()) {
      EXPECT_EQ(r.err.substr(0, end), "tolmerand: " + c.err);
    }
    EXPECT_EQ(r.err.substr(end + 1),
              (c.hint.empty() ? "" : "tolmerand: did you mean " + c.hint + "?\n") + kHint);
  }
}

TEST(Grammar, HelpAndVersion) {
  const RunResult help = RunTolmerand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: tolmerand [--json | --csv]", 0), 0u);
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
  for (const char* opt :
       {"date",         "doy",      "sinex",     "ydec",        "mjd",       "jd",
        "gps",          "gal",      "bds",       "gps-seconds", "unix",      "file-name",
        "now",          "utc",      "precision", "week-bits",   "near",      "leap-seconds",
        "json",         "csv",      "fields",    "format",      "add",       "since",
        "until",        "step",     "cover",     "batch",       "columns",   "delimiter",
        "header",       "comment",  "keep",      "sow-unit",    "unix-unit", "on-error",
        "line-numbers", "calendar", "help",      "version"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(std::string("--") + opt), std::string::npos);
    std::string groff = "\\-\\-";  // the option as the manual writes it: every '-' as "\-"
    for (const char* p = opt; *p; ++p) groff += *p == '-' ? std::string("\\-") : std::string(1, *p);
    EXPECT_NE(man.str().find(groff), std::string::npos);
  }
  for (const std::string& key : kKeys) EXPECT_NE(man.str().find(key), std::string::npos) << key;
}

// -h is the help on one screen: a line per command of the synopsis, the
// input forms and the note on dates as --help writes them, then a line that
// points to --help.
TEST(Grammar, ShortHelpIsTheUsageAndTheFormsOnOneScreen) {
  const std::string help = RunTolmerand({"--help"}).out;
  const RunResult brief = RunTolmerand({"-h"});
  EXPECT_EQ(brief.status, 0);
  EXPECT_EQ(brief.err, "");
  EXPECT_LE(std::count(brief.out.begin(), brief.out.end(), '\n'), 40);
  const std::string usage =
      "Usage: tolmerand [OPTION]... FORM VALUE...\n"
      "       tolmerand --batch [FORM] [OPTION]... [FILE]\n"
      "       tolmerand --calendar [YYYY[-MM]] [OPTION]...\n"
      "       tolmerand --leap-info [OPTION]...\n";
  const std::size_t classic = help.find("       tolmerand TYPE VALUE...");
  const std::size_t decimals = help.find("Every value is read to the nanosecond");
  ASSERT_NE(classic, std::string::npos);
  ASSERT_NE(decimals, std::string::npos);
  EXPECT_EQ(brief.out,
            usage + help.substr(classic, decimals - classic) +
                "\nEvery option, templates and statuses: tolmerand --help; the manual: man "
                "tolmerand.\n");
  for (const tolmerand::InputForm& form : tolmerand::InputForms()) {
    if (!form.IsOption()) continue;
    EXPECT_NE(brief.out.find("\n  " + std::string(form.name)), std::string::npos) << form.name;
  }
}

// Every long option of the program's tables (its options and its input
// forms) is in --help, in the manual page and in a guide of doc/, so that a
// new row is documented in all three.
TEST(Grammar, EveryLongOptionIsInTheHelpTheManualAndAGuide) {
  const std::string help = RunTolmerand({"--help"}).out;
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
  };
  const std::string man = read(TOLMERAND_SOURCE_DIR "/doc/tolmerand.1");
  std::string guides;
  for (const auto& entry : std::filesystem::directory_iterator(TOLMERAND_SOURCE_DIR "/doc"))
    if (entry.path().extension() == ".md") guides += read(entry.path());
  ASSERT_FALSE(guides.empty());
  std::vector<std::string> names;
  for (const tolmerand::cli::OptionRow& row : tolmerand::cli::OptionRows())
    names.emplace_back(row.name);
  for (const tolmerand::InputForm& form : tolmerand::InputForms())
    if (form.IsOption()) names.emplace_back(form.name.substr(2));
  ASSERT_GT(names.size(), 40u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::regex option("--" + name + "(?![a-z-])");  // not --gps within --gps-seconds
    EXPECT_TRUE(std::regex_search(help, option));
    EXPECT_TRUE(std::regex_search(guides, option));
    std::string groff = "\\\\-\\\\-";  // the manual writes every '-' as "\-"
    for (const char c : name) groff += c == '-' ? std::string("\\\\-") : std::string(1, c);
    EXPECT_TRUE(std::regex_search(man, std::regex(groff + "(?![a-z]|\\\\-)")));
  }
}

// --calendar and --leap-info refuse the options of an epoch (its output,
// reading and arithmetic, the batch) and the epoch itself; the units of the
// second are held to the input form instead, and a check of a pair of options
// comes before that of --leap-info. The messages of the program before its
// option table named what each command excludes.
TEST(Grammar, CalendarAndLeapInfoExcludeAnEpochAndItsOptions) {
  const std::string calendar = "--calendar takes no other option or epoch";
  const std::string leap_info = "--leap-info takes no epoch and no option but --leap-seconds";
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"--calendar", "--json"}, calendar},
      {{"--calendar", "--gps", "2005", "1"}, calendar},
      {{"--calendar", "--add", "1d"}, calendar},
      {{"--calendar", "--week-bits", "10"}, calendar},
      {{"--calendar", "--batch"}, calendar},
      {{"--calendar", "--leap-info"}, leap_info},
      {{"--calendar", "--sow-unit", "ms"}, "--sow-unit applies to --gps, --gal, --bds only"},
      {{"--leap-info", "--precision", "3"}, leap_info},
      {{"--leap-info", "--now"}, leap_info},
      {{"--leap-info", "--step", "1d"}, "--step needs --until VALUE..."},
      {{"--leap-info", "--unix-unit", "ms"}, "--unix-unit applies to --unix only"},
      {{"--leap-info", "--html"}, "--html applies to --calendar only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tolmerand: " + c.err + "\n" + kHint);
  }
}

// The synopsis at the top of --help is made from the option table: every
// option the help lists (but --help and --version) is in it, and its lines
// are as wide as the paragraphs below.
TEST(Grammar, SynopsisNamesEveryOptionOfTheHelp) {
  const std::string help = RunTolmerand({"--help"}).out;
  const std::size_t end = help.find("\nConvert one GNSS epoch");
  ASSERT_NE(end, std::string::npos);
  const std::string synopsis = help.substr(0, end);
  std::istringstream lines(synopsis);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  const std::size_t options = help.find("\nOptions:\n");
  ASSERT_NE(options, std::string::npos);
  const std::regex listed("\n  (?:-[hV], )?--([a-z-]+)");
  std::vector<std::string> names;
  for (auto m = std::sregex_iterator(help.begin() + static_cast<std::ptrdiff_t>(options),
                                     help.end(), listed);
       m != std::sregex_iterator(); ++m) {
    const std::string name = (*m)[1];
    if (name == "help" || name == "version") continue;
    names.push_back(name);
    EXPECT_TRUE(std::regex_search(synopsis, std::regex("--" + name + "[ \\]\n]"))) << name;
  }
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "utc");  // the list read from its first option to its last
  EXPECT_EQ(names.back(), "today");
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

// As GNU tools do: --help or --version anywhere on the line (before "--")
// wins over every other argument, the first of the two given.
TEST(Grammar, HelpAndVersionAnywhereOnTheLineWin) {
  const std::string help = RunTolmerand({"--help"}).out;
  const std::string brief = RunTolmerand({"-h"}).out;
  const std::string version = RunTolmerand({"--version"}).out;
  struct Case {
    Args args;
    const std::string& out;
  } cases[] = {
      {{"--help", "4"}, help},
      {{"--gps", "--help"}, help},
      {{"--gps", "2005", "--help"}, help},
      {{"--bogus", "--help"}, help},
      {{"--json", "--csv", "--help"}, help},
      {{"--utc", "--gps", "2005", "0", "-h"}, brief},
      {{"-h", "--help"}, brief},
      {{"--help", "-h"}, help},
      {{"--date", "2018-02-30", "--help"}, help},
      {{"--batch", "--now", "--help"}, help},
      {{"--calendar", "2019-13", "--help"}, help},
      {{"--precision", "12", "--now", "--he"}, help},
      {{"--now", "-V"}, version},
      {{"--leap-seconds", "/nonexistent", "--now", "--version"}, version},
      {{"--version", "--help"}, version},
      {{"--help", "--version"}, help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // After "--" an argument is no option; a value an option takes is its value.
  const RunResult after = RunTolmerand({"--now", "--", "--help"});
  EXPECT_EQ(after.status, 2);
  EXPECT_EQ(after.err, "tolmerand: extra argument '--help'\n" + kHint);
  const RunResult file = RunTolmerand({"--leap-seconds", "--help", "--now"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "tolmerand: --help: cannot open: No such file or directory\n");
}

// A value with a leading '-' ("-5", "-.5") is a form's value, or an unknown
// option '-1' where no form takes it, never a cluster of short options: the
// letters h and V inside it are no --help or --version (a fuzz finding).
TEST(Grammar, AValueWithALeadingMinusIsNeverTakenForHelpOrVersion) {
  struct Case {
    Args args;
    int status;
    std::string err;
  } cases[] = {
      {{"--unix", "-1h"}, 1, "tolmerand: --unix -1h: not a Unix time SECONDS[.FRACTION]\n"},
      {{"--gps", "-1V", "0"}, 1, "tolmerand: --gps -1V 0: GPS week '-1V' not a whole number\n"},
      {{"--mjd", "-.5h"}, 1, "tolmerand: --mjd -.5h: not a Modified Julian Date DAY[.FRACTION]\n"},
      {{"--json", "--doy", "-2016-366Th"},
       1,
       "tolmerand: --doy -2016-366Th: not a day of year YYYY-DDD[THH:MM[:SS[.fff]]]\n"},
      {{"--now", "-1h"}, 2, "tolmerand: unknown option '-1'\n" + kHint},
      {{"--batch", "--gps", "-1V"}, 2, "tolmerand: unknown option '-1'\n" + kHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const RunResult r = RunTolmerand(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// One rule for --utc, the same for every form in every mode: the calendar
// forms and the type codes 1 to 4 read UTC; --unix and --now are UTC anyway
// and --utc changes nothing; the week forms and type 5, whose values are
// never UTC, are a usage error (single epoch, batch with FORM) or a rejected
// line, status 1 (batch without FORM), with the same message.
TEST(UtcRule, OneRuleForEveryFormInEveryMode) {
  enum Rule { kReadsUtc, kIsUtc, kNeverUtc };
  struct Case {
    Args form;
    Rule rule;
  } cases[] = {
      {{"--date", "2018-06-15T12:00"}, kReadsUtc},
      {{"--doy", "2018-166T12:00"}, kReadsUtc},
      {{"--ydec", "2018.5"}, kReadsUtc},
      {{"--mjd", "58284.5"}, kReadsUtc},
      {{"--jd", "2458285"}, kReadsUtc},
      {{"1", "2018", "6", "15"}, kReadsUtc},
      {{"2", "2018", "166"}, kReadsUtc},
      {{"3", "2018.5"}, kReadsUtc},
      {{"4", "58284"}, kReadsUtc},
      {{"--unix", "1529064000.25"}, kIsUtc},
      {{"--now"}, kIsUtc},
      {{"--gps", "2005", "0"}, kNeverUtc},
      {{"--gal", "981", "0"}, kNeverUtc},
      {{"--bds", "649", "0"}, kNeverUtc},
      {{"5", "2005", "5"}, kNeverUtc},
  };
  const auto rows = [](const std::string& out) {
    return out.substr(out.find('\n') + 1);  // after the CSV header
  };
  for (const Case& c : cases) {
    const bool option = c.form[0].rfind("--", 0) == 0;
    const std::string name = option ? c.form[0] : "type " + c.form[0];
    const std::string message = "--utc does not apply to " + name + " (its values are never UTC)";
    std::string values;
    for (std::size_t i = 1; i < c.form.size(); ++i) values += (i > 1 ? " " : "") + c.form[i];
    struct Mode {
      const char* name;
      Args args;
      std::string input;
    };
    std::vector<Mode> modes = {{"single epoch", With(c.form, "--csv"), ""}};
    if (c.form.size() > 1) {
      if (option)
        modes.push_back({"batch with FORM", {"--batch", "--csv", c.form[0]}, values + "\n"});
      modes.push_back({"batch without FORM", {"--batch", "--csv"}, Joined(c.form) + "\n"});
    }
    for (const Mode& m : modes) {
      SCOPED_TRACE(Joined(c.form) + "in " + m.name);
      const RunResult plain = RunTolmerand(m.args, m.input);
      const RunResult utc = RunTolmerand(With(m.args, "--utc"), m.input);
      ASSERT_EQ(plain.status, 0) << plain.err;
      if (c.rule == kNeverUtc && std::string(m.name) == "batch without FORM") {
        EXPECT_EQ(utc.status, 1);
        EXPECT_EQ(utc.err, "tolmerand: line 1: " + message + "\n");
        EXPECT_EQ(rows(utc.out), "");
      } else if (c.rule == kNeverUtc) {
        EXPECT_EQ(utc.status, 2);
        EXPECT_EQ(utc.err, "tolmerand: " + message + "\n" + kHint);
        EXPECT_EQ(utc.out, "");
      } else {
        ASSERT_EQ(utc.status, 0) << utc.err;
        EXPECT_EQ(utc.err, "");
        const std::string plain_row = rows(plain.out), utc_row = rows(utc.out);
        if (c.rule == kIsUtc && c.form[0] != "--now") {
          EXPECT_EQ(utc_row, plain_row);
        } else if (c.rule == kReadsUtc) {
          // Read as UTC, the values give the UTC field what they gave the
          // GPS time (the first).
          std::string utc_field = utc_row;
          for (std::size_t k = 0; k < Column("utc"); ++k)
            utc_field.erase(0, utc_field.find(',') + 1);
          EXPECT_EQ(utc_field.substr(0, utc_field.find(',')),
                    plain_row.substr(0, plain_row.find(',')));
        }
      }
    }
  }
}

}  // namespace
