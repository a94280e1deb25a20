// `tolmerand --batch` on tables, run as a program: the fixture logs of
// tests/logs (a whitespace table with % comments, CSV with quotes and a
// header, tab-separated with CRLF, milliseconds of week) with --columns,
// --delimiter, --header, --keep and the units; every --on-error mode on bad
// lines at the start, in the middle and at the end; the join of JSON records
// to their lines by --line-numbers; the usage errors. Each output is
// compared whole, built from the single-epoch output of the same values
// (one row of `tolmerand --csv`, one object of `tolmerand --json`).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Tolmerand/record/EpochRecord.h"
#include "run_program.h"

namespace {

using Args = std::vector<std::string>;

// Appended to every usage error, after the message, on a line of its own.
const std::string kHint = "Try 'tolmerand --help' for more information.\n";

// TOLMERAND_SOURCE_DIR is a compile-time definition, so the fixtures are read from the source tree
// wherever the test runs.
std::string Log(const char* name) {
  return std::string(TOLMERAND_SOURCE_DIR) + "/tests/logs/" + name;
}

// Read in binary, so CRLF line ends reach the tests unchanged.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Splits at line feeds only, so carriage returns stay in their lines; no empty element follows a
// final line feed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The single-epoch output for the values: the CSV row or the JSON object,
// without its line end. Cached: the same epochs come back often.
std::string Single(const std::string& format, const Args& values) {
  // One cache for the whole test binary, keyed by the full argument list including the format.
  // try_emplace inserts an empty entry the first time, and the program runs only then. A failed
  // first run leaves whatever it produced cached for later calls.
  static std::map<Args, std::string> cache;
  Args args = {format};
  args.insert(args.end(), values.begin(), values.end());
  auto [it, fresh] = cache.try_emplace(args);
  if (fresh) {
    const RunResult r = RunTolmerand(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // The last line is the row after the CSV header, or the one JSON object.
    it->second = lines.empty() ? "" : lines.back();
  }
  return it->second;
}
// The single-epoch CSV row of a GPS week and second, with no line end.
std::string Csv(const std::string& week, const std::string& sow) {
  return Single("--csv", {"--gps", week, sow});
}
// The fields as a kept table of this delimiter holds them, `missing` for a
// quantity that does not exist (an empty CSV field).
std::string Fields(const std::string& week, const std::string& sow, char delimiter,
                   const std::string& missing) {
  // Rewrites that row with another delimiter and a placeholder for empty fields. std::min turns
  // npos into the row's length, which ends the loop after the last field. "a,,b" with ' ' and "-"
  // gives "a - b".
  const std::string csv = Csv(week, sow);
  std::string fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = std::min(csv.find(',', start), csv.size());
    const std::string field = csv.substr(start, comma - start);
    fields += field.empty() ? missing : field;
    if (comma == csv.size()) return fields;
    fields += delimiter;
    start = comma + 1;
  }
}
// The keys and values of the JSON object, without its braces.
std::string JsonBody(const std::string& week, const std::string& sow) {
  // Dropping the braces lets callers put "line" or "input" before the keys, or "error" after them,
  // inside one object.
  const std::string object = Single("--json", {"--gps", week, sow});
  return object.substr(1, object.size() - 2);
}

// The header keys joined by `delimiter`, with no line end; with ',' this is CsvHeader without its
// line feed.
std::string Keys(char delimiter) {
  std::string keys;
  for (const std::string_view key : tolmerand::kRecordKeys) {
    if (!keys.empty()) keys += delimiter;
    keys += key;
  }
  return keys;
}
// A record with every field missing: empty (CSV), "-" (text), null (JSON).
std::string MissingFields(char delimiter, const std::string& missing) {
  // kRecordFields copies of `missing`. With "" it is kRecordFields - 1 commas and nothing else.
  std::string row;
  for (std::size_t i = 0; i < tolmerand::kRecordFields; ++i) {
    if (i > 0) row += delimiter;
    row += missing;
  }
  return row;
}
// Every key with null, in record order, with no braces: the JSON row of a refused line.
std::string MissingJsonBody() {
  std::string body;
  for (const std::string_view key : tolmerand::kRecordKeys)
    body += (body.empty() ? "\"" : ",\"") + std::string(key) + "\":null";
  return body;
}
// The text row of a refused line: every key with "-", separated by blanks.
std::string MissingSummary() {
  std::string summary;
  for (const std::string_view key : tolmerand::kRecordKeys)
    summary += (summary.empty() ? "" : " ") + std::string(key) + "=-";
  return summary;
}
// The text summary of the batch for one plain line.
std::string Summary(const std::string& week, const std::string& sow) {
  // The batch's text output for one line, without its line feed, used in place of hand-written
  // key=value lines.
  const RunResult r = RunTolmerand({"--batch", "--gps"}, week + " " + sow + "\n");
  EXPECT_EQ(r.status, 0);
  return r.out.substr(0, r.out.size() - 1);
}

// The shape shared by most tests below. `input` is standard input; logs are passed as file
// arguments instead.
struct Case {
  const char* name;
  Args args;
  std::string input;  // standard input (the logs are files among the arguments)
  std::string out, err;
  int status;
};

// The case name goes into the failure message, so a failure inside a loop names its case.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const RunResult r = RunTolmerand(c.args, c.input);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// ---- The fixture logs --------------------------------------------------------------

TEST(BatchTable, KeepsAWhitespaceTableWithPercentComments) {
  // Exactly nine lines, so every index used below is inside the fixture.
  const std::vector<std::string> in = Lines(ReadFile(Log("position_week_tow.txt")));
  ASSERT_EQ(in.size(), 9u);
  // The record's fields go between a line's data and its comment, and the comment is kept after
  // them.
  const std::string cut_comment = in[3].substr(0, in[3].find("   # cycle"));
  Check({"--keep",
         {"--batch", "--gps", "--keep", Log("position_week_tow.txt")},
         "",
         in[0] + "\n" + in[1] + "\n" +                                      //
             in[2] + " " + Fields("2005", "481530.500", ' ', "-") + "\n" +  //
             cut_comment + " " + Fields("2005", "481531.000", ' ', "-") +   //
             "   # cycle slip G12\n" +                                      //
             in[4] + " " + Fields("2005", "481531.500", ' ', "-") + "\n" +  //
             "\n" + in[6] + "\n" +                                          //
             in[8] + " " + Fields("2005", "481540.000", ' ', "-") + "\n",   //
         "tolmerand: line 8: column 2 missing: the line has 1 column\n",
         1});
  Check({"columns read, records as the plain batch writes them",
         {"--batch", "--gps", "--columns", "1,2", "--csv", Log("position_week_tow.txt")},
         "",
         Keys(',') + "\n" + Csv("2005", "481530.500") + "\n" + Csv("2005", "481531.000") + "\n" +
             Csv("2005", "481531.500") + "\n" + Csv("2005", "481540.000") + "\n",
         "tolmerand: line 8: column 2 missing: the line has 1 column\n",
         1});
}

TEST(BatchTable, KeepsACsvLogWithQuotedFieldsAndAHeader) {
  // Columns named by the header, so --header has to be given with them.
  const Args table = {"--batch", "--gps",    "--columns", "week,tow", "--delimiter",
                      ",",       "--header", "--keep",    "--csv",    Log("stations.csv")};
  const std::string errors =
      "tolmerand: line 7: column 3 (tow): text after the closing quote\n"
      "tolmerand: line 8: --gps 2005 #481535: second of week '#481535' not a number\n";
  // Written back as a table, the line of the unclosed quote is refused too: a
  // CSV reader would read every row after it as part of its note.
  const std::string kept_errors = "tolmerand: line 6: column 4: quote not closed\n" + errors;
  // Kept lines keep their own quoting, such as the doubled quotes and the quoted commas, and the
  // trailing comment follows the added fields.
  Check({"--keep --csv", table, "",
         "# exported by the network's quality monitor\n"
         "station,week,tow,\"note, free text\",status," +
             Keys(',') + "\n" + "ALGO,2005,481530.5,\"clear \"\"sky\"\"\",OK," +
             Csv("2005", "481530.5") + "\n" + "\"ALGO\", 2005 ,\"481531.0\",\"rain, light\",OK," +
             Csv("2005", "481531.0") + "\n" + "NRC1,2005,481532.0,,WARN," +
             Csv("2005", "481532.0") + " # antenna swapped\n",
         kept_errors, 1});
  // The new options go in before the last argument, the file name.
  Args keep_errors = table;
  // In this argument list the file name is last, so end() - 1 points at it.
  keep_errors.insert(keep_errors.end() - 1, {"--on-error", "keep"});
  // The error column is empty on good rows and holds the reason on refused ones. A refused line's
  // own fields stay, except on the lines whose quoting failed: those have the header's five
  // columns, all empty.
  Check({"--keep --csv --on-error keep: an error column, quoted where it needs", keep_errors, "",
         "# exported by the network's quality monitor\n"
         "station,week,tow,\"note, free text\",status," +
             Keys(',') + ",error\n" + "ALGO,2005,481530.5,\"clear \"\"sky\"\"\",OK," +
             Csv("2005", "481530.5") + ",\n" + "\"ALGO\", 2005 ,\"481531.0\",\"rain, light\",OK," +
             Csv("2005", "481531.0") + ",\n" + "NRC1,2005,481532.0,,WARN," +
             Csv("2005", "481532.0") + ", # antenna swapped\n" +
             // The rows of the lines of malformed quoting: the header's five columns, missing.
             ",,,,," + MissingFields(',', "") + ",column 4: quote not closed\n" + ",,,,," +
             MissingFields(',', "") + ",column 3 (tow): text after the closing quote\n" +
             "PIE1,2005,#481535,,OK," + MissingFields(',', "") +
             ",--gps 2005 #481535: second of week '#481535' not a number\n",
         kept_errors, 1});
  Check({"--json: the line's columns named by the header",
         {"--batch", "--gps", "--columns", "week,tow", "--delimiter", "comma", "--header", "--keep",
          "--json", "--line-numbers", Log("stations.csv")},
         "",
         "{\"line\":3,\"input\":{\"station\":\"ALGO\",\"week\":2005,\"tow\":481530.5,"
         "\"note, free text\":\"clear \\\"sky\\\"\",\"status\":\"OK\"}," +
             JsonBody("2005", "481530.5") +
             "}\n"
             "{\"line\":4,\"input\":{\"station\":\"ALGO\",\"week\":2005,\"tow\":481531.0,"
             "\"note, free text\":\"rain, light\",\"status\":\"OK\"}," +
             JsonBody("2005", "481531.0") +
             "}\n"
             "{\"line\":5,\"input\":{\"station\":\"NRC1\",\"week\":2005,\"tow\":481532.0,"
             "\"note, free text\":\"\",\"status\":\"WARN\"}," +
             JsonBody("2005", "481532.0") +
             "}\n"
             "{\"line\":6,\"input\":{\"station\":\"DRAO\",\"week\":2005,\"tow\":481533.0,"
             "\"note, free text\":\"\\\"unclosed\",\"status\":\"OK\"}," +
             JsonBody("2005", "481533.0") + "}\n",
         errors,
         1});
}

TEST(BatchTable, ReadsATabSeparatedLogWithCrLf) {
  // Each record starts with the same two columns, so only the rest of each object is written out
  // below.
  const std::string body = "\"input\":{\"week\":2005,\"tow\":";
  // The last record's "input" holds only week and tow, because the line has only two columns. JSON
  // accepts it, while the kept text table below refuses it.
  Check({"--keep --json",
         {"--batch", "--gps", "--delimiter", "tab", "--header", "--columns", "week,tow", "--keep",
          "--json", Log("receiver.tsv")},
         "",
         "{" + body + "481530.5,\"sats\":9,\"pdop\":1.4}," + JsonBody("2005", "481530.5") + "}\n{" +
             body + "481531.5,\"sats\":8,\"pdop\":1.6}," + JsonBody("2005", "481531.5") + "}\n{" +
             body + "481532.5,\"sats\":8,\"pdop\":\"#1.6\"}," + JsonBody("2005", "481532.5") +
             "}\n{" + body + "481533.5}," + JsonBody("2005", "481533.5") + "}\n",
         "tolmerand: line 3: column 2 (tow) is empty\n",
         1});
  // The tab is given as a literal tab here and as "tab" above; both choose the same delimiter. The
  // CR of each line is dropped, and the tab goes between the line and the added fields.
  Check({"--keep, text: the line ends dropped, the tab between the added fields",
         {"--batch", "--gps", "--delimiter", "\t", "--header", "--columns", "1,2", "--keep",
          Log("receiver.tsv")},
         "",
         "week\ttow\tsats\tpdop\t" + Keys('\t') + "\n" +                                  //
             "2005\t481530.5\t9\t1.4\t" + Fields("2005", "481530.5", '\t', "-") + "\n" +  //
             "\n# gap\n" +                                                                //
             "2005\t481531.5\t8\t1.6\t" + Fields("2005", "481531.5", '\t', "-") +         //
             "  # smoothed\n" +                                                           //
             "2005\t481532.5\t8\t#1.6\t" + Fields("2005", "481532.5", '\t', "-") +
             "\n",  // the last line, two columns of the header's four, refused
         "tolmerand: line 3: column 2 is empty\n"
         "tolmerand: line 8: the line has 2 columns, the header 4\n",
         1});
}

TEST(BatchTable, ReadsMillisecondsOfWeek) {
  // Millisecond values are divided by 1000: 481531000.25 ms is 481531.00025 s. '4.8e8' is refused
  // because an exponent is no decimal number.
  Check({"--sow-unit ms",
         {"--batch", "--gps", "--sow-unit", "ms", "--csv", Log("milliseconds_of_week.txt")},
         "",
         Keys(',') + "\n" + Csv("2005", "481530.500") + "\n" + Csv("2005", "481531.000") + "\n" +
             Csv("2005", "481531.00025") + "\n" + Csv("2005", "0.001") + "\n",
         "tolmerand: line 6: column 2: '4.8e8' is no decimal number of ms\n",
         1});
  // 481530500001 µs is 481530.500001 s; microseconds keep six decimals.
  Check({"microseconds and nanoseconds of week",
         {"--batch", "--gal", "--sow-unit", "us", "--json"},
         "1029 481530500001\n",
         Single("--json", {"--gal", "1029", "481530.500001"}) + "\n",
         "",
         0});
  // Nanoseconds keep all nine decimals: 1529070312500000001 ns is 1529070312.500000001 s. Column 2
  // of a ';' table.
  Check({"nanoseconds of Unix time",
         {"--batch", "--unix", "--unix-unit", "ns", "--delimiter", ";", "--columns", "2", "--csv"},
         "x;1529070312500000001\n",
         Keys(',') + "\n" + Single("--csv", {"--unix", "1529070312.500000001"}) + "\n",
         "",
         0});
}

TEST(BatchTable, JoinsTheColumnsOfAOneValueForm) {
  // The two columns join into one date-and-time value, as the 'T' form passed to the single-epoch
  // run shows.
  Check({"a date and a time in two columns",
         {"--batch", "--date", "--utc", "--delimiter", ",", "--columns", "2,3", "--csv"},
         "ALGO,2018-06-15,13:45:12.5,x\n",
         Keys(',') + "\n" + Single("--csv", {"--utc", "--date", "2018-06-15T13:45:12.5"}) + "\n",
         "",
         0});
}

// ---- Rows that stay aligned -----------------------------------------------------------

// Bad lines at the start, in the middle and at the end.
const std::string kMixed = "x 1\n2005 481530.5\n2005 y\n2005 481531.5\n2005\n";
const std::string kMixedErrors =
    "tolmerand: line 1: --gps x 1: GPS week 'x' not a whole number\n"
    "tolmerand: line 3: --gps 2005 y: second of week 'y' not a number\n";

// Two passes, one for plain lines and one for --columns 1,2. Every case of a pass uses the same
// input and the same messages unless stated otherwise.
TEST(BatchTable, EveryOnErrorModeOnBadLinesAtTheStartInTheMiddleAndAtTheEnd) {
  // The last line's reason depends on the reading: plain lines count values,
  // a table counts columns.
  for (const bool table : {false, true}) {
    SCOPED_TRACE(table ? "table" : "plain lines");
    const Args base =
        table ? Args{"--batch", "--gps", "--columns", "1,2"} : Args{"--batch", "--gps"};
    // Plain lines count values and a table counts columns, so this message differs between the
    // passes.
    const std::string last =
        table ? "column 2 missing: the line has 1 column" : "--gps takes 2 values, the line has 1";
    const std::string errors = kMixedErrors + "tolmerand: line 5: " + last + "\n";
    const std::string first = "--gps x 1: GPS week 'x' not a whole number";
    // A CSV field with a comma is quoted.
    const std::string last_csv = last.find(',') == std::string::npos ? last : '"' + last + '"';
    const std::string middle = "--gps 2005 y: second of week 'y' not a number";
    // Takes `extra` by value so that brace lists can be passed; each case gets a fresh copy of
    // `base`.
    const auto with = [&](Args extra) {
      Args args = base;
      args.insert(args.end(), extra.begin(), extra.end());
      return args;
    };
    const std::string csv_a = Csv("2005", "481530.5"), csv_b = Csv("2005", "481531.5");
    const std::string missing_csv = MissingFields(',', "");
    // skip and keep both read every line, and keep adds one row per refused line in its place.
    // stop writes the records before the first refused line and ends there; its "in the middle"
    // case drops "x 1\n" (4 bytes), so the bad line is numbered 2 and not 3.
    const Case cases[] = {
        {"skip, CSV", with({"--csv"}), kMixed, Keys(',') + "\n" + csv_a + "\n" + csv_b + "\n",
         errors, 1},
        {"skip named, CSV", with({"--csv", "--on-error", "skip"}), kMixed,
         Keys(',') + "\n" + csv_a + "\n" + csv_b + "\n", errors, 1},
        {"keep, CSV", with({"--csv", "--on-error", "keep"}), kMixed,
         Keys(',') + ",error\n" + missing_csv + "," + first + "\n" + csv_a + ",\n" + missing_csv +
             "," + middle + "\n" + csv_b + ",\n" + missing_csv + "," + last_csv + "\n",
         errors, 1},
        {"keep, text", with({"--on-error", "keep"}), kMixed,
         MissingSummary() + " error=" + first + "\n" + Summary("2005", "481530.5") + "\n" +
             MissingSummary() + " error=" + middle + "\n" + Summary("2005", "481531.5") + "\n" +
             MissingSummary() + " error=" + last + "\n",
         errors, 1},
        {"keep, JSON", with({"--json", "--on-error", "keep"}), kMixed,
         "{" + MissingJsonBody() + ",\"error\":\"" + first + "\"}\n{" +
             JsonBody("2005", "481530.5") + ",\"error\":null}\n{" + MissingJsonBody() +
             ",\"error\":\"" + middle + "\"}\n{" + JsonBody("2005", "481531.5") +
             ",\"error\":null}\n{" + MissingJsonBody() + ",\"error\":\"" + last + "\"}\n",
         errors, 1},
        {"stop at the first line", with({"--csv", "--on-error", "stop"}), kMixed, Keys(',') + "\n",
         kMixedErrors.substr(0, kMixedErrors.find('\n') + 1), 1},
        {"stop in the middle", with({"--json", "--on-error", "stop"}), kMixed.substr(4),
         "{" + JsonBody("2005", "481530.5") + "}\n",
         "tolmerand: line 2: --gps 2005 y: second of week 'y' not a number\n", 1},
        {"stop at the end", with({"--on-error", "stop"}), "2005 481530.5\n2005\n",
         Summary("2005", "481530.5") + "\n", "tolmerand: line 2: " + last + "\n", 1},
        {"stop, nothing rejected", with({"--on-error", "stop"}), "2005 481530.5\n",
         Summary("2005", "481530.5") + "\n", "", 0},
        {"keep with line numbers, CSV", with({"--csv", "--on-error", "keep", "--line-numbers"}),
         "# c\n2005 y\n\n2005 481530.5\n",
         "line," + Keys(',') + ",error\n2," + missing_csv + "," + middle + "\n4," + csv_a + ",\n",
         "tolmerand: line 2: --gps 2005 y: second of week 'y' not a number\n", 1},
        {"keep with line numbers, text", with({"--on-error", "keep", "--line-numbers"}),
         "2005 y\n2005 481530.5\n",
         "line=1 " + MissingSummary() + " error=" + middle + "\nline=2 " +
             Summary("2005", "481530.5") + "\n",
         "tolmerand: line 1: --gps 2005 y: second of week 'y' not a number\n", 1},
    };
    // Every case has status 1 or 0 as written; no hint is added here, because none is a usage
    // error.
    for (const Case& c : cases) Check(c);
  }
}

TEST(BatchTable, KeepsARowForALineTooLongToRead) {
  // 5000 bytes, over the 4096 that a line may hold.
  const std::string long_line(5000, '7');
  // The kept part is empty, so the row starts with the delimiter. The reason holds a comma and is
  // quoted in CSV.
  Check({"--keep --on-error keep: the kept part empty",
         {"--batch", "--gps", "--keep", "--csv", "--delimiter", ",", "--on-error", "keep"},
         long_line + "\n2005,481530.5\n",
         "," + MissingFields(',', "") + ",\"longer than 4096 bytes, skipped\"\n" +
             "2005,481530.5," + Csv("2005", "481530.5") + ",\n",
         "tolmerand: line 1: longer than 4096 bytes, skipped\n",
         1});
}

// A tab-separated table: a line that starts with the tab starts with an empty
// field, so a comment character after it is data and the line is a row; a
// line of tabs is a row of empty fields; blanks before a comment character
// still make a comment line.
TEST(BatchTable, ALeadingEmptyFieldIsAField) {
  // "\\t" is the two characters backslash and t, accepted as the tab delimiter like "tab" and a
  // literal tab.
  const Args tsv = {"--batch", "--gps", "--delimiter", "\\t", "--columns", "3,4"};
  // A second argument list: the same table kept, with refused lines written as rows and only
  // gps_week added.
  Args keep = tsv;
  keep.insert(keep.end(), {"--keep", "--on-error", "keep", "--fields", "gps_week"});
  // The kept line " %c" starts with a blank and is written unchanged as a comment line. "\t\t\t"
  // is a row of four empty fields; its record adds "-" for gps_week and the reason. Under blank
  // runs, "\t#7 ..." starts with '#' after blanks and is skipped as a comment.
  const Case cases[] = {
      {"a first field empty, a second starting with #", tsv, "a\tb\t2100\t0\n\t#7\t2101\t0\n",
       Summary("2100", "0") + "\n" + Summary("2101", "0") + "\n", "", 0},
      {"the same, with a comma",
       {"--batch", "--gps", "--delimiter", ",", "--columns", "3,4"},
       ",#7,2101,0\n",
       Summary("2101", "0") + "\n",
       "",
       0},
      {"kept", keep, "\t#7\t2101\t0\n %c\n\t\t\t\n",
       "\t#7\t2101\t0\t2101\t-\n %c\n\t\t\t\t-\tcolumn 3 is empty\n",
       "tolmerand: line 3: column 3 is empty\n", 1},
      {"blank runs: a leading tab is a blank",
       {"--batch", "--gps", "--columns", "1,2"},
       "\t#7 2101 0\n\t2101 0\n",
       Summary("2101", "0") + "\n",
       "",
       0},
  };
  for (const Case& c : cases) Check(c);
}

// Lines ended by a carriage return alone (old Mac OS files) are lines as
// those of LF and CRLF, mixed in one input too.
TEST(BatchTable, ACarriageReturnAloneEndsALine) {
  const Case cases[] = {
      {"plain lines, JSON",
       {"--batch", "--gps", "--json"},
       "2005 481530.5\r2005 481531.5\r",
       "{" + JsonBody("2005", "481530.5") + "}\n{" + JsonBody("2005", "481531.5") + "}\n",
       "",
       0},
      {"mixed ends, a bad line numbered",
       {"--batch", "--gps", "--csv"},
       "2005 481530.5\r\n2005 x\r2005 481531.5\n",
       Keys(',') + "\n" + Csv("2005", "481530.5") + "\n" + Csv("2005", "481531.5") + "\n",
       "tolmerand: line 2: --gps 2005 x: second of week 'x' not a number\n",
       1},
      {"a kept table",
       {"--batch", "--gps", "--delimiter", ",", "--header", "--keep", "--csv"},
       "week,tow\r# c\r2005,481530.5\r",
       "week,tow," + Keys(',') + "\n# c\n2005,481530.5," + Csv("2005", "481530.5") + "\n",
       "",
       0},
  };
  for (const Case& c : cases) Check(c);
}

// A kept table stays one that CSV readers read whole: a line whose quoting
// is malformed, or whose count of fields is not the header's, is refused;
// its row (with --on-error keep) has the header's columns, all missing, as
// has the row of a line too long to read.
TEST(BatchTable, EveryKeptRowHasTheHeadersColumns) {
  // Only utc and gps_week are added, which keeps the expected rows short.
  const Args csv = {"--batch",  "--gps",  "--delimiter", ",",        "--header",    "--columns",
                    "week,tow", "--keep", "--csv",       "--fields", "utc,gps_week"};
  Args keep = csv;
  keep.insert(keep.end(), {"--on-error", "keep"});
  const std::string head = "station,week,tow,note\n";
  // The kept row of "ALGO,2005,481531,x": second 481531 of week 2005 is 13:45:13 UTC.
  const std::string a = "ALGO,2005,481531,x,2018-06-15T13:45:13.000,2005";
  // A trailing comma adds an empty third field to a two-column header.
  const std::string ragged_more = "the line has 3 columns, the header 2";
  const std::string long_line(5000, '7');
  // An unclosed quote ends at its own line end, so the next line is read as a line of its own. The
  // header's own unclosed quote ends the run before any record. A column beyond the header's names
  // is keyed in JSON by its number, counted from 1.
  const Case cases[] = {
      {"an unclosed quote outside the epoch's columns", csv,
       head + "ALGO,2005,481530,\"open\nALGO,2005,481531,x\n",
       head.substr(0, head.size() - 1) + ",utc,gps_week\n" + a + "\n",
       "tolmerand: line 2: column 4: quote not closed\n", 1},
      {"its row, all missing", keep, head + "ALGO,2005,481530,\"open\nALGO,2005,481531,x\n",
       "station,week,tow,note,utc,gps_week,error\n,,,,,,column 4: quote not closed\n" + a + ",\n",
       "tolmerand: line 2: column 4: quote not closed\n", 1},
      {"text after the closing quote", keep, head + "ALGO,2005,481531,\"a\"b\n",
       "station,week,tow,note,utc,gps_week,error\n,,,,,,column 4: text after the closing quote\n",
       "tolmerand: line 2: column 4: text after the closing quote\n", 1},
      {"a quoted field broken by a line end", keep, head + "ALGO,2005,481530,\"a\nb\"\n",
       "station,week,tow,note,utc,gps_week,error\n,,,,,,column 4: quote not closed\n"
       ",,,,,,column 2 (week) missing: the line has 1 column\n",
       "tolmerand: line 2: column 4: quote not closed\n"
       "tolmerand: line 3: column 2 (week) missing: the line has 1 column\n",
       1},
      {"one field more than the header, as a trailing delimiter", keep,
       "week,tow\n2005,481531,\n2005,481531\n",
       "week,tow,utc,gps_week,error\n,,,,\"" + ragged_more +
           "\"\n2005,481531,2018-06-15T13:45:13.000,2005,\n",
       "tolmerand: line 2: " + ragged_more + "\n", 1},
      {"one field fewer, skipped", csv, head + "ALGO,2005,481531\n",
       "station,week,tow,note,utc,gps_week\n",
       "tolmerand: line 2: the line has 3 columns, the header 4\n", 1},
      {"a line too long to read", keep, "week,tow\n" + long_line + "\n2005,481531\n",
       "week,tow,utc,gps_week,error\n,,,,\"longer than 4096 bytes, skipped\"\n"
       "2005,481531,2018-06-15T13:45:13.000,2005,\n",
       "tolmerand: line 2: longer than 4096 bytes, skipped\n", 1},
      {"blank runs: the missing columns as -",
       {"--batch", "--gps", "--header", "--columns", "week,tow", "--keep", "--fields", "gps_week",
        "--on-error", "keep"},
       "week tow sats\n2005 481531 # no sats\n2005 481531 9\n",
       "week tow sats gps_week error\n- - - - the line has 2 columns, the header 3\n"
       "2005 481531 9 2005 -\n",
       "tolmerand: line 2: the line has 2 columns, the header 3\n",
       1},
      {"a header with an unclosed quote ends the run", keep, "week,tow,\"note\n2005,481531,x\n", "",
       "tolmerand: line 1: the header: column 3: quote not closed\n", 1},
      {"--json keeps any row: its columns are an object",
       {"--batch", "--gps", "--delimiter", ",", "--header", "--columns", "week,tow", "--keep",
        "--json", "--fields", "gps_week"},
       "week,tow\n2005,481531,\"x\n",
       "{\"input\":{\"week\":2005,\"tow\":481531,\"3\":\"\\\"x\"},\"gps_week\":2005}\n",
       "",
       0},
  };
  for (const Case& c : cases) Check(c);
}

// JSON Lines records joined to their input lines by "line": every line that
// converted, once, with its own week and second.
TEST(BatchTable, JoinsRecordsToTheirLinesByNumber) {
  // i % 7 == 3 holds for 3, 10, …, 297: 43 bad lines. i % 11 == 5 adds a blank line and a comment.
  // The largest second, 299 × 1999 = 597701, stays below 604800. The third column holds i.
  std::string input = "# week tow\n";
  for (int i = 0; i < 300; ++i) {
    if (i % 7 == 3) input += "2005 bad" + std::to_string(i) + "\n";
    if (i % 11 == 5) input += "\n% note\n";
    input += std::to_string(1024 + i * 3) + " " + std::to_string(i * 1999) + "." +
             std::to_string(i % 10) + "  " + std::to_string(i) + "\n";
  }
  // Run without and with --keep, so "input" is there only in the second pass.
  for (const Args& args :
       {Args{"--batch", "--gps", "--json", "--line-numbers", "--columns", "1,2"},
        Args{"--batch", "--gps", "--json", "--line-numbers", "--columns", "1,2", "--keep"}}) {
    SCOPED_TRACE(args.back());
    const RunResult r = RunTolmerand(args, input);
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> in = Lines(input);
    std::size_t joined = 0;
    std::uint64_t last = 0;
    for (const std::string& record : Lines(r.out)) {
      // Standard nlohmann::json is enough here, since keys are looked up by name and not by order.
      const nlohmann::json j = nlohmann::json::parse(record);
      const std::uint64_t line = j["line"];
      // Strictly increasing line numbers rule out both a duplicate and a record out of order.
      ASSERT_GT(line, last);  // in order, each once
      last = line;
      ASSERT_LE(line, in.size());
      // Line numbers count from 1 and include comments, blank lines and bad lines, so the record's
      // line is in[line - 1] of the input as written.
      std::istringstream fields(in[line - 1]);
      long week = 0;
      double sow = 0;
      int index = 0;
      // A bad line never gives a record, so only good lines are parsed here.
      fields >> week >> sow >> index;
      EXPECT_EQ(j["gps_week"], week) << in[line - 1];
      EXPECT_NEAR(j["gps_second_of_week"].get<double>(), sow, 1e-6) << in[line - 1];
      if (j.contains("input")) {
        // The third column has no header name and is keyed by its number; its value must be a JSON
        // number, not the string "3".
        EXPECT_EQ(j["input"]["3"], index);  // a number, as the line writes it
      }
      ++joined;
    }
    // All 300 good lines, each exactly once.
    EXPECT_EQ(joined, 300u);
    // Matches the 43 bad lines counted above.
    EXPECT_EQ(Lines(r.err).size(), 43u);  // one message per bad line
  }
}

// The table path writes the records the plain path writes.
// --keep --json: a column that is a JSON number is that number, its text as
// the line writes it; any other column is a string. Read back by
// nlohmann::json, as a script would.
TEST(BatchTable, KeptJsonColumnsAreNumbersWhereTheyReadAsJsonNumbers) {
  // Columns are kept as JSON numbers only where their text is valid JSON number syntax: "09",
  // "+1", ".5", "0x10", "NaN" and "-" are not, while "481530.50", "1.4e0" and "-0" are. A quoted "
  // 1" stays a string with its blank.
  const std::string input =
      "station,week,tow,sats,pdop,flag,note,zone\n"
      "ALGO,2005,481530.50,09,1.4e0,+1,-0,-\n"
      "NRC1,2005,481531,12,.5,0x10,NaN,\" 1\"\n";
  const RunResult r = RunTolmerand({"--batch", "--gps", "--delimiter", ",", "--header", "--columns",
                                    "week,tow", "--keep", "--json", "--fields", "gps_week"},
                                   input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      "{\"input\":{\"station\":\"ALGO\",\"week\":2005,\"tow\":481530.50,\"sats\":\"09\","
      "\"pdop\":1.4e0,\"flag\":\"+1\",\"note\":-0,\"zone\":\"-\"},\"gps_week\":2005}\n"
      "{\"input\":{\"station\":\"NRC1\",\"week\":2005,\"tow\":481531,\"sats\":12,"
      "\"pdop\":\".5\",\"flag\":\"0x10\",\"note\":\"NaN\",\"zone\":\" 1\"},\"gps_week\":2005}\n");
  const std::vector<std::string> rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 2u);
  // Parsing checks that every number written as it stood, such as "1.4e0", is still valid JSON.
  const nlohmann::json a = nlohmann::json::parse(rows[0])["input"];
  const nlohmann::json b = nlohmann::json::parse(rows[1])["input"];
  EXPECT_TRUE(a["station"].is_string());
  EXPECT_EQ(a["week"], 2005);
  EXPECT_TRUE(a["week"].is_number_integer());
  EXPECT_EQ(a["tow"].get<double>(), 481530.5);
  EXPECT_EQ(a["sats"], "09");
  EXPECT_EQ(a["pdop"].get<double>(), 1.4);
  EXPECT_EQ(a["flag"], "+1");
  EXPECT_TRUE(a["note"].is_number());
  EXPECT_EQ(a["zone"], "-");
  EXPECT_EQ(b["tow"], 481531);
  EXPECT_EQ(b["sats"], 12);
  EXPECT_EQ(b["pdop"], ".5");
  EXPECT_EQ(b["flag"], "0x10");
  EXPECT_EQ(b["note"], "NaN");
  EXPECT_EQ(b["zone"], " 1");
}

