// Fuzzes the whole console dialogue: arbitrary bytes on standard input of an
// interactive tolmerand (started without arguments).
//
// Every run must end with status 0 or 1 and leave a dialogue of this shape on
// standard output:
//   banner, then cycles of "Set EPOCH: " [five-line report, continue prompt,
//   end-of-line], then an end-of-line if the input ran out;
// every report names one day in all five forms; standard error holds one
// warning per rejected input and, exactly when the status is 1, one fatal
// report last; and the dialogue prompts at most twice more than the input has
// lines (no endless loop).
#include <cstdint>
#include <string>

#include "Tolmerand/Tolmerand.h"
#include "fuzz/harness.h"

namespace {

using converter_texts::kContinue;
using converter_texts::kPrompt;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (char c : input) lines += c == '\n';
  const std::string& banner = converter_texts::kBanner;

  int status = -1;
  std::size_t prompts = 0;
  std::string out, err;
  {
    // A leading line end keeps each run independent of the one before: the
    // converter either discards it as the rest of a line left open by the
    // previous run, or skips it as white space before the type code.
    fuzzing::Run run("\n" + input);
    try {
      Tolmerand record;
      const char* argv[] = {"tolmerand", nullptr};
      record.Title();
      for (;;) {
        if (++prompts > lines + 2) {
          out = run.Out();
          fuzzing::Fail("more prompts than lines of input: endless dialogue", input, out);
        }
        if (!record.GetInputData(1, argv)) continue;
        record.TranslateEpochs();
        record.PrintEpochs();
        if (!record.IfContinue()) break;
      }
      status = 0;
    } catch (const fuzzing::ProcessExit& e) {
      status = e.status;
    }
    out = run.Out();
    err = run.Err();
  }

  if (status != 0 && status != 1) fuzzing::Fail("exit status not 0 or 1", input, out, err);
  std::string fatal;
  const std::size_t warnings = fuzzing::CheckErrorStream(err, status, &fatal, input, out);

  if (out.compare(0, banner.size(), banner) != 0) fuzzing::Fail("no banner", input, out, err);
  std::size_t pos = banner.size(), shown = 0, rejected = 0;
  bool lastWasPrompt = false;
  while (pos < out.size()) {
    if (out.compare(pos, kPrompt.size(), kPrompt) == 0) {
      pos += kPrompt.size();
      ++shown;
      lastWasPrompt = true;
      if (out.compare(pos, kPrompt.size(), kPrompt) == 0) {
        ++rejected;
      } else if (out.compare(pos, 2, "1 ") == 0) {
        pos += fuzzing::CheckReport(std::string_view(out).substr(pos), nullptr, input, out);
        if (out.compare(pos, kContinue.size() + 1, kContinue + "\n") != 0)
          fuzzing::Fail("report not followed by the continue prompt", input, out, err);
        pos += kContinue.size() + 1;
        lastWasPrompt = false;
      }
      continue;
    }
    if (pos + 1 == out.size() && out[pos] == '\n') {  // end of input
      ++pos;
      break;
    }
    fuzzing::Fail("unexpected text in the dialogue", input, out, err);
  }
  if (shown != prompts) fuzzing::Fail("prompt count differs from cycles", input, out, err);
  if (warnings != rejected) fuzzing::Fail("rejected inputs and warnings differ", input, out, err);
  if (status == 1 && !(lastWasPrompt && out.size() >= kPrompt.size() &&
                       out.compare(out.size() - kPrompt.size(), kPrompt.size(), kPrompt) == 0))
    fuzzing::Fail("fatal report not right after a prompt", input, out, err);
  return 0;
}
