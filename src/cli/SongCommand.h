#pragma once

// strumora-cli song: a song sheet as text, JSON, SVG or PDF.

#include <ostream>
#include <string>

#include "cli/CliArguments.h"

namespace cli {

// Reads, checks and prints the songs of the file named by the one positional argument; notes about
// the file (converted from Latin-1, a section closed at the end) go to err. Throws UsageError with
// the file's name and the reason for a file that cannot be used.
std::string songCommand(const ParsedArguments& parsed, std::ostream& err);

}  // namespace cli