TEST(BatchTable, ColumnsOfAPlainLogGiveThePlainRecords) {
  // Weeks up to 1999 × 5 = 9995 and seconds up to 1999 × 301 = 601699, all valid. The decimals
  // vary with i % 1000.
  std::string input;
  for (int i = 0; i < 2000; ++i)
    input += std::to_string(i * 5) + " " + std::to_string(i * 301) + "." +
             std::to_string(i % 1000) + "\n";
  for (const char* format : {"--csv", "--json"}) {
    SCOPED_TRACE(format);
    const RunResult plain = RunTolmerand({"--batch", "--gps", format}, input);
    const RunResult table = RunTolmerand({"--batch", "--gps", format, "--columns", "1,2"}, input);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(table.status, 0);
    // Reading columns 1 and 2 of these lines must give byte for byte the output of the plain path.
    EXPECT_EQ(table.out, plain.out);
  }
}

TEST(BatchTable, AHeaderWithoutTheNamedColumnEndsTheRun) {
  Check({"no such column",
         {"--batch", "--gps", "--columns", "week,tow", "--header", "--delimiter", ",", "--csv",
          "--on-error", "keep"},
         "# log\nweek,sow\n2005,481530.5\n2005,481531.5\n",
         Keys(',') + ",error\n",
         "tolmerand: line 2: no column 'tow' in the header (week, sow)\n",
         1});
}

