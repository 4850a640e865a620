#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace platform {

// The preference store: booleans by category and key, kept in one file that is read when the store
// is made and replaced atomically on every change, so values survive to the next start.
class Preferences {
public:
    // A missing or unreadable file gives an empty store (an unreadable one is logged and replaced by
    // the next change).
    explicit Preferences(std::filesystem::path file = preferencesFilePath());

    std::optional<bool> getBool(std::string_view category, std::string_view key) const;

    // Each returns false when the file could not be written; the values are still held for this run.
    [[nodiscard]] bool setBool(std::string_view category, std::string_view key, bool value);
    [[nodiscard]] bool setBools(std::string_view category,
                                const std::vector<std::pair<std::string, bool>>& values);

    const std::filesystem::path& file() const { return file_; }

private:
    bool store() const;

    std::filesystem::path file_;
    std::map<std::string, std::map<std::string, bool, std::less<>>, std::less<>> values_;
};

}  // namespace platform
