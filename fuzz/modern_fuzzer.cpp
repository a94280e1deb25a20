// Fuzzes the modern command line: the input bytes, split at NUL bytes, are the
// arguments after the program name, handed to RunModern in-process.
//
// Every run must keep the interface's promises: it never ends the process
// (no fatal library report), its status is 0, 1 or 2; status 0 writes a
// record and nothing on standard error; status 1 writes nothing on standard
// output and exactly one line "tolmerand: ..." on standard error; status 2
// the same with the hint at --help as the last line, and between them at
// most one line "tolmerand: did you mean '...'?" naming names near an unknown
// one. A JSON record is one
// line, every field of it agrees with the independent model of
// fuzz/record_model.h, and its GPS time, read back as --date, its UTC, read
// back with --utc and with a zone Z, and its GPS seconds, read back as
// --gps-seconds, give the same GPS time again (with the decimals it was
// written with). With --fields, --format, --since or --until, whose lines are
// not one whole record, only the statuses are checked. (--batch and
// --leap-seconds, which read files, have harnesses of their own: batch and
// leapseconds.)
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/modern_harness.h"
#include "fuzz/record_model.h"
#include "gdata/LeapSecondList.h"

namespace {

using Outcome = fuzzing::ModernOutcome;

Outcome RunArgs(std::vector<std::string> args, const std::string& input) {
  return fuzzing::RunModernArgs(std::move(args), input);
}

std::size_t Lines(const std::string& s) { return fuzzing::CountLines(s); }

// The text of "key":number in a JSON line, or "" when absent.
std::string Number(const std::string& json, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  const std::size_t at = json.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t start = at + tag.size();
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// The text of "key":"value" in a JSON line, or "" when absent or null.
std::string Field(const std::string& json, const std::string& key) {
  const std::string tag = "\"" + key + "\":\"";
  const std::size_t at = json.find(tag);
  if (at == std::string::npos) return "";
  const std::size_t start = at + tag.size();
  return json.substr(start, json.find('"', start) - start);
}

void Check(const Outcome& o, const std::string& input) {
  const std::string hint = "Try 'tolmerand --help' for more information.\n";
  switch (o.status) {
    case 0:
      if (o.out.empty() || !o.err.empty())
        fuzzing::Fail("status 0 without a record, or with a message", input, o.out, o.err);
      break;
    case 1:
      if (!o.out.empty() || o.err.rfind("tolmerand: ", 0) != 0 || Lines(o.err) != 1 ||
          o.err.back() != '\n')
        fuzzing::Fail("status 1 without exactly one message line", input, o.out, o.err);
      break;
    case 2: {
      if (!o.out.empty() || o.err.rfind("tolmerand: ", 0) != 0 ||
          (Lines(o.err) != 2 && Lines(o.err) != 3) || o.err.size() < hint.size() ||
          o.err.compare(o.err.size() - hint.size(), hint.size(), hint) != 0)
        fuzzing::Fail("status 2 without a message and the hint", input, o.out, o.err);
      if (Lines(o.err) == 3) {  // the names near an unknown one, quoted
        const std::size_t begin = o.err.find('\n') + 1;
        const std::string middle = o.err.substr(begin, o.err.size() - hint.size() - begin);
        if (middle.rfind("tolmerand: did you mean '", 0) != 0 ||
            middle.size() < 29 || middle.compare(middle.size() - 3, 3, "'?\n") != 0)
          fuzzing::Fail("status 2 with a middle line other than \"did you mean\"", input, o.out,
                        o.err);
      }
      break;
    }
    default:
      fuzzing::Fail("status " + std::to_string(o.status), input, o.out, o.err);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = fuzzing::SplitArguments(input);
  // --leap-seconds and --batch (and their abbreviations) would read files of
  // this machine or the fuzzer's own standard input.
  for (const std::string& a : args)
    if (a.rfind("--l", 0) == 0 || a.rfind("--ba", 0) == 0) return 0;

  const Outcome o = RunArgs(args, input);
  Check(o, input);
  if (o.status != 0 || o.out.front() != '{') return 0;
  // --fields, --format, --since and --until (in any spelling getopt_long
  // takes) write other lines than one whole record: the statuses alone.
  for (const std::string& a : args)
    for (const char* option : {"--fi", "--fo", "--si", "--un"})
      if (a.rfind(option, 0) == 0) return 0;

  // A JSON record: one line, every field as the model has it; its epoch read
  // back from its GPS time and its UTC.
  if (Lines(o.out) != 1 || o.out.compare(o.out.size() - 2, 2, "}\n") != 0)
    fuzzing::Fail("a JSON record that is not one line", input, o.out, o.err);
  static const fuzzing::LeapTable leaps =
      fuzzing::PublishedLeaps(tolmerand::LeapSecondList::BuiltIn().expiry());
  fuzzing::CheckRecord(o.out, leaps, input);
  const std::string gps = Field(o.out, "gps_time");
  // Read back with the decimals it was written with (cut, so it reads back).
  const std::size_t point = gps.find('.');
  const std::string decimals =
      std::to_string(point == std::string::npos ? 0 : gps.size() - point - 1);
  const Outcome back = RunArgs({"--json", "--precision", decimals, "--date", gps}, input);
  Check(back, input);
  if (back.status != 0 || Field(back.out, "gps_time") != gps)
    fuzzing::Fail("the GPS time " + gps + " does not read back", input, o.out, back.out + back.err);
  const std::string utc = Field(o.out, "utc");
  if (!utc.empty()) {
    const Outcome from_utc =
        RunArgs({"--json", "--precision", decimals, "--utc", "--date", utc}, input);
    Check(from_utc, input);
    if (from_utc.status != 0 || Field(from_utc.out, "gps_time") != gps)
      fuzzing::Fail("the UTC " + utc + " does not read back to " + gps, input, o.out,
                    from_utc.out + from_utc.err);
    const Outcome zoned = RunArgs({"--json", "--precision", decimals, "--date", utc + "Z"}, input);
    Check(zoned, input);
    if (zoned.status != 0 || Field(zoned.out, "gps_time") != gps)
      fuzzing::Fail("the UTC " + utc + "Z does not read back to " + gps, input, o.out,
                    zoned.out + zoned.err);
  }
  const std::string seconds = Number(o.out, "gps_seconds");
  const Outcome from_seconds =
      RunArgs({"--json", "--precision", decimals, "--gps-seconds", seconds}, input);
  Check(from_seconds, input);
  if (from_seconds.status != 0 || Field(from_seconds.out, "gps_time") != gps)
    fuzzing::Fail("the GPS seconds " + seconds + " do not read back to " + gps, input, o.out,
                  from_seconds.out + from_seconds.err);
  return 0;
}
