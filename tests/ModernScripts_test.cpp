// The modern command line for scripts, run as a program: --fields, --format
// and its placeholders, the file-period keys, --add, --since, and ranges
// (--until, --step), their messages and statuses, and the memory of a range
// of a million records.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bulletin_c.h"
#include "modern_run.h"

namespace {

using namespace modern_run;

// The output of a run that must succeed silently.
std::string Out(const Args& args, const std::string& input = "") {
  const RunResult r = RunTolmerand(args, input);
  EXPECT_EQ(r.status, 0) << Joined(args) << r.err;
  EXPECT_EQ(r.err, "") << Joined(args);
  return r.out;
}

// What a run wrote to both streams and its status, as one text.
std::string Outcome(const Args& args, const std::string& input = "") {
  const RunResult r = RunTolmerand(args, input);
  return r.out + r.err + "[" + std::to_string(r.status) + "]";
}

std::string Usage(const std::string& message) {
  return "tolmerand: " + message + "\n" + kHint + "[2]";
}
std::string Invalid(const std::string& message) { return "tolmerand: " + message + "\n[1]"; }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The parts of a file name, as the manual lists them.
const std::vector<std::string> kParts = {"year",   "yy",  "month",       "day",  "hour", "minute",
                                         "second", "doy", "hour_letter", "week", "dow"};

std::string KeyList(bool parts) {
  std::string s;
  for (const std::string& k : kKeys) s += k + " ";
  s += "elapsed";
  if (parts)
    for (const std::string& p : kParts) s += " " + p;
  return s;
}

// ---- --fields -------------------------------------------------------------------

TEST(Fields, OnlyTheseKeysInThisOrderInEveryFormat) {
  const Args epoch = {"--gps", "2005", "481530.5", "--fields", "utc,gps_week,rinex_day_start"};
  EXPECT_EQ(Out(epoch), "utc=2018-06-15T13:45:12.500 gps_week=2005 rinex_day_start=20181660000\n");
  EXPECT_EQ(Out(With(epoch, "--json")),
            "{\"utc\":\"2018-06-15T13:45:12.500\",\"gps_week\":2005,"
            "\"rinex_day_start\":\"20181660000\"}\n");
  EXPECT_EQ(Out(With(epoch, "--csv")),
            "utc,gps_week,rinex_day_start\n2018-06-15T13:45:12.500,2005,20181660000\n");
  EXPECT_EQ(
      Out({"--batch", "--gps", "--fields", "gps_week,rinex_day_start"}, "2005 481530.5\n2005 0\n"),
      "gps_week=2005 rinex_day_start=20181660000\ngps_week=2005 rinex_day_start=20181610000\n");
  EXPECT_EQ(Out({"--batch", "--gps", "--csv", "--fields", "gps_week,utc_provisional"},
                "2005 0\n2006 0\n"),
            "gps_week,utc_provisional\n2005,false\n2006,false\n");
  EXPECT_EQ(Out({"--batch", "--gps", "--json", "--fields", "gps_week,mjd"}, "2005 0\n"),
            "{\"gps_week\":2005,\"mjd\":58279.000000000}\n");
  // Quantities that do not exist at the epoch.
  EXPECT_EQ(Out({"--date", "1970-01-01", "--json", "--fields", "gps_week,utc,gps_time"}),
            "{\"gps_week\":null,\"utc\":null,\"gps_time\":\"1970-01-01T00:00:00.000\"}\n");
  EXPECT_EQ(Out({"--date", "1970-01-01", "--fields", "gps_week,utc"}), "gps_week=- utc=-\n");
  EXPECT_EQ(Out({"--csv", "--date", "1970-01-01", "--fields", "gps_week,utc,rinex2_daily"}),
            "gps_week,utc,rinex2_daily\n,,0010.70\n");
}

// Every field chosen alone is the field of the whole record.
TEST(Fields, EachKeyAloneIsItsFieldOfTheWholeRecord) {
  for (const Args& epoch :
       {Args{"--gps", "2005", "481530.123456789"}, Args{"--date", "1975-06-01"}}) {
    const std::vector<std::string> rows = Split(Out(With(epoch, "--csv")), '\n');
    const std::vector<std::string> keys = Split(rows[0], ',');
    const std::vector<std::string> fields = Split(rows[1], ',');
    ASSERT_EQ(keys, kKeys);
    std::string list;
    for (const std::string& k : kKeys) list += (list.empty() ? "" : ",") + k;
    Args args = epoch;
    args.insert(args.end(), {"--csv", "--fields", list});
    EXPECT_EQ(Out(args), rows[0] + "\n" + rows[1] + "\n");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      Args one = epoch;
      one.insert(one.end(), {"--fields", keys[i]});
      EXPECT_EQ(Out(one), keys[i] + "=" + (fields[i].empty() ? "-" : fields[i]) + "\n");
    }
  }
}

// A CSV row of one field that is missing is "" (RFC 4180): an empty line is
// no row to CSV readers (pandas, Python's csv), so each epoch keeps its row
// in single runs, batches and ranges. GPS week 1982 begins 2017-12-31.
TEST(Fields, ALoneMissingCsvFieldIsAnEmptyQuotedText) {
  struct Case {
    Args args;
    const char* input;
    const char* want;
  } cases[] = {
      {{"--batch", "--date", "--csv", "--fields", "gps_week"}, "1950-01-01\n2018-01-01\n1960-01-01\n",
       "gps_week\n\"\"\n1982\n\"\"\n"},
      {{"--date", "1950-01-01", "--csv", "--fields", "gps_week"}, "", "gps_week\n\"\"\n"},
      {{"--date", "1979-12-30", "--until", "1980-01-13", "--step", "7d", "--csv", "--fields",
        "gps_week"},
       "", "gps_week\n\"\"\n0\n1\n"},
      {{"--date", "2018-06-15", "--csv", "--fields", "file_period"}, "", "file_period\n\"\"\n"},
      // Two fields make a comma: a row already; so do a line number and an error.
      {{"--date", "1950-01-01", "--csv", "--fields", "gps_week,utc"}, "", "gps_week,utc\n,\n"},
      {{"--batch", "--date", "--csv", "--fields", "gps_week", "--line-numbers"},
       "1950-01-01\n2018-01-01\n", "line,gps_week\n1,\n2,1982\n"},
      // Other formats keep their missing texts.
      {{"--date", "1950-01-01", "--fields", "gps_week"}, "", "gps_week=-\n"},
      {{"--date", "1950-01-01", "--json", "--fields", "gps_week"}, "", "{\"gps_week\":null}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Out(c.args, c.input), c.want);
  }
}

// With --on-error keep, the row of a rejected line and of a missing field.
TEST(Fields, ALoneMissingCsvFieldBesideAnErrorIsEmpty) {
  const RunResult r = RunTolmerand(
      {"--batch", "--date", "--csv", "--fields", "gps_week", "--on-error", "keep"},
      "1950-01-01\nxx\n2018-01-01\n");
  const std::vector<std::string> rows = Split(r.out, '\n');
  ASSERT_EQ(rows.size(), 5u) << r.out;
  EXPECT_EQ(rows[0], "gps_week,error");
  EXPECT_EQ(rows[1], ",");
  EXPECT_EQ(rows[2].substr(0, 12), ",--date xx: ");  // the reason as the message gives it
  EXPECT_EQ(rows[3], "1982,");
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(r.status, 1);
}

// A JSON object names each key once: a key twice in --fields is refused.
TEST(Fields, AKeyTwiceIsAUsageErrorNamingIt) {
  for (const Args& args :
       {Args{"--date", "2018-06-15", "--fields", "utc,utc", "--json"},
        Args{"--date", "2018-06-15", "--fields", "gps_week,utc,tai,utc"},
        Args{"--batch", "--gps", "--csv", "--fields", "utc,gps_week,utc"}}) {
    SCOPED_TRACE(Joined(args));
    EXPECT_EQ(Outcome(args, "2005 0\n"), Usage("--fields: key 'utc' given twice"));
  }
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--since", "2018-06-14", "--fields",
                     "elapsed,gps_week,elapsed"}),
            Usage("--fields: key 'elapsed' given twice"));
}

