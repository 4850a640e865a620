#pragma once

// Runs strumora-cli's entry point in the test process and keeps what it printed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace clitest {

using json = nlohmann::ordered_json;  // key order is part of the output

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// The --json output of a run that must succeed.
inline json runJson(std::vector<std::string> args) {
    args.push_back("--json");
    const CliRun result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return json::parse(result.out);
}

}  // namespace clitest
