/*
 * Keeps text and JSON in the platform's folders. Both savers end in one private save, which checks
 * folder and name before an atomic write. loadTable makes the same checks, reads the file and
 * hands its text to decodeTable. An unknown folder throws; a refused name or a failed read or
 * decode gives false or nothing.
 */
#include "utils/helpers/loadsave.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Log.h"

namespace loadsave {

namespace {

bool isKnownFolder(Folder folder) {
    switch (folder) {
        case Folder::Documents:
        case Folder::Caches:
        case Folder::Temporary:
        case Folder::Resource:
            return true;
    }
    return false;
}

// Names come from the app itself; one with a ".." step would still reach outside its folder.
bool staysInFolder(std::string_view fileName) {
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : std::filesystem::path(fileName)) {
        if (part == "..") return false;
    }
    return true;
}

bool save(std::string_view contents, std::string_view fileName, Folder folder) {
    if (!isKnownFolder(folder))
        throw std::invalid_argument("Attempted to save a table to an invalid location");
    if (folder == Folder::Resource || fileName.empty() || !staysInFolder(fileName)) return false;
    return platform::writeFileAtomic(platform::pathFor(fileName, folder), contents);
}

}  // namespace

bool saveString(std::string_view text, std::string_view fileName, Folder folder) {
    return save(text, fileName, folder);
}

bool saveTable(const platform::Json& value, std::string_view fileName, Folder folder) {
    // Checked before encoding, so a bad folder throws without that work being done; save checks
    // again for saveString's sake.
    if (!isKnownFolder(folder))
        throw std::invalid_argument("Attempted to save a table to an invalid location");
    return save(platform::encodeJson(value), fileName, folder);
}

std::optional<platform::Json> loadTable(std::string_view fileName, Folder folder) {
    if (!isKnownFolder(folder))
        throw std::invalid_argument("Attempted to load a table from an invalid location");
    // Unlike save, this accepts the resource folder, which can be read but not written.
    if (fileName.empty() || !staysInFolder(fileName)) return std::nullopt;
    std::optional<std::string> text = platform::readFile(platform::pathFor(fileName, folder));
    // Returning here keeps a missing file from being logged as a decoding failure.
    if (!text) return std::nullopt;
    return decodeTable(*text);
}

std::optional<platform::Json> decodeTable(std::string_view text) {
    platform::JsonResult decoded = platform::decodeJson(text);
    if (!decoded.ok) {
        platform::log("Decode failed at " + std::to_string(decoded.error.position) + ": " +
                      decoded.error.message);
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without std::move the whole value would be
    // copied.
    return std::move(decoded.value);
}

}  // namespace loadsave
