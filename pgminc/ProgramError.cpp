/*
 * Writes framed error and warning reports to stderr or to stdout through two shared writers. The
 * error forms then end the process with status 1. The warning forms return to the caller.
 */
#include "pgminc/ProgramError.h"

#include <cstdlib>
#include <iostream>
#include <ostream>

namespace {

void WriteError(std::ostream& out, const char* prog, const char* error) {
  out << std::endl;
  out << "**** " << prog << ": Error -> " << error << " ****" << std::endl;
  out << "     Exiting " << prog << " ... " << std::endl;
  out << std::endl;
}

void WriteWarning(std::ostream& out, const char* prog, const char* warn) {
  out << std::endl;
  out << "#### " << prog << ": Warning -> " << warn << " ####" << std::endl;
  out << "     Continuing " << prog << " ... " << std::endl;
  out << std::endl;
}

}  // namespace

void ProgramError(const char* prog, const char* error) {
  WriteError(std::cerr, prog, error);
  // std::exit skips the stack unwinding of the caller, but it runs static destructors; the report
  // is already out because std::endl flushed each line.
  std::exit(1);
}

void ProgramErrorCout(const char* prog, const char* error) {
  WriteError(std::cout, prog, error);
  std::exit(1);
}

void ProgramWarning(const char* prog, const char* warn) { WriteWarning(std::cerr, prog, warn); }

void ProgramWarningCout(const char* prog, const char* warn) { WriteWarning(std::cout, prog, warn); }
