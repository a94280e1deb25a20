// The exact frames of the error and warning reports, as text and as a regex
// for death tests (EXPECT_EXIT matches the child's whole standard error).
#pragma once

#include <string>

inline std::string WarningFrame(const std::string& prog, const std::string& warn) {
  return "\n#### " + prog + ": Warning -> " + warn + " ####\n     Continuing " + prog + " ... \n\n";
}

inline std::string ErrorFrame(const std::string& prog, const std::string& error) {
  return "\n**** " + prog + ": Error -> " + error + " ****\n     Exiting " + prog + " ... \n\n";
}

// Regex matching exactly the whole error frame on standard error.
inline std::string ErrorFrameRegex(const std::string& prog, const std::string& error) {
  std::string re = "^";
  for (const char c : ErrorFrame(prog, error)) {
    if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  return re + "$";
}
