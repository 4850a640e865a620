#include "modules/shell/videoList.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "utils/helpers/loadsave.h"

namespace {

constexpr int CACHE_BREAKER_MAX = 9'999'999;

enum class Aside { Move, Copy };

// Renames (or copies) the file to "NAME.unreadable" (or "-2", "-3", ... when taken) and logs why;
// false when that failed.
bool setAside(const std::filesystem::path& file, const std::string& why, Aside how = Aside::Move) {
    std::error_code ec;
    const std::filesystem::path target = platform::unreadableAsideName(file);
    if (how == Aside::Move) {
        std::filesystem::rename(file, target, ec);
    } else {
        std::filesystem::copy_file(file, target, ec);
    }
    if (ec) {
        platform::log("Bookmark file " + why + " and could not be set aside: " + ec.message());
        return false;
    }
    platform::log("Bookmark file " + why + "; kept as " + target.filename().string());
    return true;
}

VideoLibraryOptions libraryOptions() {
    return {
        .appTitle = build::TITLE,
        .log = [](std::string_view line) { platform::log(line); },
        .showAlert = [](const std::string& title,
                        const std::string& message) { showNativeAlert(title, message, {"Ok"}); },
        .loadBookmarks = loadBookmarkFile,
        .saveBookmarks = saveBookmarkFile,
    };
}

// The library of a copy of the list, or null when the copy does not decode (logged as "Decode failed
// at <position>: <message>") or is not usable (wellShaped is then false).
// A copy that is only checked (forUse false) does not read the bookmarks.
// A copy read from a file (held) is freed as soon as it is read.
// whenUsable, when given, runs once the copy is known to be usable.
std::unique_ptr<VideoLibrary> readList(std::string&& text, bool& wellShaped, bool forUse = true,
                                       const std::function<void()>& whenUsable = nullptr) {
    VideoLibraryOptions options = libraryOptions();
    if (!forUse) options.loadBookmarks = nullptr;
    VideoLibrary::Read read = VideoLibrary::read(std::move(text), std::move(options), whenUsable);
    if (!read.decoded)
        platform::log("Decode failed at " + std::to_string(read.errorPosition) + ": " + read.error);
    wellShaped = !read.decoded || read.library != nullptr;
    return std::move(read.library);
}

// The list as the other data files are loaded (modules/shell/dataFiles.h), read as it is decoded: a reply
// replaces the documents copy only when it is a usable list; else the documents copy, else the
// shipped one. With build::USE_LOCAL_DOWNLOAD_LIST the shipped copy is always used (a good download is
// still saved). The reply's body is taken over and written aside first, since it is decoded in place;
// that copy replaces the documents copy once the body is known to be usable. The body is freed before
// the library's lists are prepared, as a stored copy is.
std::unique_ptr<VideoLibrary> loadVideoList(platform::HttpResponse&& response) {
    const std::string name = VIDEO_LIST_FILE;
    std::unique_ptr<VideoLibrary> library;
    if (response.networkError) {
        platform::log("Download of " + name + " failed: " + response.errorText);
    } else if (response.status < 200 || response.status > 299) {
        platform::log("Download of " + name + " failed with status " + std::to_string(response.status));
    } else {
        bool wellShaped = true;
        platform::StagedFileWrite save(platform::pathFor(name, platform::Folder::Documents), response.body);
        library = readList(std::move(response.body), wellShaped, !build::USE_LOCAL_DOWNLOAD_LIST, [&] {
            if (!save.commit()) platform::log("Could not save " + name + " in the documents folder");
        });
        if (!wellShaped) {
            platform::log(
                "Download of " + name +
                " is not a usable data file (its members are missing or of the wrong type); not saved");
        }
    }
    if (library && !build::USE_LOCAL_DOWNLOAD_LIST) return library;
    library.reset();

    if (!build::USE_LOCAL_DOWNLOAD_LIST) {
        if (std::optional<std::string> kept =
                platform::readFile(platform::pathFor(name, platform::Folder::Documents))) {
            bool wellShaped = true;
            library = readList(std::move(*kept), wellShaped);
            if (library) return library;
            if (!wellShaped)
                platform::log("The stored " + name + " is not a usable data file; using the shipped copy");
        }
    }
    if (std::optional<std::string> shipped =
            platform::readFile(platform::pathFor("data/" + name, platform::Folder::Resource))) {
        bool wellShaped = true;
        library = readList(std::move(*shipped), wellShaped);
        if (library) return library;
    }
    platform::log("No usable copy of " + name + "; going on without it");
    return makeVideoLibrary(nlohmann::json::object());
}

void finishVideoList(const ChainRecordPtr& record, platform::HttpResponse&& response) {
    VIDEO_LIBRARY = loadVideoList(std::move(response));
    LINKS = VIDEO_LIBRARY->buildLinksTable();
    CHAIN(record);
}

}  // namespace

BookmarkFileLoad loadBookmarkFile() {
    const std::filesystem::path path = platform::pathFor(BOOKMARK_FILE, platform::Folder::Documents);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    std::optional<nlohmann::json> decoded = loadsave::loadTable(BOOKMARK_FILE);
    if (!decoded || !decoded->is_array()) {
        setAside(path, "does not decode");
        return {.state = BookmarkFileState::Undecodable, .records = nullptr};
    }
    // Entries that are not records (a number, a text, null) are skipped, not the whole list: a copy
    // of the file as it was is set aside, then the records replace it (so they are never only in
    // the copy).
    nlohmann::json records = nlohmann::json::array();
    for (nlohmann::json& entry : *decoded) {
        if (entry.is_object()) records.push_back(std::move(entry));
    }
    if (const std::size_t skipped = decoded->size() - records.size(); skipped > 0) {
        const std::string why = "has " + std::to_string(skipped) + " of " + std::to_string(decoded->size()) +
                                " entries that are not video records (skipped)";
        if (setAside(path, why, Aside::Copy)) saveBookmarkFile(records);
    }
    return {.state = BookmarkFileState::Loaded,
            .records = std::make_shared<const nlohmann::json>(std::move(records))};
}

bool saveBookmarkFile(const nlohmann::json& records) {
    const bool saved = loadsave::saveTable(records, BOOKMARK_FILE);
    if (!saved) platform::log("Could not write " + std::string(BOOKMARK_FILE));
    return saved;
}

std::unique_ptr<VideoLibrary> makeVideoLibrary(const nlohmann::json& file) {
    return std::make_unique<VideoLibrary>(file, libraryOptions());
}

void DOWNLOAD_VIDEO_LIST(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_VIDEO_LIST");
    platform::Http* http = platform::engine().service<platform::Http>();
    if (http == nullptr) {
        finishVideoList(record, {.networkError = true, .errorText = "no web requests"});
        return;
    }
    // A fresh number on every start, so that no cache on the way answers. Without a server there is
    // no address at all, and the request fails at once as the other downloads do.
    const std::string list = data::SMR_videoChannelListUrl();
    const std::string url =
        list.empty() ? std::string{} : list + "?" + std::to_string(platform::randomInt(1, CACHE_BREAKER_MAX));
    http->get(url, {},
              [record](platform::HttpResponse&& response) { finishVideoList(record, std::move(response)); });
}
