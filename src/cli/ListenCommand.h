#pragma once

// strumora-cli listen: the strums of a recording heard against a chord or a progression.

#include <string>

#include "cli/CliArguments.h"

namespace cli {

std::string listenCommand(const ParsedArguments& parsed);

}  // namespace cli
