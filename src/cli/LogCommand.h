#pragma once

#include <optional>
#include <span>
#include <string>

namespace cli {

// strumora-cli log [--data-dir D] [--csv|--json] [--since YYYY-MM-DD]: the practice log's sessions,
// oldest first, as lines of text, CSV or a JSON list. Nothing (and error set) on bad input or a log
// that cannot be read. Only in builds with the practice log.
std::optional<std::string> logCommand(std::span<const std::string> args, std::string& error);

}  // namespace cli
