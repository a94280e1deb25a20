// Reading the modern command line: getopt_long's tables made from the option
// rows (Tolmerand/cli/Options.h) and the input forms, two passes over the
// arguments, and the checks of the options given together.
#pragma once

#include <optional>
#include <string>

#include "Tolmerand/cli/Options.h"

namespace tolmerand::cli {

// The command of the arguments (argv[0] the program); nullopt, the reason in
// `why` and its second line, if any, in `hint`, for a usage error.
std::optional<ModernCommand> ParseCommandLine(int argc, char* argv[], std::string& why,
                                              std::string& hint);

}  // namespace tolmerand::cli
