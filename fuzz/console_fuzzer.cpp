// Fuzzes the whole console dialogue: arbitrary bytes on standard input of an
// interactive tolmerand (started without arguments), each run with a record
// and an input stream of its own.
//
// Each run is compared with an independent model of the dialogue, which
// reads the same bytes with std::istringstream's formatted extraction: the
// type code is the first non-blank character; the values follow, white-space
// separated, over as many lines as needed; a value that is not a number, does
// not fit its field or holds more than kMaxNumberLength characters besides
// its sign and leading zeros fails its own check (the overlong one with its
// line dropped at once); the rest of a line is dropped before the next
// prompt; the continue answer is the first 30 characters of its line, and
// blanks only (up to a NUL or a CR before the line end) go on; the end of
// input ends with a line end. Dates come from the Gregorian calendar
// (std::chrono). The model fixes every prompt, warning, report, fatal report
// and the status; for a decimal year it fixes the day, to either neighbour
// within a millionth of a day of midnight.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "Tolmerand/classic/Console.h"
#include "Tolmerand/classic/Tolmerand.h"
#include "fuzz/harness.h"

namespace {

using namespace std::chrono;
using converter_texts::kContinue;
using converter_texts::kPrompt;

enum class Value { kNumber, kNoNumber, kOverlong, kEnd };

// One console number as the stream reads it, with the length bound.
template <typename T>
Value ReadModel(std::istringstream& in, T& v) {
  in >> std::ws;
  const std::streamoff size = static_cast<std::streamoff>(in.str().size());
  const std::streamoff from = in.eof() ? size : static_cast<std::streamoff>(in.tellg());
  const bool ok = static_cast<bool>(in >> v);
  const bool eof = in.eof();
  in.clear();
  const std::streamoff to = eof ? size : static_cast<std::streamoff>(in.tellg());
  std::string text =
      in.str().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  std::size_t skip = 0;
  if (skip < text.size() && (text[skip] == '+' || text[skip] == '-')) ++skip;
  while (skip < text.size() && text[skip] == '0') ++skip;
  if (text.size() - skip > tolmerand::kMaxNumberLength) {
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    in.clear();
    return Value::kOverlong;
  }
  if (ok) return Value::kNumber;
  if (eof) {
    in.setstate(std::ios::eofbit);
    return Value::kEnd;
  }
  return Value::kNoNumber;
}

bool Leap(unsigned y) { return year{static_cast<int>(y)}.is_leap(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (char c : input) lines += c == '\n';

  // The converter.
  int status = -1;
  std::string out, err;
  {
    fuzzing::Run run(input);
    try {
      Tolmerand record;
      const char* argv[] = {"tolmerand", nullptr};
      record.Title();
      for (std::size_t prompts = 0;;) {
        if (++prompts > lines + 2) {
          out = run.Out();
          fuzzing::Fail("more prompts than lines of input: endless dialogue", input, out);
        }
        if (!record.GetInputData(1, argv)) {
          if (record.Ended()) break;
          continue;
        }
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

  // The model, walking the converter's output as it goes.
  const auto& w = fuzzing::ConverterWarnings();
  std::string want = converter_texts::kBanner, wantErr;
  int wantStatus = 0;
  auto expect = [&](const std::string& text) {
    const std::size_t at = want.size();
    want += text;
    if (out.size() < want.size() || out.compare(at, text.size(), text) != 0)
      fuzzing::Fail("dialogue differs from the model; expected so far:\n" + want, input, out, err);
  };
  std::istringstream in(input);
  bool lineOpen = false;
  for (bool more = true; more;) {
    expect(kPrompt);
    in.clear();
    if (lineOpen) in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    lineOpen = true;
    char type = 0;
    if (!(in >> type)) {
      expect("\n");
      break;
    }
    if (type == '0') break;
    if (type < '1' || type > '5') {
      wantErr += fuzzing::WarningFrame("Tolmerand", w[0]);
      continue;
    }
    // The values of the form, up to the first that is no number.
    std::uint16_t v16[3] = {0, 0, 0};
    std::uint32_t mday = 0;
    double ydec = 0;
    int present = 0;
    const int need = type == '1' ? 3 : (type == '2' || type == '5') ? 2 : 1;
    Value r = Value::kNumber;
    while (present < need && r == Value::kNumber) {
      r = type == '3'   ? ReadModel(in, ydec)
          : type == '4' ? ReadModel(in, mday)
                        : ReadModel(in, v16[present]);
      if (r == Value::kNumber) ++present;
    }
    if (r == Value::kEnd) {
      expect("\n");
      break;
    }
    if (r == Value::kOverlong) lineOpen = false;

    std::optional<fuzzing::Outcome> outcome;
    const std::uint16_t y = v16[0], m = v16[1], d = v16[2];
    switch (type) {
      case '1':
        if (present < 1 || y < 1901 || y > 2199) {
          outcome = fuzzing::Warned(w[1]);
        } else if (present < 2 || m < 1 || m > 12) {
          outcome = fuzzing::Warned(w[2]);
        } else {
          const year_month_day date{year{y}, month{m}, day{d > 31 ? 0u : d}};
          outcome =
              present < 3 || !date.ok() ? fuzzing::Warned(w[3]) : fuzzing::NoonOf(sys_days{date});
        }
        break;
      case '2':
        if (present < 1 || y < 1901 || y > 2199)
          outcome = fuzzing::Warned(w[1]);
        else if (present < 2 || m < 1 || m > (Leap(y) ? 366 : 365))
          outcome = fuzzing::Warned(w[4]);
        else
          outcome = fuzzing::NoonOf(sys_days{year{y} / January / 1} + days{m - 1});
        break;
      case '3':
        if (present < 1 || !std::isfinite(ydec) || std::trunc(ydec) < 1901 ||
            std::trunc(ydec) > 2199)
          outcome = fuzzing::Warned(w[5]);
        break;
      case '4':
        if (present < 1 || mday >= 200000)
          outcome = fuzzing::Warned(w[6]);
        else if (mday >= 15385)
          outcome = fuzzing::NoonOf(fuzzing::MjdZero() + days{mday});
        break;
      default:
        if (present < 1 || y >= 12000)
          outcome = fuzzing::Warned(w[7]);
        else if (present < 2 || m > 6)
          outcome = fuzzing::Warned(w[8]);
        else
          outcome = fuzzing::NoonOf(sys_days{year{1980} / January / 6} + days{7 * y + m});
        break;
    }
    if (outcome && outcome->out.empty() && outcome->status == 0) {  // a warning
      wantErr += outcome->err;
      continue;
    }
    if (outcome && outcome->status == 1) {  // a fatal report ends the run
      wantErr += outcome->err;
      wantStatus = 1;
      break;
    }
    if (outcome) {
      expect(outcome->out);
    } else if (type == '4') {  // MJD before 1901: a calendar report, any field
      std::string fatal;
      fuzzing::CheckErrorStream(err, status, &fatal, input, out);
      if (status != 1 || fatal.find(fuzzing::kCalDatum) == std::string::npos)
        fuzzing::Fail("MJD before 1901 without a calendar report", input, out, err);
      wantErr += fatal;
      wantStatus = 1;
      break;
    } else {  // a decimal year: the day it falls on
      const std::string_view rest = std::string_view(out).substr(want.size());
      const std::size_t used = fuzzing::CheckDecimalYear(
          ydec, status == 1 ? rest : rest.substr(0, rest.find(kContinue)), err, status, input);
      if (used == 0) {
        std::string fatal;
        fuzzing::CheckErrorStream(err, status, &fatal, input, out);
        wantErr += fatal;
        wantStatus = 1;
        break;
      }
      expect(std::string(rest.substr(0, used)));
    }

    // The continue question.
    expect(kContinue);
    in.clear();
    if (lineOpen) in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    char line[32];
    in.getline(line, 31);
    if (in.gcount() == 0 && in.eof()) {
      expect("\n");
      break;
    }
    lineOpen = in.fail() && !in.eof();
    std::string answer(line);
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    more = answer.find_first_not_of(' ') == std::string::npos;
    expect("\n");
  }
  if (out != want || err != wantErr || status != wantStatus)
    fuzzing::Fail("outcome differs from the model; expected status " + std::to_string(wantStatus) +
                      " and:\n" + want + wantErr,
                  input, out, err);
  return 0;
}
