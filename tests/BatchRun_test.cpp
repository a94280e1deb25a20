// `tolmerand --batch` run as a program: records and messages for mixed input,
// line ends, comments and empty input; usage errors; records equal to the
// single-epoch output; order and count over a large input; JSON Lines read
// with a JSON parser.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Tolmerand/record/EpochRecord.h"
#include "run_program.h"

namespace {

using namespace std::string_literals;

// Splits on line feeds only, so a carriage return stays at the end of its line. A last line
// without a line feed is still returned, and a final line feed adds no empty element: "a\nb\n" and
// "a\nb" both give {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at every comma, with no regard for quotes, and keeps empty fields: "a,,b" gives {"a", "",
// "b"} and "" gives {""}. A row whose field holds a comma would therefore split into too many
// fields.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    // On the last field `comma` is npos, so `comma - start` is huge and substr takes the rest of
    // the row.
    const std::size_t comma = row.find(',', start);
    fields.push_back(row.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// Builds the first line the batch writes in CSV: the record keys in their fixed order, joined by
// commas, with its line feed.
std::string CsvHeader() {
  std::string header;
  for (const std::string_view key : tolmerand::kRecordKeys) {
    if (!header.empty()) header += ',';
    header += key;
  }
  return header + "\n";
}

// The CSV row of the single-epoch modern output for the same values.
std::string SingleRow(const std::vector<std::string>& args) {
  // A single-epoch CSV run writes a header and one row. Any other count fails the test here, and
  // the empty string returned then also makes the caller's comparison fail.
  const RunResult r = RunTolmerand(args);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines.size(), 2u);
  // The line feed is added back so the row concatenates like kRow2005.
  return lines.size() == 2 ? lines[1] + "\n" : "";
}

// The message of the single-epoch run for the same values, after "tolmerand: ",
// with the escape character shown as the batch shows it.
std::string SingleError(const std::vector<std::string>& args) {
  const RunResult r = RunTolmerand(args);
  EXPECT_EQ(r.status, 1);
  // Takes for granted that the message starts with the program's prefix; the batch writes its own
  // prefix with "line N: " in between.
  std::string message = r.err.substr(std::string("tolmerand: ").size());
  // Only the escape byte is rewritten here. The loop searches from the start each time and still
  // ends, because the four characters put in its place hold no escape byte. Other bytes beyond
  // ASCII are written already escaped in the expected text of the test.
  for (std::size_t at; (at = message.find('\x1b')) != std::string::npos;)
    message.replace(at, 1, "\\x1b");
  return message;
}

// GPS seconds: 14040 days (MJD 58284 - 44244) and 49530.5 s; the NavIC week
// is Galileo's; TT is TAI + 32.184 s; the SINEX epoch 2018 day 166, second 49530.
constexpr const char* kRow2005 =
    "2018-06-15T13:45:30.500,Friday,166,49530.500,2018.45362539637,58284.573269676,"
    "2458285.073269676,1213105530.500,2005,5,481530.500,981,1,981,481530.500,649,481516.500,"
    "981,481530.500,18,2018-06-15T13:45:12.500,2018-06-15T13:45:49.500,"
    "2018-06-15T13:46:21.684,false,58284.573061343,2458285.073061343,166,49512.500,"
    "2018-06-15T16:45:12.500,6,897,"
    "1529070312.500,166n,20181661345,20055,20181660000,20181661300,20181661345,1660.18,"
    "166n.18,18:166:49530,,\n";

// Each case pins standard output, standard error and exit status together. Status 0 means every
// line converted, 1 that some line was refused while the others still converted, and 74 that
// reading the input failed.
TEST(BatchRun, ConvertsGoodLinesReportsBadOnesWithTheirNumbers) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out, err;
    int status;
  };
  const std::string header = CsvHeader();
  // 5000 bytes, over the 4096-byte line limit named in the expected message.
  const std::string too_long(5000, '1');
  // With empty input, CSV still writes its header while text and JSON write nothing. A line that
  // names its own form or a type code is only accepted when the command gives no form.
  const Case cases[] = {
      {"one line", {"--batch", "--gps", "--csv"}, "2005 481530.5\n", header + kRow2005, "", 0},
      {"empty input, CSV", {"--batch", "--gps", "--csv"}, "", header, "", 0},
      {"empty input, text", {"--batch", "--gps"}, "", "", "", 0},
      {"empty input, JSON", {"--batch", "--gps", "--json"}, "", "", "", 0},
      {"comments and blank lines only",
       {"--batch", "--gps", "--csv"},
       "# GPS epochs\n\n   \n\t# week second\r\n",
       header,
       "",
       0},
      {"CRLF, tabs and no final line feed",
       {"--batch", "--gps", "--csv"},
       "2005\t481530.5\r\n# comment\r\n\r\n  2005 481530.5  ",
       header + kRow2005 + kRow2005,
       "",
       0},
      {"mixed good and bad",
       {"--batch", "--gps", "--csv"},
       "2005 481530.5\n2005\n# skipped\n12000 0\n2005 481530.5 7\n\n2005 x\n2005 481530.5\n",
       header + kRow2005 + kRow2005,
       "tolmerand: line 2: --gps takes 2 values, the line has 1\n"
       "tolmerand: line 4: " +
           SingleError({"--gps", "12000", "0"}) +
           "tolmerand: line 5: --gps takes 2 values, the line has 3\n"
           "tolmerand: line 7: " +
           SingleError({"--gps", "2005", "x"}),
       1},
      {"only bad lines",
       {"--batch", "--gps", "--csv"},
       "x y\n",
       header,
       "tolmerand: line 1: " + SingleError({"--gps", "x", "y"}),
       1},
      {"a line too long, the rest converted",
       {"--batch", "--gps", "--csv"},
       too_long + "\n2005 481530.5\n",
       header + kRow2005,
       "tolmerand: line 1: longer than 4096 bytes, skipped\n",
       1},
      {"binary bytes and escape sequences shown as \\xNN",
       {"--batch", "--gps", "--csv"},
       "2005 \x1b[7m\n\0\n2005 481530.5\n2005 \x9b"
       "31m\n"s,
       header + kRow2005,
       "tolmerand: line 1: " + SingleError({"--gps", "2005", "\x1b[7m"}) +
           "tolmerand: line 2: --gps takes 2 values, the line has 1\n"
           "tolmerand: line 4: --gps 2005 \\x9b31m: second of week '\\x9b31m' not a number\n",
       1},
      {"a date keeps a blank for its T",
       {"--batch", "--date", "--csv"},
       "2018-06-15 13:45:30.5\n2018-06-15T13:45:30.5\n",
       header + kRow2005 + kRow2005,
       "",
       0},
      {"without a form, every line names its own",
       {"--batch", "--csv"},
       "5 2005 5\n--gps 2005 481530.5\n1 2018 6 15\n9 1\n--now\n",
       header + SingleRow({"--csv", "5", "2005", "5"}) + kRow2005 +
           SingleRow({"--csv", "1", "2018", "6", "15"}),
       "tolmerand: line 4: '9' is no type code 1-5 and no input form (--date, --doy, --sinex, "
       "--ydec, --mjd, --jd, --gps, --gal, --bds, --gps-seconds, --unix, --file-name)\n"
       "tolmerand: line 5: '--now' is no type code 1-5 and no input form (--date, --doy, "
       "--sinex, --ydec, --mjd, --jd, --gps, --gal, --bds, --gps-seconds, --unix, --file-name)\n",
       1},
      {"text: one line of key=value pairs",
       {"--batch", "--gps"},
       "1000 0\n",
       "gps_time=1999-03-07T00:00:00.000 weekday=Sunday day_of_year=66 second_of_day=0.000 "
       "decimal_year=1999.17808219178 mjd=51244.000000000 jd=2451244.500000000 "
       "gps_seconds=604800000.000 gps_week=1000 "
       "gps_day_of_week=0 gps_second_of_week=0.000 gps_week_10bit=1000 gps_rollovers=0 "
       "gal_week=- gal_second_of_week=- bds_week=- bds_second_of_week=- irn_week=- "
       "irn_second_of_week=- gps_minus_utc=13 "
       "utc=1999-03-06T23:59:47.000 tai=1999-03-07T00:00:19.000 tt=1999-03-07T00:00:51.184 "
       "utc_provisional=false utc_mjd=51243.999849537 utc_jd=2451244.499849537 "
       "utc_day_of_year=65 utc_second_of_day=86387.000 "
       "glonass_time=1999-03-07T02:59:47.000 glonass_n4=1 glonass_nt=1162 unix=920764787.000 "
       "rinex2_day=066a rinex_long_start=19990660000 igs_wwwwd=10000 "
       "rinex_day_start=19990660000 rinex_hour_start=19990660000 "
       "rinex_quarter_start=19990660000 rinex2_daily=0660.99 rinex2_hourly=066a.99 "
       "sinex=99:066:00000 file_period=- file_sampling=-\n",
       "",
       0},
      {"--utc applies to every line",
       {"--batch", "--date", "--utc", "--csv"},
       "2018-06-15T13:45:12.5\n",
       header + kRow2005,
       "",
       0},
      {"--batch abbreviated as getopt_long allows",
       {"--bat", "--gps", "--csv"},
       "2005 481530.5\n",
       header + kRow2005,
       "",
       0},
      {"--batch abbreviated after the form",
       {"--gps", "--csv", "--ba"},
       "2005 481530.5\n",
       header + kRow2005,
       "",
       0},
      {"--batch --gps with more than 9 decimals, rounded to the nanosecond as the single epoch",
       {"--batch", "--gps", "--csv"},
       "2005 481530.4994999999\n2005 481530.4994999995\n",
       header + SingleRow({"--csv", "--gps", "2005", "481530.499500000"}) +
           SingleRow({"--csv", "--gps", "2005", "481530.499500000"}),
       "",
       0},
      {"standard input as -",
       {"--batch", "--gps", "--csv", "-"},
       "2005 481530.5",
       header + kRow2005,
       "",
       0},
      {"a file that cannot be opened",
       {"--batch", "--gps", "/nonexistent/epochs.txt"},
       "",
       "",
       "tolmerand: /nonexistent/epochs.txt: No such file or directory\n",
       1},
      {"a directory, opened but not read",
       {"--batch", "--gps", "/"},
       "",
       "",
       "tolmerand: reading /: Is a directory\n",
       74},
  };
  // Each case feeds its input on standard input, even where a file argument takes the program's
  // input instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunTolmerand(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// A file name reaches its messages as every other input does: its control
