// The modern command line: GNU-style options, one epoch in, every time scale
// and week numbering out (text, JSON or CSV). See `tolmerand --help` and the
// manual page.
//
//   $ tolmerand --gps 2005 481530.5 --json
//   {"gps_time":"2018-06-15T13:45:30.500","weekday":"Friday",...}
//
// Exit status: 0 converted (or --help, --version), 1 an invalid epoch or an
// unreadable or malformed leap-second file (one line "tolmerand: ..." on
// standard error, nothing on standard output), 2 a usage error (a message
// and a hint at --help on standard error).
#pragma once

// Runs the modern interface on the whole command line (argv[0] the program)
// and returns the exit status. Writes to std::cout and std::cerr; the caller
// flushes.
int RunModern(int argc, char* argv[]);