// A header that is one column holding commas or semicolons names the
// delimiter it was written with; a second of week a thousand times too large
// names its unit.
TEST(BatchTable, HintsAtTheDelimiterAndTheUnit) {
  // Under blank runs "week,tow" is one column; because it holds a comma, the message suggests that
  // delimiter.
  Check({"commas under blank runs",
         {"--batch", "--gps", "--columns", "week,tow", "--header"},
         "week,tow\n2005,481530.5\n",
         "",
         "tolmerand: line 1: no column 'week' in the header (week,tow); with --delimiter ','?\n",
         1});
  // Under commas "week;tow;sats" is one column holding semicolons, and ';' is suggested.
  Check({"semicolons under commas",
         {"--batch", "--gps", "--columns", "week,tow", "--header", "--delimiter", ","},
         "# log\nweek;tow;sats\n2005;481530.5;9\n",
         "",
         "tolmerand: line 2: no column 'week' in the header (week;tow;sats); with --delimiter "
         "';'?\n",
         1});
  // The comma sits inside quotes, so the single column was quoted on purpose and no delimiter is
  // suggested.
  Check({"a quoted comma under commas: no hint",
         {"--batch", "--gps", "--columns", "week,tow", "--header", "--delimiter", ","},
         "\"week,tow\"\n",
         "",
         "tolmerand: line 1: no column 'week' in the header (week,tow)\n",
         1});
  // 481531000 is at least 604800, and when read as ms it gives 481531 s, inside the week, so ms is
  // suggested.
  Check({"milliseconds of week without --sow-unit",
         {"--batch", "--gps", "--fields", "gps_second_of_week"},
         "2005 481530.5\n2005 481531000\n",
         "gps_second_of_week=481530.500\n",
         "tolmerand: line 2: --gps 2005 481531000: second of week 481531000 outside [0, 604800); "
         "with --sow-unit ms?\n",
         1});
  // 481531000000 ms is 481531000 s, still outside the week; the second is shown with three
  // decimals after the conversion, and us is suggested.
  Check({"microseconds of week with --sow-unit ms",
         {"--batch", "--gps", "--sow-unit", "ms", "--fields", "gps_second_of_week"},
         "2005 481531000000\n",
         "",
         "tolmerand: line 1: --gps 2005 481531000.000: second of week 481531000.000 outside [0, "
         "604800); with --sow-unit us?\n",
         1});
}

