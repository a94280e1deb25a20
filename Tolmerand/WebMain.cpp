// The program's entry point in a web page (the WebAssembly build, web/): the
// modern command line as one line of text, run as main runs it, its standard
// output, standard error and exit status kept for the page's script to read.
//
//   const status = Module.ccall("tolmerand_run", "number", ["string", "string"],
//                               ["--gps 2005 481530.5 --json", ""]);
//   Module.ccall("tolmerand_stdout", "string", [], []);  // {"gps_time":...}
//
// The line is split into words as a POSIX shell splits it: blanks between
// words, '...' taken as written, "..." with \" \\ \$ \` escaped, a backslash
// outside quotes taking the next byte as written. A first word "tolmerand" is
// the program's name, as pasted from a terminal, and is dropped.
//
// Standard output is kept up to 1 MiB: a longer output (a range of millions
// of records) ends there as on a full device, with main's message
// "tolmerand: writing standard output: File too large" and status 74.
//
// The page has no terminal: the calendar is written as to a pipe (no colours,
// 80 columns), and standard input is empty (--batch reads a file, and the
// page has none but a leap-second list it was given).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Tolmerand/Process.h"
#include "Tolmerand/cli/LeapData.h"
#include "Tolmerand/cli/Modern.h"
#include "gdata/TimeRules.h"

namespace {

struct RunResult {
  std::string out;
  std::string err;
};

// Standard output kept in a string, up to kOutputCap bytes: a range of
// millions of records (--until, --step) fills no tab's memory. A write beyond
// fails, as on a full device, and the run stops there.
class CappedOutput final : public std::streambuf {
 public:
  static constexpr std::size_t kOutputCap = std::size_t{1} << 20;  // 1 MiB

  std::string text;
  bool full = false;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t room = kOutputCap - text.size();
    const std::size_t take = std::min(room, static_cast<std::size_t>(n));
    text.append(s, take);
    full = full || take < static_cast<std::size_t>(n);
    return static_cast<std::streamsize>(take);
  }
};

RunResult& LastRun() {
  static RunResult result;
  return result;
}

// Appends the body of a "..." word from `p` (after the opening quote) to
// `word`; returns the position after the closing quote, or nullptr when the
// line ends first.
const char* DoubleQuoted(const char* p, std::string& word) {
  for (; *p != '\0' && *p != '"'; ++p) {
    if (*p == '\\' && (p[1] == '"' || p[1] == '\\' || p[1] == '$' || p[1] == '`')) ++p;
    word += *p;
  }
  return *p == '"' ? p + 1 : nullptr;
}

// The words of `line`, or nullopt and the reason.
std::optional<std::vector<std::string>> SplitWords(const char* line, std::string& why) {
  std::vector<std::string> words;
  const char* p = line;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (*p == '\0') break;
    std::string word;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
      if (*p == '\'') {
        const char* end = std::strchr(p + 1, '\'');
        if (end == nullptr) {
          why = "unmatched ' in the command line";
          return std::nullopt;
        }
        word.append(p + 1, end);
        p = end + 1;
      } else if (*p == '"') {
        p = DoubleQuoted(p + 1, word);
        if (p == nullptr) {
          why = "unmatched \" in the command line";
          return std::nullopt;
        }
      } else {
        if (*p == '\\' && p[1] != '\0') ++p;
        word += *p++;
      }
    }
    words.push_back(std::move(word));
  }
  if (!words.empty() && words.front() == "tolmerand") words.erase(words.begin());
  return words;
}

// Runs the modern interface on `words`, standard input empty and standard
// output and error kept in `result`; returns the exit status.
int RunWords(std::vector<std::string>& words, RunResult& result) {
  std::vector<char*> argv;
  static char program[] = "tolmerand";
  argv.push_back(program);
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::stringbuf in, err;
  CappedOutput out;
  std::streambuf* const standardIn = std::cin.rdbuf(&in);
  std::streambuf* const standardOut = std::cout.rdbuf(&out);
  std::streambuf* const standardErr = std::cerr.rdbuf(&err);
  int status = RunModern(static_cast<int>(argv.size() - 1), argv.data());
  std::cout.flush();
  // What main reports for a failed write: "writing standard output: ...", 74.
  status = tolmerand::CheckStandardStreams(status, out.full ? EFBIG : 0, 0);
  std::cin.rdbuf(standardIn);
  std::cout.rdbuf(standardOut);
  std::cerr.rdbuf(standardErr);
  for (std::ios* s : {static_cast<std::ios*>(&std::cin), static_cast<std::ios*>(&std::cout),
                      static_cast<std::ios*>(&std::cerr)})
    s->clear();
  result.out = std::move(out.text);
  result.err = std::move(err).str();
  return status;
}

// The terminal the calendar would ask about is the page's: none.
void SetPipeEnvironment() {
  static bool done = false;
  if (done) return;
  setenv("NO_COLOR", "1", 1);
  setenv("COLUMNS", "80", 1);
  unsetenv("TOLMERAND_LEAP_SECONDS");
  done = true;
}

}  // namespace

extern "C" {

// Runs `line`, with `--leap-seconds leap_file` before its words when
// `leap_file` is not empty and the line gives no --leap-seconds of its own;
// returns the exit status. The texts stay until the next run.
EMSCRIPTEN_KEEPALIVE int tolmerand_run(const char* line, const char* leap_file) {
  SetPipeEnvironment();
  RunResult& result = LastRun();
  std::string why;
  std::optional<std::vector<std::string>> words = SplitWords(line, why);
  if (!words) {
    result.out.clear();
    std::ostringstream err;
    const int status = tolmerand::ReportUsageError(err, why);
    result.err = err.str();
    return status;
  }
  bool own_file = false;
  for (const std::string& w : *words)
    own_file = own_file || w == "--leap-seconds" || w.rfind("--leap-seconds=", 0) == 0;
  if (leap_file != nullptr && leap_file[0] != '\0' && !own_file)
    words->insert(words->begin(), {"--leap-seconds", leap_file});
  return RunWords(*words, result);
}

EMSCRIPTEN_KEEPALIVE const char* tolmerand_stdout() { return LastRun().out.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* tolmerand_stderr() { return LastRun().err.c_str(); }

// The rows of the leap-second list the program would use with `leap_file`
// (empty: the built-in table), one a line: "YYYY-MM-DD TAI-UTC GPS-UTC",
// the first day of each value; empty when the file cannot be used (its
// message is that of --leap-info).
EMSCRIPTEN_KEEPALIVE const char* tolmerand_leap_rows(const char* leap_file) {
  SetPipeEnvironment();
  static std::string rows;
  rows.clear();
  static tolmerand::LeapSecondData data;
  std::ostringstream err;
  const bool given = leap_file != nullptr && leap_file[0] != '\0';
  if (!tolmerand::LoadLeapData(given ? leap_file : nullptr, data, err)) return rows.c_str();
  for (std::size_t i = 0; i < data.list.size(); ++i) {
    const tolmerand::LeapSecondEntry& e = data.list[i];
    const tolmerand::CivilDate d = tolmerand::mjd2civil(e.mjd);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02u-%02u %d %d\n", d.year, d.month, d.day,
                  e.tai_minus_utc, e.tai_minus_utc - tolmerand::LeapSecondList::kTaiMinusGps);
    rows += line;
  }
  return rows.c_str();
}

}  // extern "C"
