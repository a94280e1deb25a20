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
// seconds with its own decimals unless --precision. --utc and a zone follow
// the rules of the single epoch: a line of a form that is never UTC is
// rejected, and so is a line not of a week form with --week-bits. --add
// moves every line's epoch (its months on the calendar of the line's values),
// --since adds the key elapsed, --fields and --format choose what a record
// writes. Lines are read and records written as Tolmerand/Batch.h describes.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "Tolmerand/EpochInput.h"
#include "Tolmerand/EpochRecord.h"
#include "gdata/LeapSecondList.h"

namespace tolmerand {

struct BatchOptions {
  const InputForm* form = nullptr;         // null: every line names its form
  ReadOptions read;                        // --utc and --week-bits, by the rules of EpochInput.h
  RecordOutput output;                     // --json, --csv, --fields, --format
  std::optional<std::uint32_t> precision;  // --precision; else each line's own decimals
  const char* file = nullptr;              // null or "-": standard input
  Duration add{0, 0};                      // --add: every line's epoch moved by it
  std::optional<GpsTime> since;            // --since: the key elapsed from this epoch
  std::uint32_t min_decimals = 0;          // at least these decimals without --precision
};

// Runs the command: status 0 when every epoch line converted, 1 when any line
// was rejected or the input could not be opened or read, 2 for a form that
// takes no values (--now). Messages go to `err`, "tolmerand: ...".
int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err);

}  // namespace tolmerand
