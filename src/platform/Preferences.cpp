/*
 * Keeps the preferences as one JSON document in memory, loaded by the constructor and written out
 * whole after each change. The typed reads go through get(), and the setters change the document
 * through categoryObject() and end in store(). document_ is an object at all times, since a file
 * holding anything else is not taken over. Once keptOff_ is set, changes still apply in memory but
 * store() refuses to write.
 */
#include "platform/Preferences.h"

#include <chrono>
#include <system_error>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {

namespace {

// Whole seconds since the epoch, used to tell files set aside at different times apart.
std::string timeStamp() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // Looks at the entry itself without following a link, so a link whose target is gone does not
    // count as a missing file. Only a true absence returns here; another error, such as a folder
    // that may not be searched, goes on to the check below and keeps the store off the file.
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (!std::filesystem::exists(status) && (!ec || ec == std::errc::no_such_file_or_directory)) return;

    if (!std::filesystem::is_regular_file(file_, ec)) {
        // A folder or a device in its place is not ours to move; the store stays in memory.
        keptOff_ = true;
        log("Preference store " + file_.string() +
            " is not a regular file; using the defaults and not writing it");
        return;
    }
    std::optional<std::string> text = readFile(file_);
    std::string why;
    if (!text) {
        why = "cannot be read";
    } else {
        JsonResult decoded = decodeJson(*text);
        if (decoded.ok && decoded.value.is_object()) {
            document_ = std::move(decoded.value);
            return;
        }
        why = decoded.ok ? "does not hold an object" : "does not decode";
    }
    // The user's settings are in there: move the file aside rather than let the next change
    // replace it, and keep off it altogether when even that fails.
    const std::filesystem::path aside = file_.string() + ".unreadable-" + timeStamp();
    // A rename within the same folder, so the contents are not copied or changed. After it the
    // path is free and later changes may write a new file there.
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        keptOff_ = true;
        log("Preference store " + file_.string() + " " + why + " and cannot be moved aside (" + ec.message() +
            "); using the defaults and leaving it as it is");
    } else {
        log("Preference store " + file_.string() + " " + why + "; using the defaults, the file is kept as " +
            aside.filename().string());
    }
}

// Looks up without creating anything. The pointer leads into document_, so use it before the next
// change to the store.
const Json* Preferences::get(std::string_view category, std::string_view key) const {
    auto c = document_.find(category);
    if (c == document_.end() || !c->is_object()) return nullptr;
    auto k = c->find(key);
    return k == c->end() ? nullptr : &*k;
}

// The typed reads do not convert: a stored 1 is not a bool, and "5" is not a number.
std::optional<bool> Preferences::getBool(std::string_view category, std::string_view key) const {
    const Json* value = get(category, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

// Takes whole and fractional numbers alike, so a stored 3 comes back as 3.0.
std::optional<double> Preferences::getNumber(std::string_view category, std::string_view key) const {
    const Json* value = get(category, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<std::string> Preferences::getString(std::string_view category, std::string_view key) const {
    const Json* value = get(category, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

Json& Preferences::categoryObject(std::string_view category) {
    // A missing category is created here as null, which the next check then turns into an empty
    // object.
    Json& target = document_[std::string(category)];
    // A category that was stored as something else than an object holds nothing the app can read.
    if (!target.is_object()) target = Json::object();
    return target;
}

bool Preferences::set(std::string_view category, std::string_view key, Json value) {
    categoryObject(category)[std::string(key)] = std::move(value);
    return store();
}

// Changes all the values first and writes the file once, so the file does not end up with only
// some of them. When a key appears twice, the later value wins.
bool Preferences::setValues(std::string_view category, std::vector<std::pair<std::string, Json>> values) {
    Json& target = categoryObject(category);
    for (auto& [key, value] : values) target[key] = std::move(value);
    return store();
}

bool Preferences::setBool(std::string_view category, std::string_view key, bool value) {
    return set(category, key, Json(value));
}

bool Preferences::setBools(std::string_view category,
                           const std::vector<std::pair<std::string, bool>>& values) {
    Json& target = categoryObject(category);
    for (const auto& [key, value] : values) target[key] = value;
    return store();
}

// Unlike the setters this does not create the category. The file is written even when no key was
// there to remove.
bool Preferences::remove(std::string_view category, const std::vector<std::string>& keys) {
    auto c = document_.find(category);
    if (c != document_.end() && c->is_object())
        for (const std::string& key : keys) c->erase(key);
    return store();
}

// By now the change is already in document_, so false means only that it did not reach the file;
// the next successful store writes it too.
bool Preferences::store() const {
    if (keptOff_) {
        log("Not writing " + file_.string() + ": the stored one could not be read");
        return false;
    }
    std::error_code ec;
    // The error is not looked at, since the write that follows decides the result.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (writeFileAtomic(file_, encodeJson(document_, JsonLayout::Indented), FileAccess::OwnerOnly))
        return true;
    log("Cannot store preferences in " + file_.string());
    return false;
}

}  // namespace platform
