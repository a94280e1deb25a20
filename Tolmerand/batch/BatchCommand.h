// The `--batch` command: epochs read line by line, one record each.
//
//   tolmerand --batch --gps --csv epochs.txt
//   tolmerand --batch --gps --columns week,tow --delimiter , --header --keep --csv log.csv
//
// Every line holds the values of the input form given (`--gps`: "2005
// 481530.5"; a form of one value takes the whole line, so a date may keep a
// blank for its T: "2018-06-15 13:45:30"), or, without a form, a type code or
// a form option and its values ("1 2018 6 15", "--mjd 58284.5"). Records, in
// input order: a one-line summary of `key=value` pairs (text), a CSV row under
// one header, or one JSON object per line (JSON Lines), with the keys and
// values of the single-epoch output (Tolmerand/record/EpochRecord.h), each line's
// seconds with its own decimals unless --precision. --utc and a zone follow
// the rules of the single epoch: a line of a form that is never UTC is
// rejected, and so is a line not of a week form with --week-bits. --add
// moves every line's epoch (its months on the calendar of the line's values),
// --since adds the key elapsed, --fields and --format choose what a record
// writes. Lines are read and records written as Tolmerand/batch/Batch.h describes.
//
// Tables. With --columns LIST, --delimiter, --header, --comment, --keep,
// --sow-unit or --unix-unit (and a form), each line is a row of a table
// (Tolmerand/batch/Columns.h): the form's values are read from its columns (by
// default the first ones; a one-value form's columns joined by a blank, so a
// date and a time may sit in two), comment lines start with `#` or `%`, and
// a value of seconds may be given in ms, us or ns. --keep writes the table
// back with the converted fields added: each line as it was, then the
// delimiter and the fields (those of --fields, else every key and elapsed
// with --since; a blank for blank runs; before a trailing comment, which
// stays at the end), the header with the keys added, comment and blank
// lines as they were; with --json the line's columns are an object under
// "input", named by the header (else by column number). Every row of a
// table kept as text has the header's columns: a line of malformed quoting
// (which would open a quote over the rows after it) or, with --header, of
// another count of fields is rejected, and its row, as a too long line's,
// has the header's columns missing; a header of malformed quoting ends the
// run.
//
// Rows that stay aligned. --on-error keep writes a row for a rejected line:
// its fields missing (empty in CSV, null in JSON, "-" in text) and an
// `error` field with the reason (CSV and JSON: a column or key of every row,
// empty or null when the line converted; text: "error=..." at the end of
// the summary, a last column "-" or the reason with --keep); --on-error stop
// ends at the first rejected line. --line-numbers puts the line's number
// first: "line" in JSON and CSV, "line=N" in text, a first added column with
// --keep. A --format template writes the whole line of a record: it goes
// with none of --keep, --on-error keep and --line-numbers.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "Tolmerand/batch/Batch.h"
#include "Tolmerand/batch/Columns.h"
#include "Tolmerand/input/EpochInput.h"
#include "Tolmerand/record/EpochRecord.h"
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
  OnError on_error = OnError::kSkip;       // --on-error
  bool line_numbers = false;               // --line-numbers
  // Tables: the first of their options given ("--columns"), or empty when
  // the lines are read plainly.
  std::string table_option;
  ColumnFormat columns;  // --delimiter, --comment, --header, --columns (its LIST; none: 1..n)
  bool keep = false;     // --keep
  std::optional<SecondsUnit> sow_unit, unix_unit;  // --sow-unit, --unix-unit
};

// Completes the options of a batch once all are given: the table's default
// columns (1 to the form's count of values) and the units of its values.
// False and the usage error when they do not fit together, e.g.
// "--columns names 3 columns; --gps takes 2 values (WEEK SOW)",
// "--sow-unit applies to the week forms (--gps, --gal, --bds)",
// "--keep needs the input form given with --batch (e.g. --batch --gps)".
bool PrepareBatchOptions(BatchOptions& options, std::string& why);

// The check of --sow-unit and --unix-unit that PrepareBatchOptions makes,
// also for a single epoch: false and "--sow-unit applies to --gps, --gal,
// --bds only" when a unit is given for a form without such a value.
bool CheckSecondsUnits(const BatchOptions& options, std::string& why);

// Runs the command: status 0 when every epoch line converted, 1 when any line
// was rejected or the input could not be opened or read, 2 for a form that
// takes no values (--now). Messages go to `err`, "tolmerand: ...".
int RunBatchCommand(const BatchOptions& options, const LeapSecondList& leaps, std::ostream& out,
                    std::ostream& err);

}  // namespace tolmerand