TEST(Fields, AnUnknownKeyIsAUsageErrorListingTheKeys) {
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "gps_wek"}),
            "tolmerand: --fields: unknown key 'gps_wek'; the keys are: " + KeyList(false) +
                "\ntolmerand: did you mean 'gps_week'?\n" + kHint + "[2]");
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "utc,"}),
            Usage("--fields: empty key in 'utc,'; the keys are: " + KeyList(false)));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "doy"}),
            Usage("--fields: unknown key 'doy'; the keys are: " + KeyList(false)));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "utc", "--fields", "tai"}),
            Usage("--fields given twice"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "utc", "--format", "{utc}"}),
            Usage("--fields and --format exclude each other"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--fields", "elapsed"}),
            Usage("the key elapsed needs --since VALUE..."));
  EXPECT_EQ(Outcome({"--calendar", "--fields", "utc"}),
            Usage("--calendar takes no other option or epoch"));
}

// ---- --format ---------------------------------------------------------------------

// File names written out by hand from the naming conventions (RINEX 2.11
// section 4, RINEX 3.04 section 4 and appendix A1, the IGS Long Product
// Filenames), against the templates that make them.
TEST(Format, MakesTheStandardFileNamesAndPaths) {
  struct Case {
    Args epoch;
    const char* format;
    const char* want;
  } cases[] = {
      {{"--gps", "2005", "481530.5"}, "algo{doy}0.{yy}o", "algo1660.18o"},
      {{"--gps", "2005", "481530.5"}, "algo{rinex2_daily}o", "algo1660.18o"},
      {{"--gps", "2005", "481530.5"}, "algo{rinex2_hourly}o.Z", "algo166n.18o.Z"},
      {{"--gps", "2005", "481530.5"}, "algo{doy}{hour_letter}{minute}.{yy}o", "algo166n45.18o"},
      {{"--date", "2018-06-15"},
       "ALGO00CAN_R_{rinex_day_start}_01D_30S_MO.crx.gz",
       "ALGO00CAN_R_20181660000_01D_30S_MO.crx.gz"},
      {{"--gps", "2005", "481530.5"},
       "ALGO00CAN_R_{year}{doy}0000_01D_30S_MO.crx.gz",
       "ALGO00CAN_R_20181660000_01D_30S_MO.crx.gz"},
      {{"--gps", "2005", "481530.5"},
       "IGS0OPSFIN_{rinex_day_start}_01D_15M_ORB.SP3.gz",
       "IGS0OPSFIN_20181660000_01D_15M_ORB.SP3.gz"},
      {{"--date", "2012-06-08T10:20"},
       "ALGO00CAN_R_{rinex_hour_start}_01H_01S_MO.rnx",
       "ALGO00CAN_R_20121601000_01H_01S_MO.rnx"},
      {{"--date", "2012-06-08T10:14:59"},
       "ALGO00CAN_R_{rinex_quarter_start}_15M_01S_GO.rnx",
       "ALGO00CAN_R_20121601000_15M_01S_GO.rnx"},
      {{"--gps", "2005", "481530.5"}, "igs{week}{dow}.sp3.Z", "igs20055.sp3.Z"},
      {{"--gps", "2005", "481530.5"}, "igs{igs_wwwwd}.sp3.Z", "igs20055.sp3.Z"},
      {{"--gps", "2005", "481530.5"},
       "gnss/data/daily/{year}/{doy}/{yy}o/",
       "gnss/data/daily/2018/166/18o/"},
      {{"--gps", "2005", "481530.5"}, "{week}/{year}/{doy}", "2005/2018/166"},
      {{"--date", "2018-01-05"}, "{year}/{doy}", "2018/005"},
      {{"--gps", "998", "0"}, "igs{week}{dow}.sp3", "igs09980.sp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Args args = c.epoch;
    args.insert(args.end(), {"--format", c.format});
    EXPECT_EQ(Out(args), std::string(c.want) + "\n");
  }
}

// {key} is the field as the CSV row writes it ("-" where CSV leaves it empty),
// for every key, at an epoch with every quantity and one without the weeks.
TEST(Format, EveryKeyIsItsFieldOfTheRecord) {
  std::string all;
  for (const std::string& k : kKeys) all += (all.empty() ? "{" : "|{") + k + "}";
  for (const Args& epoch :
       {Args{"--gps", "2005", "481530.123456789"}, Args{"--date", "1975-06-01T01:02:03.5"}}) {
    const std::vector<std::string> rows = Split(Out(With(epoch, "--csv")), '\n');
    std::vector<std::string> fields = Split(rows[1], ',');
    for (std::string& f : fields)
      if (f.empty()) f = "-";
    Args args = epoch;
    args.insert(args.end(), {"--format", all});
    std::string want;
    for (const std::string& f : fields) want += (want.empty() ? "" : "|") + f;
    EXPECT_EQ(Out(args), want + "\n");
  }
}

TEST(Format, EveryFileNamePartAndEveryFormat) {
  const Args epoch = {"--gps", "2005", "481530.5"};  // 2018-06-15T13:45:30.5 GPS, Friday
  struct Case {
    const char* format;
    const char* want;
  } cases[] = {
      {"{year}", "2018"},
      {"{yy}", "18"},
      {"{month}", "06"},
      {"{day}", "15"},
      {"{hour}", "13"},
      {"{minute}", "45"},
      {"{second}", "30"},
      {"{doy}", "166"},
      {"{hour_letter}", "n"},
      {"{week}", "2005"},
      {"{dow}", "5"},
      {"{month:.0}/{day:.0}", "6/15"},
      {"{second:.1}", "30.5"},
      {"{gps_week:06}", "002005"},
      {"{gps_week:6}|", "  2005|"},
      {"{gps_week:<6}|", "2005  |"},
      {"{weekday:>8}|", "  Friday|"},
      {"{weekday:8}|", "Friday  |"},
      {"{second_of_day:.1}", "49530.5"},
      {"{second_of_day:.0}", "49530"},
      {"{second_of_day:012.1}", "0000049530.5"},
      {"{gps_second_of_week:.0}", "481530"},
      {"{mjd:.3}", "58284.573"},
      {"{mjd:.0}", "58285"},  // a measure rounds: 0.573 of a day
      {"{jd:.1}", "2458285.1"},
      {"{decimal_year:.2}", "2018.45"},
      {"{unix:.0}", "1529070312"},
      {"{mjd:.12}", "58284.573269675926"},  // 49530.5 / 86400 = 0.573269675925925...
      {"{{{doy}}}", "{166}"},
      {"a\\tb\\\\c", "a\tb\\c"},
      {"{doy}\\n{yy}", "166\n18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Args args = epoch;
    args.insert(args.end(), {"--format", c.format});
    EXPECT_EQ(Out(args), std::string(c.want) + "\n");
  }
  // Before GPS week 0 there is no week nor GPS day of week.
  EXPECT_EQ(Out({"--date", "1979-12-31", "--format", "{year}{doy} {week} {dow:03}|"}),
            "1979365 -   -|\n");
}

TEST(Format, BatchLinesGiveOneLineEach) {
  EXPECT_EQ(Out({"--batch", "--gps", "--format", "igs{week}{dow}.sp3"}, "2005 481530.5\n1023 0\n"),
            "igs20055.sp3\nigs10230.sp3\n");
  EXPECT_EQ(Out({"--batch", "--format", "{year}/{doy}"}, "--date 2018-06-15\n1 2016 12 31\n"),
            "2018/166\n2016/366\n");
}

TEST(Format, UnknownPlaceholdersAndBadFormatsAreUsageErrors) {
  const std::string keys = "; the keys are: " + KeyList(true);
  const std::string syntax =
      ": [<|>][0][WIDTH][.DECIMALS] expected, WIDTH at most 99, DECIMALS at most 18";
  struct Case {
    const char* format;
    std::string message;
  } cases[] = {
      {"{gps_wek}", "--format: unknown placeholder {gps_wek} at column 1" + keys +
                        "\ntolmerand: did you mean 'gps_week'?"},
      {"algo{DOY}0", "--format: unknown placeholder {DOY} at column 5" + keys +
                         "\ntolmerand: did you mean 'doy'?"},
      {"{}", "--format: unknown placeholder {} at column 1" + keys},
      {"{doy:x}", "--format: bad FORMAT in {doy:x}" + syntax},
      {"{doy:.19}", "--format: bad FORMAT in {doy:.19}" + syntax},
      {"{weekday:.2}", "--format: decimals in {weekday:.2}: weekday is a text, not a number"},
      {"{utc:030}", "--format: zero fill in {utc:030}: utc is a text, not a number"},
      {"{doy", "--format: unclosed placeholder at column 1: {doy"},
      {"a}", "--format: single '}' at column 2: write }} for a brace"},
      {"\\x", "--format: unknown escape \\x at column 1 (escapes: \\t \\n \\\\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Outcome({"--date", "2018-06-15", "--format", c.format}), Usage(c.message));
  }
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--format", "{utc}", "--json"}),
            Usage("--format and --json exclude each other"));
  EXPECT_EQ(Outcome({"--csv", "--date", "2018-06-15", "--format", "{utc}"}),
            Usage("--csv and --format exclude each other"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--format", "{utc}", "--format", "{tai}"}),
            Usage("--format given twice"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--format", "{elapsed}"}),
            Usage("the key elapsed needs --since VALUE..."));
}

// Every number key gives its exact value with .DECIMALS: the record's own
// field read back (at 9 decimals, and its measures at theirs) for every key
// JSON writes as a number, at an epoch where every key has one.
TEST(Format, EveryNumberKeyGivesItsValueWithDecimals) {
  // A file name gives every key a value; a second of week with nine decimals
  // gives every one but the file's period and sampling.
  struct Epoch {
    Args args;
    std::size_t numbers;  // the keys JSON writes as numbers
  } epochs[] = {
      {{"--file-name", "IGS0OPSFIN_20181661345_01D_30S_ORB.SP3", "--since",
        "IGS0OPSFIN_20181650000_01D_30S_ORB.SP3", "--precision", "9"},
       28},  // every key but the texts and utc_provisional
      {{"--gps", "2005", "481530.123456789", "--since", "2004", "0.5"}, 26},
  };
  for (const Epoch& epoch : epochs) {
    SCOPED_TRACE(Joined(epoch.args));
    std::string json = Out(With(epoch.args, "--json"));  // its own texts, not a double's
    ASSERT_EQ(json.substr(0, 2), "{\"");
    json = json.substr(1, json.size() - 3);  // the fields "key":value, no quote or comma in one
    std::size_t numbers = 0;
    for (const std::string& field : Split(json, ',')) {
      const std::size_t colon = field.find(':');
      const std::string key = field.substr(1, colon - 2);
      const std::string text = field.substr(colon + 1);
      if (text[0] == '"' || text == "true" || text == "false" || text == "null") continue;
      const std::size_t point = text.find('.');
      const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
      Args args = epoch.args;
      args.insert(args.end(), {"--format", "{" + key + ":." + std::to_string(decimals) + "}"});
      EXPECT_EQ(Out(args), text + "\n") << key;
      ++numbers;
    }
    EXPECT_EQ(numbers, epoch.numbers);
  }
  // The values by hand: GPS seconds as astropy's "gps" format gives them
  // (Time("2018-06-15T13:45:30.5", scale="tai") + 19 s ...: 1213105530.5),
  // the NavIC week as the IRNSS ICD counts it (from 1999-08-22, as Galileo:
  // 2005 - 1024), the file name's period and sampling.
  struct Case {
    Args args;
    const char* format;
    const char* want;
  } cases[] = {
      {{"--gps", "2005", "481530.5"}, "{gps_seconds:.3}|{irn_week:.0}|{irn_second_of_week:.1}",
       "1213105530.500|981|481530.5"},
      {{"--gps", "2005", "481530.5"}, "{gal_week:.0} {bds_week:.0} {gps_seconds:.0}",
       "981 649 1213105530"},
      {{"--file-name", "IGS0OPSFIN_20181660000_01D_15M_ORB.SP3"},
       "{file_period:.0} {file_sampling:.3}", "86400 900.000"},
      {{"--file-name", "algo1660.18o"}, "{file_period:.1}|{file_sampling:.1}", "86400.0|-"},
      {{"--utc", "--date", "2018-06-15"}, "{glonass_n4:.0} {glonass_nt:.1}", "6 897.0"},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    args.insert(args.end(), {"--format", c.format});
    EXPECT_EQ(Out(args), std::string(c.want) + "\n") << c.format;
  }
}

// The help names every placeholder of a file name.
TEST(Format, HelpNamesEveryPart) {
  const std::string help = Out({"--help"});
  for (const std::string& p : kParts) EXPECT_NE(help.find("{" + p + "}"), std::string::npos) << p;
  for (const char* option : {"--fields", "--format", "--add", "--since", "--until", "--step"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Every worked example of the help's templates, run on the epoch it names.
TEST(Format, TheHelpsWorkedExamplesHold) {
  const std::string help = Out({"--help"});
  const std::size_t begin = help.find("Templates (--format) at");
  const std::size_t end = help.find("The file-name parts are GPS time");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::vector<std::string> lines = Split(help.substr(begin, end - begin), '\n');
  const Args epoch = {"--gps", "2005", "481530.5"};
  std::size_t examples = 0;
  std::string pending;  // a template whose result is on the next line
  auto check = [&](const std::string& format, const std::string& want) {
    SCOPED_TRACE(format);
    Args args = epoch;
    args.insert(args.end(), {"--format", format});
    EXPECT_EQ(Out(args), want + "\n");
    ++examples;
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    if (w.size() == 2 && w[0] == "->") {
      check(pending, w[1]);
    } else if (w.size() == 3 && w[1] == "->") {
      check(w[0], w[2]);
    } else if (w.size() == 1) {
      pending = w[0];
    } else {
      ASSERT_EQ(w.size() % 2, 0u) << lines[i];
      for (std::size_t k = 0; k < w.size(); k += 2) check(w[k], w[k + 1]);
    }
  }
  EXPECT_EQ(examples, 22u);
}

// ---- --add --------------------------------------------------------------------------

// 23:59:59 UTC on the eve of every leap second of IERS Bulletin C, + 1 s is
// the leap second, + 2 s midnight; the elapsed time from the eve counts it.
TEST(Add, CountsEveryLeapSecondOfBulletinC) {
  for (std::size_t i = 1; i < std::size(kBulletinC); ++i) {
    const BulletinCLeap& l = kBulletinC[i];
    const sys_days first_day = sys_days(year{l.year} / month{l.month} / 1);
    const std::string eve = Iso(first_day - seconds{1}).substr(0, 19);
    const std::string midnight = Iso(first_day);
    SCOPED_TRACE(eve);
    EXPECT_EQ(Out({"--utc", "--date", eve, "--add", "2s", "--since", eve, "--format",
                   "{utc} {elapsed} {gps_minus_utc}"}),
              midnight + " 2.000 " + std::to_string(l.tai_minus_utc - 19) + "\n");
    EXPECT_EQ(Out({"--utc", "--date", eve, "--add", "1s", "--format", "{utc}"}),
              eve.substr(0, 17) + "60.000\n");
    EXPECT_EQ(
        Out({"--utc", "--date", eve, "--since", midnight.substr(0, 19), "--fields", "elapsed"}),
        "elapsed=-2.000\n");
    EXPECT_EQ(Out({"--utc", "--date", midnight.substr(0, 19), "--add", "-2s", "--format", "{utc}"}),
              eve + ".000\n");
  }
}

TEST(Add, CrossesTheGpsRolloversTheYearEndsAndTheMonthEnds) {
  struct Case {
    Args args;
    const char* want;
  } cases[] = {
      {{"--gps", "1023", "604799", "--add", "1s", "--fields",
        "gps_time,gps_week,gps_week_10bit,gps_rollovers,gal_week"},
       "gps_time=1999-08-22T00:00:00.000 gps_week=1024 gps_week_10bit=0 gps_rollovers=1 "
       "gal_week=0"},
      {{"--gps", "2047", "604799.999999999", "--add", "1ns", "--fields",
        "gps_time,gps_week_10bit,gps_rollovers"},
       "gps_time=2019-04-07T00:00:00.000000000 gps_week_10bit=0 gps_rollovers=2"},
      {{"--gps", "2048", "0", "--add", "-1ns", "--fields", "gps_time,gps_week,gps_week_10bit"},
       "gps_time=2019-04-06T23:59:59.999999999 gps_week=2047 gps_week_10bit=1023"},
      {{"--date", "2016-12-31T23:59:59.5", "--add", "0.5s", "--fields",
        "gps_time,day_of_year,rinex2_daily"},
       "gps_time=2017-01-01T00:00:00.000 day_of_year=1 rinex2_daily=0010.17"},
      {{"--date", "2000-12-31T12:00", "--add", "1d", "--fields", "gps_time,day_of_year"},
       "gps_time=2001-01-01T12:00:00.000 day_of_year=1"},
      {{"--date", "2000-02-28T12:00", "--add", "36h", "--fields", "gps_time"},
       "gps_time=2000-03-01T00:00:00.000"},
      {{"--date", "2018-06-15", "--add", "1d", "--add", "-2h", "--fields", "gps_time"},
       "gps_time=2018-06-15T22:00:00.000"},
      {{"--date", "2018-06-15", "--add", "1us", "--fields", "gps_time"},
       "gps_time=2018-06-15T00:00:00.000001"},
      {{"--date", "2018-06-15", "--add", "2w", "--fields", "gps_week"}, "gps_week=2007"},
      {{"--mjd", "58284", "--add", "90s", "--fields", "mjd"}, "mjd=58284.001041667"},
      // Calendar months: the day kept within the month; on the calendar of
      // UTC when the values are UTC.
      {{"--date", "2018-01-31", "--add", "1mo", "--fields", "gps_time"},
       "gps_time=2018-02-28T00:00:00.000"},
      {{"--date", "2016-02-29", "--add", "1y", "--fields", "gps_time"},
       "gps_time=2017-02-28T00:00:00.000"},
      {{"--utc", "--date", "2016-12-01", "--add", "1mo", "--fields", "utc"},
       "utc=2017-01-01T00:00:00.000"},
      {{"--date", "2016-12-01", "--add", "1mo", "--fields", "gps_time,utc"},
       "gps_time=2017-01-01T00:00:00.000 utc=2016-12-31T23:59:43.000"},
      {{"--unix", "1480550400", "--add", "1mo", "--fields", "utc"}, "utc=2017-01-01T00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Out(c.args), std::string(c.want) + "\n");
  }
}

TEST(Add, RefusesLeavingTheRangeAndWhatIsNoDuration) {
  const std::string range =
      "it moves the epoch out of 1901-01-01T00:00:00.000000000 .. 2199-12-31T23:59:59.999999999 "
      "GPS";
  EXPECT_EQ(Outcome({"--date", "2199-12-31T23:59:59.999999999", "--add", "1ns"}),
            Invalid("--add 1ns: " + range));
  EXPECT_EQ(Outcome({"--date", "1901-01-01", "--add", "-1ns"}), Invalid("--add -1ns: " + range));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--add", "200y", "--add", "100y"}),
            Invalid("--add 200y --add 100y: " + range));
  EXPECT_EQ(Outcome({"--utc", "--date", "2016-12-31T23:59:60", "--add", "1mo"}),
            Invalid("--add 1mo: it moves the epoch to a second 60 of a UTC day without a leap "
                    "second"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--add", "5x"}),
            Usage("--add 5x: unknown unit 'x' in 5x (units: ns us ms s m min h d w mo y)"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--add", "0.1ns"}),
            Usage("--add 0.1ns: 0.1ns is not a whole number of nanoseconds"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--add", "200y", "--add", "200y"}),
            Usage("--add 200y --add 200y: the durations add up to more than 300 years of months "
                  "or 292 years of fixed units"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--add"}),
            Usage("missing value: --add takes DURATION"));
}

// --now --add -1d: yesterday on GPS time, by the system clock read before
// and after the run (GPS = UTC + 18 s since 2017).
TEST(Add, YesterdayFromTheSystemClock) {
  auto yesterday = [] {
    const sys_days d = floor<days>(system_clock::now() + seconds{18} - days{1});
    const year_month_day ymd{d};
    char s[16];
    std::snprintf(s, sizeof s, "%04d/%03d", static_cast<int>(ymd.year()),
                  static_cast<int>((d - sys_days(ymd.year() / 1 / 1)).count()) + 1);
    return std::string(s) + "\n";
  };
  const std::string before = yesterday();
  const std::string got = Out({"--now", "--add", "-1d", "--format", "{year}/{doy}"});
  const std::string after = yesterday();
  EXPECT_TRUE(got == before || got == after) << got << before;
}

TEST(Add, MovesEveryBatchLine) {
  EXPECT_EQ(Out({"--batch", "--date", "--add", "1d", "--format", "{gps_time}"},
                "2018-06-15\n2016-12-31T23:59:59.5\n"),
            "2018-06-16T00:00:00.000\n2017-01-01T23:59:59.500\n");
  const RunResult r =
      RunTolmerand({"--batch", "--date", "--add", "1d", "--fields", "gps_time"}, "2199-12-31\n");
  EXPECT_EQ(r.err,
            "tolmerand: line 1: --add: it moves the epoch out of 1901-01-01T00:00:00.000000000 .. "
            "2199-12-31T23:59:59.999999999 GPS\n");
  EXPECT_EQ(r.status, 1);
}

// ---- --since ---------------------------------------------------------------------------

TEST(Since, ElapsedSiSecondsBothWays) {
  struct Case {
    Args args;
    const char* want;
  } cases[] = {
      {{"--gps", "2005", "0", "--since", "2004", "0", "--json", "--fields", "elapsed"},
       "{\"elapsed\":604800.000}"},
      {{"--gps", "2004", "0", "--since", "2005", "0", "--json", "--fields", "elapsed"},
       "{\"elapsed\":-604800.000}"},
      {{"--date", "2018-06-15", "--add", "1h", "--since", "2018-06-15", "--fields", "elapsed"},
       "elapsed=3600.000"},
      {{"--date", "2018-06-15", "--since", "2018-06-14T23:59:59.999999999", "--fields", "elapsed"},
       "elapsed=0.000000001"},
      {{"--date", "2018-06-14T23:59:59.999999999", "--since", "2018-06-15", "--fields", "elapsed"},
       "elapsed=-0.000000001"},
      {{"--date", "2018-06-15", "--since", "2018-06-15T00:00:01.5", "--format",
        "{elapsed} {elapsed:.0} {elapsed:.3}"},
       "-1.500 -2 -1.500"},
      // The whole range: more nanoseconds than a signed 64-bit count holds.
      {{"--date", "2199-12-31T23:59:59.999999999", "--since", "1901-01-01", "--format",
        "{elapsed}"},
       "9435571199.999999999"},
      {{"--date", "1901-01-01", "--since", "2199-12-31T23:59:59.999999999", "--format",
        "{elapsed}"},
       "-9435571199.999999999"},
      // UTC 1972-01-01 to 2017-01-01: 16437 days and the 27 leap seconds between.
      {{"--utc", "--date", "2017-01-01", "--since", "1972-01-01", "--format", "{elapsed}"},
       "1420156827.000"},
      {{"--gal", "0", "0", "--since", "0", "0", "--fields", "elapsed"}, "elapsed=0.000"},
  };
  EXPECT_EQ((sys_days(year{2017} / 1 / 1) - sys_days(year{1972} / 1 / 1)).count(), 16437);
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    EXPECT_EQ(Out(c.args), std::string(c.want) + "\n");
  }
}

// elapsed is a duration: rounded to the nearest at its decimals, a half
// away from zero (the time from A to B is minus that from B to A), never
// "-0.000"; the same in the record and in {elapsed:.N}.
TEST(Since, ElapsedIsRoundedToTheNearestAHalfAwayFromZero) {
  struct Case {
    const char* epoch;
    const char* since;
    const char* want;  // elapsed at 3 decimals, then {elapsed:.3} {elapsed:.0}
  } cases[] = {
      {"2018-06-15T00:00:00.9999", "2018-06-15T00:00:01", "0.000 0.000 0"},
      {"2018-06-15T00:00:01", "2018-06-15T00:00:00.9999", "0.000 0.000 0"},
      {"2018-06-15T00:00:00.9995", "2018-06-15T00:00:01", "-0.001 -0.001 0"},
      {"2018-06-15T00:00:01", "2018-06-15T00:00:00.9995", "0.001 0.001 0"},
      {"2018-06-15T00:00:00.99951", "2018-06-15T00:00:01", "0.000 0.000 0"},
      {"2018-06-15T00:00:01.9996", "2018-06-15", "2.000 2.000 2"},
      {"2018-06-15", "2018-06-15T00:00:01.9996", "-2.000 -2.000 -2"},
      {"2018-06-15", "2018-06-15T00:00:00.5", "-0.500 -0.500 -1"},
      {"2018-06-15", "2018-06-14T23:59:59.5", "0.500 0.500 1"},
      {"2018-06-15", "2018-06-15T00:00:00.4999999", "-0.500 -0.500 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.epoch) + " since " + c.since);
    EXPECT_EQ(Out({"--date", c.epoch, "--since", c.since, "--precision", "3", "--format",
                   "{elapsed} {elapsed:.3} {elapsed:.0}"}),
              std::string(c.want) + "\n");
  }
  EXPECT_EQ(Out({"--date", "2018-06-15T00:00:00.9999", "--since", "2018-06-15T00:00:01",
                 "--precision", "3", "--json", "--fields", "elapsed"}),
            "{\"elapsed\":0.000}\n");
  EXPECT_EQ(Out({"--gps", "2005", "0.0004", "--since", "2005", "0.001", "--precision", "3",
                 "--fields", "elapsed"}),
            "elapsed=-0.001\n");
}

TEST(Since, ElapsedFollowsTheOtherKeysInEveryFormat) {
  const Args args = {"--gps", "2005", "481530.5", "--since", "2005", "478130.5"};
  const Json j = Record(args);
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  std::vector<std::string> want = kKeys;
  want.push_back("elapsed");
  EXPECT_EQ(keys, want);
  EXPECT_EQ(j["elapsed"], 3400.0);
  const std::string text = Out(args);
  EXPECT_EQ(text.substr(text.rfind("IGS week/day")),
            "IGS week/day    20055\nElapsed         3400.000 s\n");
  const std::vector<std::string> csv = Split(Out(With(args, "--csv")), '\n');
  EXPECT_EQ(csv[0].substr(csv[0].rfind(',')), ",elapsed");
  EXPECT_EQ(csv[1].substr(csv[1].rfind(',')), ",3400.000");
  EXPECT_EQ(Out({"--batch", "--gps", "--since", "2005", "0", "--fields", "elapsed"},
                "2005 1\n2005 0.5\n2004 604799\n"),
            "elapsed=1.000\nelapsed=0.500\nelapsed=-1.000\n");
}

TEST(Since, MessagesAndStatuses) {
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--since", "2018-02-30"}),
            Invalid("--since: --date 2018-02-30: day 30 outside 01..28 of 2018-02"));
  EXPECT_EQ(
      Outcome({"--date", "2018-06-15", "--since"}),
      Usage("missing value: --since takes YYYY-MM-DD[THH:MM[:SS[.fff]]], the values of --date"));
  EXPECT_EQ(Outcome({"--since", "2005", "--gps", "2005", "0"}),
            Usage("missing value: --since takes WEEK SOW, the values of --gps"));
  EXPECT_EQ(Outcome({"--now", "--since", "x"}),
            Usage("--since: --now takes no values to give a second epoch"));
  EXPECT_EQ(Outcome({"--date", "2018-06-15", "--since", "2018-06-14", "--since", "2018-06-13"}),
            Usage("--since given twice"));
  EXPECT_EQ(Outcome({"--batch", "--since", "2018-06-14"}),
            Usage("--since takes the values of the input form: give a form option (--date, --gps, "
                  "...)"));
}

// ---- Ranges --------------------------------------------------------------------------

TEST(Range, ListsTheFilesOfAnInterval) {
  EXPECT_EQ(Out({"--date", "2018-06-10", "--until", "2018-06-16", "--step", "1d", "--format",
                 "algo{rinex2_daily}o"}),
            Lines({"algo1610.18o", "algo1620.18o", "algo1630.18o", "algo1640.18o", "algo1650.18o",
                   "algo1660.18o", "algo1670.18o"}));
  std::vector<std::string> hourly;
  for (char h = 'a'; h <= 'x'; ++h) hourly.push_back(std::string("algo166") + h + ".18o");
  EXPECT_EQ(Out({"--date", "2018-06-15", "--until", "2018-06-15T23:59:59", "--step", "1h",
                 "--format", "algo{rinex2_hourly}o"}),
            Lines(hourly));
  EXPECT_EQ(
      Out({"--date", "2018-06-15T13:00", "--until", "2018-06-15T13:59", "--step", "15m", "--format",
           "ALGO00CAN_R_{rinex_quarter_start}_15M_01S_MO.rnx"}),
      Lines({"ALGO00CAN_R_20181661300_15M_01S_MO.rnx", "ALGO00CAN_R_20181661315_15M_01S_MO.rnx",
             "ALGO00CAN_R_20181661330_15M_01S_MO.rnx", "ALGO00CAN_R_20181661345_15M_01S_MO.rnx"}));
}

TEST(Range, CrossesAMonthEndAYearEndAndALeapSecond) {
  EXPECT_EQ(Out({"--date", "2018-06-29", "--until", "2018-07-02", "--step", "1d", "--format",
                 "{year}/{doy} {month}-{day}"}),
            Lines({"2018/180 06-29", "2018/181 06-30", "2018/182 07-01", "2018/183 07-02"}));
  EXPECT_EQ(Out({"--date", "2016-12-30", "--until", "2017-01-02", "--step", "1d", "--format",
                 "{rinex_day_start}"}),
            Lines({"20163650000", "20163660000", "20170010000", "20170020000"}));
  EXPECT_EQ(Out({"--utc", "--date", "2016-12-31T23:59:58", "--until", "2017-01-01T00:00:01",
                 "--step", "1s", "--format", "{utc}"}),
            Lines({"2016-12-31T23:59:58.000", "2016-12-31T23:59:59.000", "2016-12-31T23:59:60.000",
                   "2017-01-01T00:00:00.000", "2017-01-01T00:00:01.000"}));
  EXPECT_EQ(
      Out({"--date", "2018-01-31", "--until", "2018-06-30", "--step", "1mo", "--format",
           "{gps_time}"}),
      Lines({"2018-01-31T00:00:00.000", "2018-02-28T00:00:00.000", "2018-03-31T00:00:00.000",
             "2018-04-30T00:00:00.000", "2018-05-31T00:00:00.000", "2018-06-30T00:00:00.000"}));
  EXPECT_EQ(Out({"--date", "2018-06-10", "--add", "12h", "--until", "2018-06-12", "--step", "1d",
                 "--format", "{gps_time}"}),
            Lines({"2018-06-10T12:00:00.000", "2018-06-11T12:00:00.000"}));
}

// A yearly range of UTC from a leap second: each year that ends without one
// (IERS Bulletin C) gets the message of a batch line holding that 23:59:60,
// the step's number for the line's, and the range goes on: the epochs of the
// years that end with one, status 1.
TEST(Range, EachStepToAUtcSecondThatDoesNotExistIsReportedAndTheRangeGoesOn) {
  std::string out = "utc\n", err;
  for (int year = 1972; year <= 1995; ++year) {
    const std::string second = std::to_string(year) + "-12-31T23:59:60";
    const bool leap =
        std::any_of(std::begin(kBulletinC), std::end(kBulletinC),
                    [&](const BulletinCLeap& l) { return l.year == year + 1 && l.month == 1; });
    if (leap) {
      out += second + ".000\n";
      continue;
    }
    const RunResult line = RunTolmerand({"--batch", "--utc", "--date"}, second + "\n");
    const std::string prefix = "tolmerand: line 1: ";
    ASSERT_EQ(line.err.substr(0, prefix.size()), prefix);
    err += "tolmerand: epoch " + std::to_string(year - 1971) +
           " of the range: " + line.err.substr(prefix.size());
  }
  EXPECT_EQ(Outcome({"--utc", "--date", "1972-12-31T23:59:60", "--until", "1995-12-31T23:59:60",
                     "--step", "1y", "--csv", "--fields", "utc"}),
            out + err + "[1]");
  // A fraction of the second, at the end of June.
  const RunResult line = RunTolmerand({"--batch", "--utc", "--date"}, "1984-06-30T23:59:60.5\n");
  EXPECT_EQ(Outcome({"--utc", "--date", "1983-06-30T23:59:60.5", "--until", "1985-07-01", "--step",
                     "1y", "--format", "{utc}"}),
            "1983-06-30T23:59:60.500\n1985-06-30T23:59:60.500\n"
            "tolmerand: epoch 2 of the range: " +
                line.err.substr(std::string("tolmerand: line 1: ").size()) + "[1]");
}

TEST(Range, WritesBatchRecordsInEveryFormat) {
  EXPECT_EQ(
      Out({"--date", "2018-06-10", "--until", "2018-06-11", "--step", "1d", "--json", "--fields",
           "gps_week,gps_day_of_week"}),
      "{\"gps_week\":2005,\"gps_day_of_week\":0}\n{\"gps_week\":2005,\"gps_day_of_week\":1}\n");
  EXPECT_EQ(Out({"--csv", "--date", "2018-06-10", "--until", "2018-06-11", "--step", "1d",
                 "--fields", "day_of_year"}),
            "day_of_year\n161\n162\n");
  // Without --fields, the records of a batch: key=value lines, CSV rows.
  const RunResult text =
      RunTolmerand({"--date", "2018-06-10", "--until", "2018-06-11", "--step", "1d"});
  const RunResult batch = RunTolmerand({"--batch", "--date"}, "2018-06-10\n2018-06-11\n");
  EXPECT_EQ(text.out, batch.out);
  const RunResult csv =
      RunTolmerand({"--csv", "--date", "2018-06-10", "--until", "2018-06-11", "--step", "1d"});
  EXPECT_EQ(csv.out, RunTolmerand({"--batch", "--csv", "--date"}, "2018-06-10\n2018-06-11\n").out);
  EXPECT_EQ(Out({"--date", "2018-06-10", "--until", "2018-06-11", "--step", "1d", "--since",
                 "2018-06-09", "--fields", "elapsed"}),
            "elapsed=86400.000\nelapsed=172800.000\n");
  // The end of the time range ends a range.
  EXPECT_EQ(Out({"--date", "2199-12-31T23:59:59.999999998", "--until",
                 "2199-12-31T23:59:59.999999999", "--step", "1ns", "--format", "{second_of_day}"}),
            Lines({"86399.999999998", "86399.999999999"}));
}

TEST(Range, RefusesEmptyRangesStepsNotPositiveAndMissingHalves) {
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-10", "--step", "1d"}),
            Invalid("--until 2018-06-10: empty range: the end lies before the first epoch"));
  EXPECT_EQ(
      Outcome({"--date", "2018-06-16", "--add", "1ns", "--until", "2018-06-16", "--step", "1d"}),
      Invalid("--until 2018-06-16: empty range: the end lies before the first epoch"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--step", "0s"}),
            Usage("--step 0s: the step must be positive"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--step", "-1d"}),
            Usage("--step -1d: the step must be positive"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-17"}),
            Usage("--until needs --step DURATION or --cover DURATION"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--step", "1d"}),
            Usage("--step needs --until VALUE..."));
  EXPECT_EQ(Outcome({"--batch", "--date", "--until", "2018-06-17", "--step", "1d"}),
            Usage("--until makes a range from one epoch: not with --batch"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-02-30", "--step", "1d"}),
            Invalid("--until: --date 2018-02-30: day 30 outside 01..28 of 2018-02"));
}

// ---- The periods that cover an interval (--cover) ----------------------------------

// GPS - UTC at an instant of UTC by IERS Bulletin C: TAI - UTC of the last
// leap second not after it, less the 19 s of TAI - GPS.
std::chrono::seconds GpsMinusUtc(std::chrono::sys_seconds utc) {
  using namespace std::chrono;
  std::int32_t tai_minus_utc = 0;
  for (const BulletinCLeap& leap : kBulletinC)
    if (sys_days{year{leap.year} / month{leap.month} / 1} <= utc)
      tai_minus_utc = leap.tai_minus_utc;
  return seconds{tai_minus_utc - 19};
}

// The starts of the periods of `length` (a week, or a divisor of a day) that
// hold an instant from `from` to `until` (GPS calendar times as sys_seconds:
// the GPS calendar has no leap seconds), by std::chrono's calendar: the day
// by floor<days>, the week back to its Sunday by weekday, the time of day cut
// to a multiple of the length; then one length after another while not after
// `until`. Each as {gps_time}, three decimals.
std::string ChronoCover(std::chrono::sys_seconds from, std::chrono::sys_seconds until,
                        std::chrono::seconds length) {
  using namespace std::chrono;
  const sys_days day_of = floor<days>(from);
  sys_seconds start = length == weeks{1} ? sys_seconds{day_of - (weekday{day_of} - Sunday)}
                                         : day_of + (from - day_of) / length * length;
  std::string out;
  for (; start <= until; start += length) {
    const sys_days d = floor<days>(start);
    const year_month_day ymd{d};
    const hh_mm_ss<seconds> hms{start - d};
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02u-%02uT%02lld:%02lld:%02lld.000\n",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long long>(hms.hours().count()),
                  static_cast<long long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    out += line;
  }
  return out;
}

TEST(Cover, EveryPeriodFromItsStartAcrossDaysWeeksYearsAndALeapSecond) {
  using namespace std::chrono;
  struct Case {
    const char* from;  // --date values; with `utc`, UTC
    const char* until;
    const char* cover;
    bool utc;
    sys_seconds from_time, until_time;  // the same instants, on their scale
    seconds length;
  };
  constexpr auto D = [](int y, unsigned m, unsigned d) { return sys_days{year{y} / m / d}; };
  const Case cases[] = {
      // The files of a receiver log: days 059, 060 and 061 of 2024.
      {"2024-02-28T22:00", "2024-03-01T02:00", "1d", false, D(2024, 2, 28) + 22h,
       D(2024, 3, 1) + 2h, days{1}},
      {"2024-02-29T23:50", "2024-03-01T00:20", "15m", false, D(2024, 2, 29) + 23h + 50min,
       D(2024, 3, 1) + 20min, 15min},
      {"2024-02-29T23:50", "2024-03-01T00:20", "30m", false, D(2024, 2, 29) + 23h + 50min,
       D(2024, 3, 1) + 20min, 30min},
      // The year end, closed at a period's start: 01:00 holds the hour 01.
      {"2023-12-31T22:30", "2024-01-01T01:00", "1h", false, D(2023, 12, 31) + 22h + 30min,
       D(2024, 1, 1) + 1h, 1h},
      {"2023-12-31T21:59:59", "2024-01-01T04:00", "2h", false, D(2023, 12, 31) + 21h + 59min + 59s,
       D(2024, 1, 1) + 4h, 2h},
      {"2023-12-31T05:00", "2024-01-01T05:59:59", "3h", false, D(2023, 12, 31) + 5h,
       D(2024, 1, 1) + 5h + 59min + 59s, 3h},
      {"2023-12-30T13:00", "2024-01-01T00:00", "6h", false, D(2023, 12, 30) + 13h, D(2024, 1, 1),
       6h},
      {"2023-12-31T11:59:59", "2024-01-01T12:00", "12h", false, D(2023, 12, 31) + 11h + 59min + 59s,
       D(2024, 1, 1) + 12h, 12h},
      {"2023-12-30", "2024-01-02", "1d", false, D(2023, 12, 30), D(2024, 1, 2), days{1}},
      // The GPS week rollovers 2047 -> 2048 (2019-04-07) and 1023 -> 1024 (1999-08-22).
      {"2019-04-03T12:00", "2019-04-10", "1w", false, D(2019, 4, 3) + 12h, D(2019, 4, 10),
       weeks{1}},
      {"2019-04-06T23:59:59", "2019-04-07", "1w", false, D(2019, 4, 6) + 23h + 59min + 59s,
       D(2019, 4, 7), weeks{1}},
      {"1999-08-21", "1999-09-05", "1w", false, D(1999, 8, 21), D(1999, 9, 5), weeks{1}},
      {"2023-12-25", "2024-01-08", "1w", false, D(2023, 12, 25), D(2024, 1, 8), weeks{1}},
      // UTC given, the periods on GPS time: 2016-12-31T23:59:50 UTC is
      // 00:00:07 GPS (GPS - UTC 17 s), already the new GPS day.
      {"2016-12-31T23:59:50", "2017-01-01T00:00:10", "1d", true,
       D(2016, 12, 31) + 23h + 59min + 50s, D(2017, 1, 1) + 10s, days{1}},
      {"2016-12-31T23:59:40", "2017-01-01T00:00:10", "1d", true,
       D(2016, 12, 31) + 23h + 59min + 40s, D(2017, 1, 1) + 10s, days{1}},
      {"2016-12-31T23:44:50", "2017-01-01T00:14:40", "15m", true,
       D(2016, 12, 31) + 23h + 44min + 50s, D(2017, 1, 1) + 14min + 40s, 15min},
      // An epoch equal to the end, and an epoch on a period's start.
      {"2024-03-01T02:00", "2024-03-01T02:00", "1d", false, D(2024, 3, 1) + 2h, D(2024, 3, 1) + 2h,
       days{1}},
      {"2024-03-01", "2024-03-01", "1h", false, D(2024, 3, 1), D(2024, 3, 1), 1h},
      {"2024-03-01", "2024-03-02", "1d", false, D(2024, 3, 1), D(2024, 3, 2), days{1}},
      {"2024-03-03", "2024-03-10", "1w", false, D(2024, 3, 3), D(2024, 3, 10), weeks{1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.until + " " + c.cover);
    Args args = {"--date",  c.from,  "--until",  c.until,
                 "--cover", c.cover, "--format", "{gps_time}"};
    if (c.utc) args.insert(args.begin(), "--utc");
    const std::chrono::sys_seconds from =
        c.utc ? c.from_time + GpsMinusUtc(c.from_time) : c.from_time;
    const std::chrono::sys_seconds until =
        c.utc ? c.until_time + GpsMinusUtc(c.until_time) : c.until_time;
    EXPECT_EQ(Outcome(args), ChronoCover(from, until, c.length) + "[0]");
  }
}

TEST(Cover, ListsTheFilesThatHoldAnInterval) {
  // --step counts days from the epoch and misses day 061; --cover lists every
  // day the interval touches.
  const Args log = {"--date",   "2024-02-28T22:00",
                    "--until",  "2024-03-01T02:00",
                    "--format", "IGS0OPSFIN_{rinex_day_start}_01D_15M_ORB.SP3.gz"};
  Args step = log, cover = log;
  step.insert(step.end(), {"--step", "1d"});
  cover.insert(cover.end(), {"--cover", "1d"});
  EXPECT_EQ(Out(step), Lines({"IGS0OPSFIN_20240590000_01D_15M_ORB.SP3.gz",
                              "IGS0OPSFIN_20240600000_01D_15M_ORB.SP3.gz"}));
  EXPECT_EQ(Out(cover), Lines({"IGS0OPSFIN_20240590000_01D_15M_ORB.SP3.gz",
                               "IGS0OPSFIN_20240600000_01D_15M_ORB.SP3.gz",
                               "IGS0OPSFIN_20240610000_01D_15M_ORB.SP3.gz"}));
  EXPECT_EQ(
      Out({"--date", "2018-06-15T13:20", "--until", "2018-06-15T14:05", "--cover", "15m",
           "--format", "ALGO00CAN_R_{rinex_quarter_start}_15M_01S_MO.rnx"}),
      Lines({"ALGO00CAN_R_20181661315_15M_01S_MO.rnx", "ALGO00CAN_R_20181661330_15M_01S_MO.rnx",
             "ALGO00CAN_R_20181661345_15M_01S_MO.rnx", "ALGO00CAN_R_20181661400_15M_01S_MO.rnx"}));
  // Any form; the records are whole (the JSON of a period's start).
  EXPECT_EQ(Out({"--gps", "2005", "481530.5", "--until", "2005", "481600", "--cover", "1d",
                 "--fields", "gps_week,gps_second_of_week", "--csv"}),
            "gps_week,gps_second_of_week\n2005,432000.000\n");
}

TEST(Cover, RefusesWhatStepRefusesAndPeriodsThatDoNotTileTheDay) {
  const std::string periods =
      ": not a period of the GPS day or week; the periods: 1w, or a length that divides a day "
      "(15m, 30m, 1h, 2h, 3h, 6h, 12h, 1d, ...)";
  for (const char* cover : {"7h", "2d", "1mo", "1y", "2w", "0s", "-1d", "25h", "1d1s"}) {
    SCOPED_TRACE(cover);
    EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--cover", cover}),
              Usage("--cover " + std::string(cover) + periods));
  }
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--cover", "5x"}),
            Usage("--cover 5x: unknown unit 'x' in 5x (units: ns us ms s m min h d w mo y)"));
  // The end before the epoch, as --step says it, even within one period.
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--until", "2018-06-10", "--cover", "1d"}),
            Invalid("--until 2018-06-10: empty range: the end lies before the first epoch"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16T22:00", "--until", "2018-06-16T21:00", "--cover", "1d"}),
            Invalid("--until 2018-06-16T21:00: empty range: the end lies before the first epoch"));
  EXPECT_EQ(
      Outcome({"--date", "1901-01-01", "--until", "1901-01-08", "--cover", "1w"}),
      Invalid("--until 1901-01-08: the period that holds the epoch begins before 1901-01-01"));
  EXPECT_EQ(
      Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--cover", "1d", "--step", "1d"}),
      Usage("--step and --cover exclude each other"));
  EXPECT_EQ(Outcome({"--date", "2018-06-16", "--cover", "1d"}),
            Usage("--cover needs --until VALUE..."));
  EXPECT_EQ(
      Outcome({"--date", "2018-06-16", "--until", "2018-06-17", "--cover", "1d", "--cover", "1h"}),
      Usage("--cover given twice"));
  EXPECT_EQ(Outcome({"--batch", "--date", "--until", "2018-06-17", "--cover", "1d"}),
            Usage("--until makes a range from one epoch: not with --batch"));
  EXPECT_EQ(Outcome({"--calendar", "--cover", "1d"}),
            Usage("--calendar takes no other option or epoch"));
  // As --step: the pair is checked before what --leap-info excludes.
  EXPECT_EQ(Outcome({"--leap-info", "--cover", "1d"}), Usage("--cover needs --until VALUE..."));
  EXPECT_EQ(
      Outcome({"--leap-info", "--date", "2018-06-16", "--until", "2018-06-17", "--cover", "1d"}),
      Usage("--leap-info takes no epoch and no option but --leap-seconds"));
}

TEST(Cover, TheHelpShowsItBesideStep) {
  const std::string help = Out({"--help"});
  EXPECT_NE(help.find("[--until VALUE... --step DURATION | --cover DURATION]"), std::string::npos)
      << help;
  EXPECT_NE(help.find("  --cover DURATION      instead of --step:"), std::string::npos) << help;
}

// A million records, streamed: their count and last line, and the resident
// size of the run no larger than that of a run of ten records.
long MaxResidentKiB(Args args) {
  std::string exe = TOLMERAND_EXE;
  std::vector<char*> argv{exe.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Joined(args);
  return usage.ru_maxrss;
}

TEST(Range, AMillionRecordsStreamInConstantMemory) {
  // 2018-01-01T00:00 GPS is second 86400 of week 1982; 999999 s later lies
  // in week 1983 at (86400 + 999999) - 604800 = 481599.
  const Args million = {"--date", "2018-01-01", "--until",  "2018-01-12T13:46:39",
                        "--step", "1s",         "--format", "{gps_second_of_week}"};
  const std::string out = Out(million);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1000000);
  EXPECT_EQ(out.substr(out.size() - 11), "481599.000\n");
  const long ten = MaxResidentKiB({"--date", "2018-01-01", "--until", "2018-01-01T00:00:09",
                                   "--step", "1s", "--format", "{gps_second_of_week}"});
  const long big = MaxResidentKiB(million);
  EXPECT_LT(big, ten + 1024) << "resident KiB: " << ten << " for ten records, " << big
                             << " for a million";
  const long json = MaxResidentKiB(
      {"--json", "--date", "2018-01-01", "--until", "2018-01-12T13:46:39", "--step", "1s"});
  EXPECT_LT(json, ten + 1024) << "resident KiB: " << json << " for a million JSON records";
}

}  // namespace
