#pragma once

// strumora-cli: chord charts, the chord book, chord names, scales and progressions from the
// command line, as text or JSON.

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit status for bad input: an unknown value, a missing argument or a fret out of range.
inline constexpr int EXIT_BAD_INPUT = 2;

// Runs one command (args without the program name). Output goes to out only on success; on bad
// input a message naming the valid values goes to err and nothing to out.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli
