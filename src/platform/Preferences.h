#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Json.h"

namespace platform {

// The preference store: JSON values (booleans, numbers, strings, lists, objects) by category and
// key, kept in one file that is read when the store is made and replaced atomically on every
// change, so values survive to the next start. Categories and keys the app does not know are kept
// as they were read.
class Preferences {
public:
    // A missing file gives an empty store. A file that exists but cannot be read, or does not decode
    // to an object, is logged and moved aside ("preferences.json.unreadable-TIME") so that the next
    // change does not write over it; when it cannot be moved aside the store is never written.
    explicit Preferences(std::filesystem::path file = preferencesFilePath());

    // The stored value, or nothing when the key is missing (or, for the typed reads, holds a value
    // of another type).
    const Json* get(std::string_view category, std::string_view key) const;
    std::optional<bool> getBool(std::string_view category, std::string_view key) const;
    std::optional<double> getNumber(std::string_view category, std::string_view key) const;
    std::optional<std::string> getString(std::string_view category, std::string_view key) const;

    // Each returns false when the file could not be written; the values are still held for this run.
    [[nodiscard]] bool set(std::string_view category, std::string_view key, Json value);
    [[nodiscard]] bool setValues(std::string_view category, std::vector<std::pair<std::string, Json>> values);
    [[nodiscard]] bool setBool(std::string_view category, std::string_view key, bool value);
    [[nodiscard]] bool setBools(std::string_view category,
                                const std::vector<std::pair<std::string, bool>>& values);
    // Removes the keys (those missing are skipped) and stores the rest.
    [[nodiscard]] bool remove(std::string_view category, const std::vector<std::string>& keys);

    const std::filesystem::path& file() const { return file_; }
    // True when the stored file could not be read nor moved aside: nothing is written this run.
    bool keptOff() const { return keptOff_; }

private:
    Json& categoryObject(std::string_view category);
    bool store() const;

    std::filesystem::path file_;
    Json document_ = Json::object();
    bool keptOff_ = false;
};

}  // namespace platform
