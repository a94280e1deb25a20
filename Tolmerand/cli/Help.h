// The modern command line's --help: the synopsis of each command and the
// paragraphs of the input forms and options, made from their tables
// (Tolmerand/input/EpochInput.h, Tolmerand/cli/Options.h), and the notes.
#pragma once

#include <string>

namespace tolmerand::cli {

// The whole text of `tolmerand --help`.
std::string HelpText();

// The text of `tolmerand -h`: the synopsis and the input forms, one screen,
// pointing to --help.
std::string BriefHelpText();

}  // namespace tolmerand::cli
