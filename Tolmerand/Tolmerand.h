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

#include "gdata/GPSws.h"
#include "gdata/mjd.h"
#include "gdata/ymdhms.h"

class Tolmerand {
 public:
  Tolmerand();
  ~Tolmerand();

  // Writes the banner and the usage list to standard output.
  void Title();
  // Reads the type code and the values of its form; true when a valid epoch
  // was stored. `nargc` == 1 reads from the console, otherwise `cargv[1]` on.
  // Ends the process with status 0 on type code 0 and at the end of console
  // input.
  bool GetInputData(std::int32_t nargc, const char* const* cargv);
  // Fills the two epoch forms that were not entered.
  void TranslateEpochs();
  // Writes the five-line report to standard output.
  void PrintEpochs();
  // Asks whether to go on; an empty answer (or blanks only) means yes.
  bool IfContinue();

 private:
  char inType;      // type code of the last input, '1'..'5'
  mjd ephmjd;       // the epoch as MJD
  ymdhms ephdatum;  // the epoch as calendar date
  GPSws ephgpsws;   // the epoch as GPS week and second
};
