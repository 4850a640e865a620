#pragma once

// Usage analytics. Every screen view and event becomes one JSON line in "analytics.jsonl" in the
// caches folder, readable by its owner only; once the file reaches ANALYTICS_FILE_LIMIT_BYTES it
// becomes "analytics.jsonl.1" (replacing the one before) and a new file starts. When an endpoint
// is set (analyticsEndpoint), each is also sent there as a GET request whose query holds the same
// fields and the analytics account. Nothing is recorded before ANALYTIC_INIT, and nothing at all in
// the Amazon build.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* ANALYTICS_FILE_NAME = "analytics.jsonl";
inline constexpr std::uintmax_t ANALYTICS_FILE_LIMIT_BYTES = 1024 * 1024;

// Starts the service with the product name and the analytics account of the deployment settings.
void ANALYTIC_INIT();
// A screen view labelled with the analytics version, one blank, then the screen name.
void ANALYTIC(std::string_view screenName);
// An event whose category is the analytics version, one blank, then category.
void ANALYTIC_EVENT(std::string_view category, std::string_view action, std::optional<std::string> label = {},
                    std::optional<double> value = {});

bool analyticsStarted();
std::filesystem::path analyticsFilePath();
std::filesystem::path analyticsPreviousFilePath();
