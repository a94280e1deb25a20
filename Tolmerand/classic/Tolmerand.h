// Tolmerand: the epoch record of the converter.
//
// One record lives for the whole run. Each cycle reads a type code and the
// values of that epoch form (from the command line, or from the console when
// started without arguments), stores the epoch at noon of the given day,
// converts it to the two other epoch classes and prints the five-line report:
//
//   $ tolmerand 1 2018 6 15
//   1  2018-06-15
//   2  2018-166
//   3  2018.4534247
//   4  58284
//   5  2005 5
//
// Type codes: 1 YYYY MM DD, 2 YYYY DOY, 3 YYYY.DDDDDD, 4 MJD, 5 WWWW DW, and 0
// to end the program.
#pragma once

#include <cstdint>

#include "Tolmerand/classic/Console.h"
#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

class Tolmerand {
 public:
  // The console is std::cin, its output std::cout. The dialogue's state is
  // the record's own: each record's run is independent of any other's.
  Tolmerand();
  ~Tolmerand() = default;
  Tolmerand(const Tolmerand&) = delete;
  Tolmerand& operator=(const Tolmerand&) = delete;

  // Writes the banner and the usage list to standard output.
  void Title();
  // Reads the type code and the values of its form; true when a valid epoch
  // was stored. `nargc` == 1 reads from the console, otherwise `cargv[1]` on.
  // False with Ended() after type code 0 and at the end of console input
  // (where a line end finishes the dialogue's line).
  bool GetInputData(std::int32_t nargc, const char* const* cargv);
  // Fills the two epoch forms that were not entered.
  void TranslateEpochs();
  // Writes the five-line report to standard output.
  void PrintEpochs();
  // Asks whether to go on; an empty answer (or blanks only) means yes. False
  // with Ended() at the end of console input.
  bool IfContinue();

  // True once the run is over: type code 0, or the console input has ended
  // (or could not be read, or its output could not be written).
  bool Ended() const { return ended_; }

 private:
  // The values of one input form, as read; a value that was not given
  // (missing argument, no number) is not `present` and fails its own check.
  struct EpochValues {
    std::uint16_t v1 = 0, v2 = 0, v3 = 0;  // year/month/day, year/doy, week/dw
    std::uint32_t mday = 0;
    double ydec = 0.0;
    int present = 0;  // how many values of the row were read, in order
  };

  // Reading: the type code and the values of its form from the console or
  // from the arguments. ReadConsole is false when the input ended.
  bool ReadConsole(char& type, EpochValues& v);
  static void ReadArguments(std::int32_t nargc, const char* const* cargv, char& type,
                            EpochValues& v);
  // Checking and storing: the checks of the type's row in order, the first
  // failure warned; the epoch stored when all pass.
  bool CheckAndStore(char type, const EpochValues& v);
  // Writes the report in one piece when the stream and print settings are
  // those it was made for; false otherwise.
  bool WriteReport();
  // Ends the dialogue at the end of its input, finishing the open line.
  void EndOfInput();

  char inType;      // type code of the last input, '1'..'5'
  mjd ephmjd;       // the epoch as MJD
  ymdhms ephdatum;  // the epoch as calendar date
  GPSws ephgpsws;   // the epoch as GPS week and second

  // The console: its reader, and whether the line last read from has an
  // unread rest, to be discarded before the next prompt.
  tolmerand::ConsoleInput console_;
  bool lineOpen_ = false;
  bool ended_ = false;
};