// ---- With the output for scripts and the other input forms -------------------------
//
// The values: GPS week 2005, second 481530.5 is 2018-06-15T13:45:30.5 GPS
// time, a Friday, 13:45:12.5 UTC (GPS - UTC = 18 s since 2017); a day later
// is Saturday, second of week 567930.5, still week 2005.

const std::string kUtcA = "2018-06-15T13:45:12.500";  // of 2005 481530.5
// Second 481531 of week 2005 in UTC, half a second after kUtcA.
const std::string kUtcC = "2018-06-15T13:45:13.000";  // of 2005 481531
// The message of a line whose second is 'x', shared by the tests below.
const std::string kBadTow = "--gps 2005 x: second of week 'x' not a number";

// A CSV log with a header, a comment, a bad line and a trailing comment.
const std::string kFieldsLog =
    "# log\nweek,tow,note\n2005,481530.5,a\n2005,x,b\n2005,481531,c # late\n";

// --fields chooses both which keys are added and their order, and the added fields go before a
// trailing comment.
TEST(BatchTableScripts, KeepAddsOnlyTheFieldsOfFieldsInTheirOrder) {
  const Args csv_keep = {"--batch", "--gps", "--delimiter", ",",           "--header",
                         "--keep",  "--csv", "--fields",    "utc,gps_week"};
  // `args` is taken by value, so each call extends its own copy.
  const auto with = [](Args args, const Args& extra) {
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // A refused line keeps its own columns with empty added fields. In JSON its 'x' stays a string
  // in "input", and the chosen keys are null.
  const Case cases[] = {
      {"CSV", csv_keep, kFieldsLog,
       "# log\nweek,tow,note,utc,gps_week\n2005,481530.5,a," + kUtcA + ",2005\n" +
           "2005,481531,c," + kUtcC + ",2005 # late\n",
       "tolmerand: line 4: " + kBadTow + "\n", 1},
      {"CSV, --on-error keep: the rejected line's fields empty",
       with(csv_keep, {"--on-error", "keep"}), kFieldsLog,
       "# log\nweek,tow,note,utc,gps_week,error\n2005,481530.5,a," + kUtcA + ",2005,\n" +
           "2005,x,b,,," + kBadTow + "\n2005,481531,c," + kUtcC + ",2005, # late\n",
       "tolmerand: line 4: " + kBadTow + "\n", 1},
      {"text: a missing quantity is '-' (file_period without a file name)",
       {"--batch", "--gps", "--keep", "--fields", "file_period,gps_week,utc"},
       "2005 481530.5 a\n2005  481531   c\n",
       "2005 481530.5 a - 2005 " + kUtcA + "\n2005  481531   c - 2005 " + kUtcC + "\n",
       "",
       0},
      {"JSON: the input's columns, then the chosen keys",
       {"--batch", "--gps", "--delimiter", ",", "--header", "--keep", "--json", "--fields",
        "utc,gps_week", "--on-error", "keep"},
       kFieldsLog,
       "{\"input\":{\"week\":2005,\"tow\":481530.5,\"note\":\"a\"},\"utc\":\"" + kUtcA +
           "\",\"gps_week\":2005,\"error\":null}\n"
           "{\"input\":{\"week\":2005,\"tow\":\"x\",\"note\":\"b\"},\"utc\":null,"
           "\"gps_week\":null,\"error\":\"" +
           kBadTow +
           "\"}\n"
           "{\"input\":{\"week\":2005,\"tow\":481531,\"note\":\"c\"},\"utc\":\"" +
           kUtcC + "\",\"gps_week\":2005,\"error\":null}\n",
       "tolmerand: line 4: " + kBadTow + "\n",
       1},
  };
  for (const Case& c : cases) Check(c);
}

// Plain lines and a table give the same rows of the chosen keys.
TEST(BatchTableScripts, OnErrorKeepWritesTheChosenKeysMissing) {
  // The same input through plain lines and through --columns 1,2 must give the same rows.
  for (const bool table : {false, true}) {
    SCOPED_TRACE(table ? "table" : "plain lines");
    // Each case adds its format to a fresh copy of the shared options.
    const auto args = [&](Args extra) {
      Args a = {"--batch", "--gps", "--fields", "gps_week,utc", "--on-error", "keep"};
      if (table) a.insert(a.end(), {"--columns", "1,2"});
      a.insert(a.end(), extra.begin(), extra.end());
      return a;
    };
    const std::string input = "2005 x\n2005 481530.5\n";
    const std::string err = "tolmerand: line 1: " + kBadTow + "\n";
    // With keys chosen, missing values are empty in CSV, null in JSON and "-" in text, with the
    // error last.
    const Case cases[] = {
        {"CSV", args({"--csv"}), input,
         "gps_week,utc,error\n,," + kBadTow + "\n2005," + kUtcA + ",\n", err, 1},
        {"JSON", args({"--json"}), input,
         "{\"gps_week\":null,\"utc\":null,\"error\":\"" + kBadTow +
             "\"}\n{\"gps_week\":2005,\"utc\":\"" + kUtcA + "\",\"error\":null}\n",
         err, 1},
        {"text", args({}), input,
         "gps_week=- utc=- error=" + kBadTow + "\ngps_week=2005 utc=" + kUtcA + "\n", err, 1},
    };
    for (const Case& c : cases) Check(c);
  }
}

TEST(BatchTableScripts, LineNumbersComeBeforeTheChosenKeys) {
  const std::string input = "# week tow\n2005 481530.5\n\n2005 481531\n";
  const Args base = {"--batch",        "--gps",    "--columns",   "1,2",
                     "--line-numbers", "--fields", "gps_week,utc"};
  const auto with = [&](const Args& extra) {
    Args a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // In a kept line the number is the first of the added columns, after the line's own text.
  const Case cases[] = {
      {"CSV", with({"--csv"}), input,
       "line,gps_week,utc\n2,2005," + kUtcA + "\n4,2005," + kUtcC + "\n", "", 0},
      {"JSON", with({"--json"}), input,
       "{\"line\":2,\"gps_week\":2005,\"utc\":\"" + kUtcA + "\"}\n{\"line\":4,\"gps_week\":2005," +
           "\"utc\":\"" + kUtcC + "\"}\n",
       "", 0},
      {"text", with({}), input,
       "line=2 gps_week=2005 utc=" + kUtcA + "\nline=4 gps_week=2005 utc=" + kUtcC + "\n", "", 0},
      {"kept: the number the first added column", with({"--keep"}), input,
       "# week tow\n2005 481530.5 2 2005 " + kUtcA + "\n\n2005 481531 4 2005 " + kUtcC + "\n", "",
       0},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BatchTableScripts, ColumnsWithAddAndSince) {
  // --add that leaves the supported range refuses the line with this message.
  const std::string kOutOfRange =
      "--add: it moves the epoch out of 1901-01-01T00:00:00.000000000 .. "
      "2199-12-31T23:59:59.999999999 GPS";
  const Args base = {"--batch", "--gps", "--columns", "2,3", "--delimiter", ","};
  const auto with = [&](const Args& extra) {
    Args a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // Elapsed time is the moved epoch minus --since, with the decimals of the finest input. 1024 0
  // is 1999-08-22, plus 200 years is 2199-08-22: 66182 days × 86400 = 5718124800 s after week 2005
  // second 0. 2018-06-15 plus 200 years is past the range.
  const Case cases[] = {
      // 481530.5 + 86400 + 0.0001 s, elapsed from second 0.25 of the week;
      // the decimals of --add (4) win over the line's (1) and --since's (2).
      {"moved by --add, elapsed from --since",
       with({"--add", "1d", "--add", "0.0001s", "--since", "2005", "0.25", "--csv", "--fields",
             "gps_time,weekday,gps_week,gps_second_of_week,elapsed"}),
       "ALGO,2005,481530.5\n",
       "gps_time,weekday,gps_week,gps_second_of_week,elapsed\n"
       "2018-06-16T13:45:30.5001,Saturday,2005,567930.5001,567930.2501\n",
       "", 0},
      // Every key, then elapsed, as the single epoch writes them.
      {"every key and elapsed", with({"--add", "1d", "--since", "2005", "0", "--csv"}),
       "ALGO,2005,481530.5\n",
       Keys(',') + ",elapsed\n" +
           Single("--csv", {"--gps", "2005", "481530.5", "--add", "1d", "--since", "2005", "0"}) +
           "\n",
       "", 0},
      {"kept: elapsed the last added column",
       with({"--add", "1d", "--since", "2005", "0", "--keep", "--csv", "--header"}),
       "site,week,tow\nALGO,2005,481530.5\n",
       "site,week,tow," + Keys(',') + ",elapsed\nALGO,2005,481530.5," +
           Single("--csv", {"--gps", "2005", "481530.5", "--add", "1d", "--since", "2005", "0"}) +
           "\n",
       "", 0},
      {"a rejected line's row: every key and elapsed missing",
       with({"--since", "2005", "0", "--on-error", "keep", "--csv"}), "ALGO,2005,x\n",
       Keys(',') + ",elapsed,error\n" + MissingFields(',', "") + ",," + kBadTow + "\n",
       "tolmerand: line 1: " + kBadTow + "\n", 1},
      {"a rejected line's row in JSON",
       with({"--since", "2005", "0", "--on-error", "keep", "--json"}), "ALGO,2005,x\n",
       "{" + MissingJsonBody() + ",\"elapsed\":null,\"error\":\"" + kBadTow + "\"}\n",
       "tolmerand: line 1: " + kBadTow + "\n", 1},
      // 1999-08-22 + 200 years is 2199-08-22, 66182 days after 2018-06-10
      // (week 2005, second 0); 2018-06-15 + 200 years is past 2199.
      {"an epoch moved out of the range: a row of its own",
       with({"--add", "200y", "--since", "2005", "0", "--on-error", "keep", "--csv", "--fields",
             "gps_time,elapsed"}),
       "ALGO,2005,481530.5\nALGO,1024,0\n",
       "gps_time,elapsed,error\n,," + kOutOfRange + "\n2199-08-22T00:00:00.000,5718124800.000,\n",
       "tolmerand: line 1: " + kOutOfRange + "\n", 1},
  };
  for (const Case& c : cases) Check(c);
}

// Weeks of a 10-bit field are read relative to --near; full weeks above 1023 are refused.
TEST(BatchTableScripts, ColumnsWithTruncatedWeeks) {
  // GPS week 981 of a 10-bit field near 2018-01-01 is week 2005 (981 + 1024).
  const Args base = {"--batch",
                     "--gps",
                     "--columns",
                     "2,3",
                     "--delimiter",
                     ",",
                     "--week-bits",
                     "10",
                     "--near",
                     "2018-01-01",
                     "--csv",
                     "--fields",
                     "gps_week,gps_second_of_week,utc"};
  const auto with = [&](const Args& extra) {
    Args a = base;
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // 981 is read as 2005 (981 + 1024). A full 2005 is refused, since it does not fit 10 bits.
  // --sow-unit applies together with --week-bits.
  const Case cases[] = {
      {"the 10-bit week read in full, a full week refused", base,
       "G12,981,481530.5\nG13,2005,481530.5\n",
       "gps_week,gps_second_of_week,utc\n2005,481530.500," + kUtcA + "\n",
       "tolmerand: line 2: --gps 2005 481530.5: GPS week 2005 outside 0..1023 (--week-bits 10)\n",
       1},
      {"milliseconds of week", with({"--sow-unit", "ms"}), "G12,981,481530500\n",
       "gps_week,gps_second_of_week,utc\n2005,481530.500," + kUtcA + "\n", "", 0},
  };
  for (const Case& c : cases) Check(c);
  // The plain week line of a table takes no short way past the bits.
  Check({"blank runs",
         {"--batch", "--gps", "--columns", "1,2", "--week-bits", "10", "--near", "2018-01-01",
          "--fields", "gps_week"},
         "981 481530.5\n",
         "gps_week=2005\n",
         "",
         0});
}

// The epoch comes from a file name in column 2, and the period and sampling come from the name.
TEST(BatchTableScripts, FileNamesInAColumnGiveTheirPeriodAndSampling) {
  const Args base = {
      "--batch", "--file-name", "--columns", "2",        "--delimiter",
      ",",       "--keep",      "--csv",     "--fields", "gps_time,file_period,file_sampling"};
  // The same arguments moved by one hour: the epoch shifts, and period and sampling are then left
  // empty.
  Args moved = base;
  moved.insert(moved.end(), {"--add", "1h"});
  // The long name gives a period of 3600 and a sampling of 30. The short name gives a day, 86400,
  // and no sampling.
  const Case cases[] = {
      {"a listing with sizes", base,
       "4711,ALGO00CAN_R_20181661300_01H_30S_MO.crx.gz\n12,algo1660.18o.Z\n",
       "4711,ALGO00CAN_R_20181661300_01H_30S_MO.crx.gz,2018-06-15T13:00:00.000,3600,30\n"
       "12,algo1660.18o.Z,2018-06-15T00:00:00.000,86400,\n",
       "", 0},
      {"moved by --add: no longer the file's period", moved,
       "4711,ALGO00CAN_R_20181661300_01H_30S_MO.crx.gz\n",
       "4711,ALGO00CAN_R_20181661300_01H_30S_MO.crx.gz,2018-06-15T14:00:00.000,,\n", "", 0},
  };
  for (const Case& c : cases) Check(c);
}

// A template writes a record's whole line: with a table's columns, not
// beside a kept line, a line number or an error field.
TEST(BatchTableScripts, FormatWritesTheLinesOfATableAlone) {
  Check({"--format with --columns",
         {"--batch", "--gps", "--columns", "2,3", "--delimiter", ",", "--on-error", "stop",
          "--format", "algo{rinex2_daily}o {gps_week:05}"},
         "ALGO,2005,481530.5\nALGO,2005,x\nALGO,2005,0\n",
         "algo1660.18o 02005\n",
         "tolmerand: line 2: " + kBadTow + "\n",
         1});
  // A template writes the whole line, so the options that add to a line are refused as usage
  // errors.
  const Case cases[] = {
      {"--keep",
       {"--batch", "--gps", "--format", "{utc}", "--keep"},
       "",
       "",
       "tolmerand: --format and --keep exclude each other\n" + kHint,
       2},
      {"--on-error keep",
       {"--batch", "--gps", "--on-error", "keep", "--format", "{utc}"},
       "",
       "",
       "tolmerand: --format and --on-error keep exclude each other\n" + kHint,
       2},
      {"--line-numbers",
       {"--batch", "--gps", "--line-numbers", "--format", "{utc}"},
       "",
       "",
       "tolmerand: --format and --line-numbers exclude each other\n" + kHint,
       2},
  };
  for (const Case& c : cases) Check(c);
}

// ---- Usage ------------------------------------------------------------------------------

TEST(BatchTable, UsageErrorsEndWithStatus2AndAHint) {
  // Each case ends before reading input. The hint is appended in the loop rather than written into
  // every expected message.
  const Case cases[] = {
      {"without --batch",
       {"--gps", "2005", "1", "--columns", "1,2"},
       "",
       "",
       "tolmerand: --columns applies to --batch only\n",
       2},
      {"--on-error without --batch",
       {"--on-error", "keep", "--gps", "2005", "1"},
       "",
       "",
       "tolmerand: --on-error applies to --batch only\n",
       2},
      {"without a form",
       {"--batch", "--keep"},
       "",
       "",
       "tolmerand: --keep needs the input form given with --batch (e.g. --batch --gps)\n",
       2},
      {"too many columns",
       {"--batch", "--gps", "--columns", "1,2,3"},
       "",
       "",
       "tolmerand: --columns names 3 columns; --gps takes 2 values (WEEK SOW)\n",
       2},
      {"a bad column",
       {"--batch", "--gps", "--columns", "0,1"},
       "",
       "",
       "tolmerand: --columns '0,1': column 0: columns count from 1\n",
       2},
      {"names without a header",
       {"--batch", "--gps", "--columns", "week,tow"},
       "",
       "",
       "tolmerand: --columns names its columns: the names need --header\n",
       2},
      {"a delimiter outside the table",
       {"--batch", "--gps", "--delimiter", ":"},
       "",
       "",
       "tolmerand: --delimiter ':': not a delimiter; the delimiters: blanks, ,/comma, "
       ";/semicolon, |/pipe, \\t/tab\n",
       2},
      {"the delimiter as comment",
       {"--batch", "--gps", "--delimiter", ";", "--comment", "#;"},
       "",
       "",
       "tolmerand: --comment: ';' cannot be a comment character: it is the delimiter\n",
       2},
      {"--sow-unit of another form",
       {"--batch", "--date", "--sow-unit", "ms"},
       "",
       "",
       "tolmerand: --sow-unit applies to --gps, --gal, --bds only\n",
       2},
      {"--unix-unit of another form",
       {"--batch", "--gps", "--unix-unit", "ms"},
       "",
       "",
       "tolmerand: --unix-unit applies to --unix only\n",
       2},
      {"a unit outside the table",
       {"--batch", "--gps", "--sow-unit", "min"},
       "",
       "",
       "tolmerand: --sow-unit takes s|ms|us|ns, not 'min'\n",
       2},
      {"a unit of a value in two columns",
       {"--batch", "--unix", "--unix-unit", "ms", "--columns", "1,2"},
       "",
       "",
       "tolmerand: --unix-unit needs the value in one column, not 2 columns\n",
       2},
      {"--on-error outside its table",
       {"--batch", "--gps", "--on-error", "ignore"},
       "",
       "",
       "tolmerand: --on-error takes skip|keep|stop, not 'ignore'\n",
       2},
      {"given twice",
       {"--batch", "--gps", "--keep", "--keep"},
       "",
       "",
       "tolmerand: --keep given twice\n",
       2},
      {"a missing value",
       {"--batch", "--gps", "--columns"},
       "",
       "",
       "tolmerand: missing value: --columns takes LIST\n",
       2},
  };
  // Each case is a copy, so the hint can be added without touching the array; only status 2 gets
  // it.
  for (Case c : cases) {
    if (c.status == 2) c.err += kHint;
    Check(c);
  }
}

// getopt_long takes an abbreviation that names one option; those that
// named an option before a table option came to share them keep naming it.
TEST(BatchTable, AbbreviationsKeepTheOptionsTheyNamedBefore) {
  // Each case gives the option that an abbreviation must still name, or the ambiguity message that
  // lists every candidate.
  const Case cases[] = {
      {"--he is --help", {"--he"}, "", RunTolmerand({"--help"}).out, "", 0},
      {"--hea is --header",
       {"--hea"},
       "",
       "",
       "tolmerand: --header applies to --batch only\n" + kHint,
       2},
      {"--l is --leap-seconds",
       {"--now", "--l"},
       "",
       "",
       "tolmerand: missing value: --leap-seconds takes FILE\n" + kHint,
       2},
      {"--li is --line-numbers",
       {"--batch", "--gps", "--li", "--json"},
       "2005 481530.5\n",
       "{\"line\":1," + JsonBody("2005", "481530.5") + "}\n",
       "",
       0},
      {"--un is --unix",
       {"--csv", "--un", "1529070312.5"},
       "",
       Keys(',') + "\n" + Single("--csv", {"--unix", "1529070312.5"}) + "\n",
       "",
       0},
      {"--co is one of --columns, --comment and --cover",
       {"--batch", "--gps", "--co", "1"},
       "",
       "",
       "tolmerand: option '--co' is ambiguous (--columns, --comment, --cover)\n" + kHint,
       2},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BatchTable, HelpAndManualNameTheOptions) {
  // Help text is taken from the program's own output, so the check covers what users see.
  const std::string help = RunTolmerand({"--help"}).out;
  const std::string man = ReadFile(std::string(TOLMERAND_SOURCE_DIR) + "/doc/tolmerand.1");
  for (const char* opt : {"columns", "delimiter", "header", "comment", "keep", "on-error",
                          "line-numbers", "sow-unit", "unix-unit"}) {
    SCOPED_TRACE(opt);
    EXPECT_NE(help.find(std::string("--") + opt), std::string::npos);
    // groff writes each hyphen as "\-": "on-error" must appear as "\-\-on\-error".
    std::string groff = "\\-\\-";
    for (const char* p = opt; *p; ++p) groff += *p == '-' ? std::string("\\-") : std::string(1, *p);
    EXPECT_NE(man.find(groff), std::string::npos);
  }
}

}  // namespace
