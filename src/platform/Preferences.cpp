/*
 * Keeps boolean settings in memory and mirrors them to a JSON file. The constructor loads the file
 * once, getBool() reads only the map, and both setters change the map first and then have store()
 * write the whole of it.
 */
#include "platform/Preferences.h"

#include <system_error>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::optional<std::string> text = readFile(file_);
    if (!text) return;
    JsonResult decoded = decodeJson(*text);
    if (!decoded.ok || !decoded.value.is_object()) {
        log("Preference store " + file_.string() + " is unreadable; starting with no stored preferences");
        return;
    }
    // Anything but objects of booleans is ignored, so a damaged entry costs only itself.
    for (const auto& [category, entries] : decoded.value.items()) {
        if (!entries.is_object()) continue;
        // An object is entered even if it holds no booleans. With {"a": {"x": true, "y": 3}} only
        // x is loaded, and since store() writes only values_, y is gone after the next change.
        auto& target = values_[category];
        for (const auto& [key, value] : entries.items()) {
            if (value.is_boolean()) target[key] = value.get<bool>();
        }
    }
}

std::optional<bool> Preferences::getBool(std::string_view category, std::string_view key) const {
    auto c = values_.find(category);
    if (c == values_.end()) return std::nullopt;
    auto k = c->second.find(key);
    if (k == c->second.end()) return std::nullopt;
    return k->second;
}

bool Preferences::setBool(std::string_view category, std::string_view key, bool value) {
    values_[std::string(category)][std::string(key)] = value;
    return store();
}

// Writes the file once for the whole batch; if a key occurs twice in values, the later one wins.
bool Preferences::setBools(std::string_view category,
                           const std::vector<std::pair<std::string, bool>>& values) {
    auto& target = values_[std::string(category)];
    for (const auto& [key, value] : values) target[key] = value;
    return store();
}

bool Preferences::store() const {
    Json document = Json::object();
    for (const auto& [category, entries] : values_) {
        Json& target = document[category] = Json::object();
        for (const auto& [key, value] : entries) target[key] = value;
    }
    // The error code keeps create_directories from throwing. Its value is not looked at, because
    // the outcome that counts is that of the write below.
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (writeFileAtomic(file_, encodeJson(document, true), FileAccess::OwnerOnly)) return true;
    log("Cannot store preferences in " + file_.string());
    return false;
}

}  // namespace platform
