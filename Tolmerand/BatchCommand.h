// The `--batch` command: epochs read line by line, one record each.
//
//   tolmerand --batch --gps --csv epochs.txt
//
// Every line holds the values of the input form given (`--gps`: "2005
// 481530.5"; a form of one value takes the whole line, so a date may keep a
// blank for its T: "2018-06-15 13:45:30"), or, without a form, a type code or
// a form option and its values ("1 2018 6 15", "--mjd 58284.5"). Records, in
// input order: a one-line summary of `key=value` pairs (text), a CSV row under
// one header, or one JSON object per line (JSON Lines), with the keys and
// values of the single-epoch output (Tolmerand/EpochRecord.h), each line's
// seconds with its own decimals unless --precision. --utc follows the rule of
// the single epoch: a line of a form that is never UTC is rejected. Lines are
// read and records written as Tolmerand/Batch.h describes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "Tolmerand/EpochInput.h"
#include "Tolmerand/EpochRecord.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

struct BatchOptions {
  const InputForm* form = nullptr;  // null: every line names its form
  bool utc = false;                 // --utc, by the rule of the form (EpochInput.h)
  RecordFormat format = RecordFormat::kText;
  std::optional<std::uint32_t> precision;  // --precision; else each line's own decimals
  const char* file = nullptr;              // null or "-": standard input
};

// Runs the command: status 0 when every epoch line converted, 1 when any line
// was rejected or the input could not be opened or read, 2 for a form that
// takes no values (--now). Messages go to `err`, "tolmerand: ...".
int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err);

}  // namespace tolmerand
