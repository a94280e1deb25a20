// Uniform fatal-error and warning reports.
//
// Every report is a four-line frame: an empty line, the message line, the
// "Exiting"/"Continuing" line, and another empty line. Each line is flushed.
//
//   ProgramWarning("Tolmerand", "INPUT MONTH [MM] NOT CORRECT [1-12]!");
//   // stderr:
//   //
//   // #### Tolmerand: Warning -> INPUT MONTH [MM] NOT CORRECT [1-12]! ####
//   //      Continuing Tolmerand ...
//   //
//
// `prog` names who reports: a program name, or "Function:   " followed by the
// qualified member name and "()" for the time-value classes. The error forms
// end the process with exit status 1 and never return.
#pragma once

[[noreturn]] void ProgramError(const char* prog, const char* error);
[[noreturn]] void ProgramErrorCout(const char* prog, const char* error);
void ProgramWarning(const char* prog, const char* warn);
void ProgramWarningCout(const char* prog, const char* warn);