// bytes and the bytes beyond ASCII as \xNN, on one line, so that no name
// can move the terminal's cursor or change its colours.
TEST(BatchRun, NamesTheFileInItsMessagesWithControlBytesEscaped) {
  // mkdtemp replaces the XXXXXX in place, so `dir` afterwards holds the real directory name.
  char dir[] = "/tmp/tolmerand-dir-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // A name with a line feed, an escape sequence and two bytes beyond ASCII, so the directory case
  // can be opened but not read.
  const std::string odd_dir = dir + "/a\nb\x1b[31m\xc3\xa9"s;
  ASSERT_EQ(mkdir(odd_dir.c_str(), 0700), 0);
  // The expected rendering: each control byte and each byte beyond ASCII as \xNN, while the
  // printable "[31m" after the escape stays as it is.
  const std::string shown_dir = dir + "/a\\x0ab\\x1b[31m\\xc3\\xa9"s;
  struct Case {
    const char* name;
    std::string file;
    std::string err;
    int status;
  };
  // A nonexistent name exits with 1 and a directory with 74, as in the first test; only the way
  // the name is shown differs.
  const Case cases[] = {
      {"a file that does not exist", "no\nsuch\x1b[31m",
       "tolmerand: no\\x0asuch\\x1b[31m: No such file or directory\n", 1},
      {"a tab and a carriage return", "tab\there\r",
       "tolmerand: tab\\x09here\\x0d: No such file or directory\n", 1},
      {"a directory, opened but not read", odd_dir,
       "tolmerand: reading " + shown_dir + ": Is a directory\n", 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file argument takes the place of standard input, so the line given here is never read
    // and standard output stays empty.
    const RunResult r = RunTolmerand({"--batch", "--gps", c.file}, "2005 481530.5\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
  // The inner directory goes first: rmdir refuses a directory that still holds one.
  rmdir(odd_dir.c_str());
  rmdir(dir);
}

// A UTF-8 byte-order mark (EF BB BF), which some editors write at the start
// of a text file, is not part of the first line; anywhere else it is an
// input byte like any other.
TEST(BatchRun, SkipsAByteOrderMarkAtTheStartOfTheInput) {
  // The three bytes of the mark. Only one at the very start of the input is dropped.
  const std::string bom = "\xef\xbb\xbf";
  // Two of the three bytes are no mark, so they stay in the first value and make it an error.
  const std::string half = bom.substr(0, 2);
  const std::string header = CsvHeader();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out, err;
    int status;
  };
  // Where the mark is not dropped, the message equals that of the single epoch whose first value
  // starts with the same bytes. A second mark directly after the first counts as such a value.
  const Case cases[] = {
      {"before the first epoch",
       {"--batch", "--gps", "--csv"},
       bom + "2005 481530.5\n",
       header + kRow2005,
       "",
       0},
      {"before a form named on the line",
       {"--batch", "--csv"},
       bom + "--gps 2005 481530.5\r\n",
       header + kRow2005,
       "",
       0},
      {"before a type code",
       {"--batch", "--json"},
       bom + "5 2005 5\n",
       RunTolmerand({"--json", "5", "2005", "5"}).out,
       "",
       0},
      {"before a comment",
       {"--batch", "--gps", "--csv"},
       bom + "# epochs\n2005 481530.5\n",
       header + kRow2005,
       "",
       0},
      {"alone on the first line",
       {"--batch", "--gps", "--csv"},
       bom + "\n2005 481530.5",
       header + kRow2005,
       "",
       0},
      {"the whole input", {"--batch", "--gps", "--csv"}, bom, header, "", 0},
      {"on the second line, an error",
       {"--batch", "--gps", "--csv"},
       "2005 481530.5\n" + bom + "2005 481530.5\n",
       header + kRow2005,
       "tolmerand: line 2: " + SingleError({"--gps", bom + "2005", "481530.5"}),
       1},
      {"twice at the start, the second an error",
       {"--batch", "--gps", "--csv"},
       bom + bom + "2005 481530.5\n",
       header,
       "tolmerand: line 1: " + SingleError({"--gps", bom + "2005", "481530.5"}),
       1},
      {"cut short, an error",
       {"--batch", "--gps", "--csv"},
       half + "2005 481530.5\n",
       header,
       "tolmerand: line 1: " + SingleError({"--gps", half + "2005", "481530.5"}),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunTolmerand(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
  // The same from a file named on the command line.
  const std::string file = run_program_detail::TempFile(bom + "2005 481530.5\n");
  const RunResult r = RunTolmerand({"--batch", "--gps", "--csv", file});
  EXPECT_EQ(r.out, header + kRow2005);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // The temporary file is removed even when the checks above failed, since EXPECT does not end the
  // test.
  std::remove(file.c_str());
}

TEST(BatchRun, ReadsTheFileGivenAndTakesTheFormAfterOptions) {
  // mkstemp creates the file and opens it. The descriptor is only used to write the one line and
  // is then closed.
  char name[] = "/tmp/tolmerand-epochs-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string input = "2005 481530.5\n";
  ASSERT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(fd);
  // The file before the form, the options after the file name, and the file after "--" must all
  // read the same file. If standard input were read instead, its "1 2 3" would give an error and
  // status 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch", "--gps", "--csv", name},
        std::vector<std::string>{"--csv", name, "--gps", "--batch"},
        std::vector<std::string>{"--batch", "--csv", "--gps", "--", name}}) {
    // Every argument list here has at least four entries, so the trace indexes them directly.
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2] + " " + args[3]);
    const RunResult r = RunTolmerand(args, "1 2 3\n");
    EXPECT_EQ(r.out, CsvHeader() + kRow2005);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  std::remove(name);
}

TEST(BatchRun, UsageErrorsEndWithStatus2AndAHint) {
  const std::string hint = "Try 'tolmerand --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Each case must end before reading any line. The one line on standard input would otherwise
  // give output, and the check for empty output would fail.
  const Case cases[] = {
      {{"--batch", "--now"}, "tolmerand: --batch --now: a form with values is needed\n"},
      {{"--batch", "--gps", "a", "b"}, "tolmerand: extra argument 'b'\n"},
      {{"--batch", "--gps", "--json", "--csv"}, "tolmerand: --json and --csv exclude each other\n"},
      {{"--batch", "--gps=2005"}, "tolmerand: --batch --gps takes no value: the lines hold them\n"},
      {{"--batch", "--gps", "--date"}, "tolmerand: two input forms: --gps and --date\n"},
      {{"--batch", "--gps", "--utc"},
       "tolmerand: --utc does not apply to --gps (its values are never UTC)\n"},
      {{"--batch", "--calendar"}, "tolmerand: --calendar takes no other option or epoch\n"},
      {{"--batch=x"}, "tolmerand: option '--batch=x' takes no value\n"},
  };
  for (const Case& c : cases) {
    // The last argument is enough to tell the cases apart in a failure message.
    SCOPED_TRACE(c.args.back());
    const RunResult r = RunTolmerand(c.args, "2005 481530.5\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err + hint);
    EXPECT_EQ(r.status, 2);
  }
}

// Reads from `fd` until `text` has arrived or 20 s have passed.
std::string ReadUntil(int fd, const std::string& text) {
  // Each poll waits at most 20 s for more bytes, so a slow but steady writer can make the whole
  // call take longer. It stops at end of file (read returning 0), on an error, or on a timeout,
  // and returns what arrived so far, which the caller then compares.
  std::string got;
  while (got.find(text) == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// Through pipes, as from a receiver that writes an epoch now and then: each
// record comes out as soon as its line is complete, before the next line.
TEST(BatchRun, WritesEachRecordBeforeWaitingForMoreInput) {
  // `in` carries the test's writes to the child's standard input, and `out` carries the child's
  // standard output back.
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child keeps only the two duplicated ends. Should it keep in[1] open, closing the parent's
  // copy would never give its standard input end of file, and the run would not end.
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(TOLMERAND_EXE, TOLMERAND_EXE, "--batch", "--gps", "--csv", static_cast<char*>(nullptr));
    // Reached only if execl failed. _exit leaves at once, without running the test framework's
    // exit code inherited from the parent.
    _exit(127);
  }
  // The parent drops its copy of out[1]; otherwise ReadUntil could never see end of file once the
  // child has exited.
  close(in[0]);
  close(out[1]);
  const std::string line = "2005 481530.5\n";
  ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // The second line is only written after this read returns. The record therefore has to come out
  // while the program is still waiting for input, not when standard input closes.
  EXPECT_EQ(ReadUntil(out[0], kRow2005), CsvHeader() + kRow2005);
  ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
  EXPECT_EQ(ReadUntil(out[0], kRow2005), kRow2005);
  // Closing the only write end left gives the child end of file on its standard input.
  close(in[1]);
  // The text is never written; ReadUntil reads until end of file and must find nothing more after
  // the two records.
  EXPECT_EQ(ReadUntil(out[0], "end of output"), "");
  close(out[0]);
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A standard input left non-blocking (O_NONBLOCK, e.g. by a program that
// shared the pipe or terminal before) gives EAGAIN whenever no byte is there
// yet: the batch waits for the line, as it does on a blocking input, and
// converts every line the slow writer sends.
TEST(BatchRun, WaitsForInputOnANonBlockingStandardInput) {
  using namespace run_program_detail;
  // Only a read end is needed: the child writes to files, so its output needs no reading while it
  // runs.
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  // O_NONBLOCK is a flag of the open pipe, shared by every descriptor that refers to it, so the
  // child's standard input after dup2 and exec has it too.
  ASSERT_EQ(fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK), 0);
  // Files instead of pipes for the child's output, so the parent only has to write and wait.
  const std::string out_file = TempFile(""), err_file = TempFile("");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fo = open(out_file.c_str(), O_WRONLY | O_TRUNC);
    const int fe = open(err_file.c_str(), O_WRONLY | O_TRUNC);
    // Exit code 127 here makes the status check below fail instead of letting the child run the
    // test.
    if (fo < 0 || fe < 0) _exit(127);
    dup2(in[0], 0);
    dup2(fo, 1);
    dup2(fe, 2);
    close(in[0]);
    close(in[1]);
    execl(TOLMERAND_EXE, TOLMERAND_EXE, "--batch", "--gps", "--csv", static_cast<char*>(nullptr));
    _exit(127);
  }
  // After this the child holds the only read end, and a write fails once it has exited.
  close(in[0]);
  // The program starts reading before the first byte, and waits again
  // inside a line and between lines. (A program that gave up has closed
  // the pipe: the write fails instead of raising SIGPIPE here.)
  const sighandler_t old_pipe = signal(SIGPIPE, SIG_IGN);
  // The first piece ends in the middle of a line. With 200 ms before each piece, the program finds
  // no byte before the first piece, none inside the line, and none between the lines.
  for (const std::string piece : {"2005 4815", "30.5\n", "2005 481530.5\n"}) {
    usleep(200000);
    EXPECT_EQ(write(in[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  }
  // The last line gets time to be read before end of file arrives.
  usleep(200000);
  close(in[1]);
  // The earlier SIGPIPE handler is put back, so the tests that follow in the same process are not
  // affected.
  signal(SIGPIPE, old_pipe);
  int status = -1;
  waitpid(pid, &status, 0);
  // Two complete lines were written, so both records must be there; a program that gave up on
  // EAGAIN would have written fewer.
  EXPECT_EQ(Slurp(out_file), CsvHeader() + kRow2005 + kRow2005);
  EXPECT_EQ(Slurp(err_file), "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::remove(out_file.c_str());
  std::remove(err_file.c_str());
}

// Each record is the row of the single-epoch output, for every input form.
TEST(BatchRun, RecordsEqualTheSingleEpochOutput) {
  // Each entry serves both as the arguments of one single-epoch run and, joined by blanks, as one
  // batch line. The last five entries start with a type code instead of a form.
  const std::vector<std::vector<std::string>> epochs = {{"--gps", "0", "0"},
                                                        {"--gps", "1023", "604799.999"},
                                                        {"--gps", "2048", "0"},
                                                        {"--gal", "0", "0"},
                                                        {"--bds", "0", "14"},
                                                        {"--date", "1975-03-01T06:00"},
                                                        {"--doy", "2016-366T23:59:59.999"},
                                                        {"--ydec", "2018.5"},
                                                        {"--mjd", "44244.25"},
                                                        {"--jd", "2458285.073"},
                                                        {"--unix", "1483228800"},
                                                        {"--date", "2199-12-31T23:59:59.999"},
                                                        {"1", "2018", "6", "15"},
                                                        {"2", "2016", "366"},
                                                        {"3", "2018.4534247"},
                                                        {"4", "58284"},
                                                        {"5", "2005", "5"}};
  std::string input;
  std::string expected = CsvHeader();
  for (const std::vector<std::string>& e : epochs) {
    // The values are joined with single blanks and no leading blank, so each line looks like the
    // command line of its single-epoch run.
    for (std::size_t i = 0; i < e.size(); ++i) input += (i > 0 ? " " : "") + e[i];
    input += '\n';
    std::vector<std::string> args = {"--csv"};
    args.insert(args.end(), e.begin(), e.end());
    expected += SingleRow(args);
  }
  // No form is given, so every line names its own: a form option or a type code.
  const RunResult r = RunTolmerand({"--batch", "--csv"}, input);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
}

// 200 000 lines with a bad line every 997 and a comment every 1009: every good
// line gives one record, in order; every bad line one message, in order.
TEST(BatchRun, KeepsOrderAndCountOverALargeInput) {
  // With 997 × 1009 = 1005973 lines needed for both to fall on one line, no line up to 200000 is
  // both a bad line and a comment.
  constexpr int kLines = 200000;
  std::string input;
  std::vector<std::string> weeks, seconds;
  std::string expected_err;
  for (int i = 1; i <= kLines; ++i) {
    // Comment lines end in CRLF, so the batch must skip them with their carriage return.
    if (i % 1009 == 0) {
      input += "# comment\r\n";
    } else if (i % 997 == 0) {
      input += "2005\n";
      expected_err +=
          "tolmerand: line " + std::to_string(i) + ": --gps takes 2 values, the line has 1\n";
    } else {
      // Weeks cycle through 1000..2499, so neighbouring records differ.
      const std::string week = std::to_string(1000 + i % 1500);
      // Because i ≤ 200000 < 604800, the second is just i. For i = 1234 the line holds "1234.2",
      // and the record shows "1234.200".
      const std::string second = std::to_string(i % 604800) + "." + std::to_string(i % 1000 / 100);
      weeks.push_back(week);
      seconds.push_back(second + "00");
      // Odd lines end in LF and even ones in CRLF, so both ends are met throughout the input.
      input += week + " " + second + (i % 2 ? "\n" : "\r\n");
    }
  }
  const RunResult r = RunTolmerand({"--batch", "--gps", "--csv"}, input);
  // Status 1, because the bad lines were refused while the rest still converted.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected_err);
  const std::vector<std::string> lines = Lines(r.out);
  // One header line plus one record for each good line; any lost or extra record changes the
  // count.
  ASSERT_EQ(lines.size(), weeks.size() + 1);
  EXPECT_EQ(lines[0] + "\n", CsvHeader());
  // The index of a key in the record's fixed order. A key that is not there gives
  // kRecordKeys.size(), which the field checks below would then index past.
  const auto column = [](std::string_view key) {
    return static_cast<std::size_t>(
        std::find(tolmerand::kRecordKeys.begin(), tolmerand::kRecordKeys.end(), key) -
        tolmerand::kRecordKeys.begin());
  };
  const std::size_t week = column("gps_week"), second = column("gps_second_of_week");
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const std::vector<std::string> f = Fields(lines[i + 1]);
    // Fields splits at every comma, so the full count also shows that no field of these records
    // holds a comma.
    ASSERT_EQ(f.size(), tolmerand::kRecordFields) << i;
    ASSERT_EQ(f[week], weeks[i]) << "record " << i;
    ASSERT_EQ(f[second], seconds[i]) << "record " << i;
  }
}

// JSON Lines: each line one object with the record's keys in order, its
// values those of the CSV row (null for an empty field).
TEST(BatchRun, JsonLinesParseAndMatchTheCsvRows) {
  // One line for each of several forms, plus a type code, so that numbers, strings, a boolean and
  // missing values all appear.
  const std::string input =
      "--gps 2005 481530.5\n5 1 1\n--date 1975-03-01T06:00\n--date 1999-08-22\n"
      "--mjd 58849.99999\n";
  const RunResult json = RunTolmerand({"--batch", "--json"}, input);
  const RunResult csv = RunTolmerand({"--batch", "--csv"}, input);
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> objects = Lines(json.out);
  const std::vector<std::string> rows = Lines(csv.out);
  // JSON Lines has no header, so there is one line fewer than in the CSV output.
  ASSERT_EQ(objects.size(), 5u);
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(objects[i]);
    // ordered_json keeps the keys in the order of the text, so the key order itself is checked
    // against kRecordKeys.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(objects[i]);
    ASSERT_TRUE(object.is_object());
    const std::vector<std::string> fields = Fields(rows[i + 1]);
    std::size_t k = 0;
    for (const auto& [key, value] : object.items()) {
      ASSERT_LT(k, tolmerand::kRecordFields);
      EXPECT_EQ(key, tolmerand::kRecordKeys[k]);
      // An empty CSV field must be JSON null. Numbers are compared as doubles, so "481530.500" in
      // CSV equals 481530.5 in JSON although their texts differ.
      if (fields[k].empty())
        EXPECT_TRUE(value.is_null()) << key;
      else if (value.is_string())
        EXPECT_EQ(value.get<std::string>(), fields[k]) << key;
      else if (value.is_boolean())
        EXPECT_EQ(value.get<bool>() ? "true" : "false", fields[k]) << key;
      else
        EXPECT_EQ(value.get<double>(), std::stod(fields[k])) << key;
      ++k;
    }
    // The object must hold every key, not just the leading ones.
    EXPECT_EQ(k, tolmerand::kRecordFields);
  }
}

}  // namespace
