/*
 * Downloads the video list as one step of the start-up chain, builds the video library from it and
 * stores the user's bookmarks. DOWNLOAD_VIDEO_LIST sends the request, and finishVideoList turns
 * the outcome, good or bad, into VIDEO_LIBRARY and LINKS before it continues the chain. The
 * library receives the bookmark functions as callbacks, so bookmark reading and writing go through
 * the two functions here.
 */
#include "modules/videoList.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/appGlobals.h"
#include "modules/dataFiles.h"
#include "modules/initialisation.h"
#include "modules/nativeControls.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"
#include "utils/loadsave.h"

namespace {

constexpr int CACHE_BREAKER_MAX = 9'999'999;

// One element that is not an object fails the whole list; an empty array passes, so a user without
// bookmarks has a valid file.
bool isRecordList(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const nlohmann::json& record : value) {
        if (!record.is_object()) return false;
    }
    return true;
}

void setAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path target = file;
    target += ".unreadable";
    // Looks for a free name, since a rename can replace an existing file: ".unreadable", then
    // ".unreadable-2", ".unreadable-3" and so on. The target restarts from the original path each
    // time, or the suffixes would pile up.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = file;
        target += ".unreadable-" + std::to_string(n);
    }
    // This call overwrites ec, so the message below reports the rename and not the earlier
    // existence checks.
    std::filesystem::rename(file, target, ec);
    if (ec) {
        platform::log("Bookmark file does not decode and could not be set aside: " + ec.message());
    } else {
        platform::log("Bookmark file does not decode; kept as " + target.filename().string());
    }
}

// The members the library reads, of their kinds. "LessonPlaylists" is optional: lists from before the
// lessons had none.
bool isVideoListFile(const nlohmann::json& value) {
    // Static, so the check is built on the first call and reused.
    static const DataFileCheck check = requireMembers({{"VideoList", JsonKind::Array},
                                                       {"Filters", JsonKind::Array},
                                                       {"MostPopular", JsonKind::Array},
                                                       {"Playlists", JsonKind::Array},
                                                       {"Links", JsonKind::Array}});
    if (!check(value)) return false;
    auto lessons = value.find("LessonPlaylists");
    // An absent member passes, but one that is present must be an array: a null "LessonPlaylists"
    // rejects the file.
    return lessons == value.end() || lessons->is_array();
}

void finishVideoList(const ChainRecordPtr& record, const platform::HttpResponse& response) {
    DataFileLoad file = loadDownloadedDataFile(response, VIDEO_LIST_FILE, isVideoListFile);
    // The order matters: LINKS is built from the new library, and CHAIN comes last so that the
    // following step finds both in place.
    VIDEO_LIBRARY = makeVideoLibrary(std::move(file.value));
    LINKS = VIDEO_LIBRARY->buildLinksTable();
    CHAIN(record);
}

}  // namespace

BookmarkFileLoad loadBookmarkFile() {
    const std::filesystem::path path = platform::pathFor(BOOKMARK_FILE, platform::Folder::Documents);
    std::error_code ec;
    // No file is an ordinary case and gives a default result, with nothing logged or renamed; it
    // stays distinct from Undecodable.
    if (!std::filesystem::exists(path, ec)) return {};
    std::optional<nlohmann::json> decoded = loadsave::loadTable(BOOKMARK_FILE);
    if (!decoded || !isRecordList(*decoded)) {
        // Moving the file away leaves its name free, so a later save cannot overwrite the user's
        // old data.
        setAside(path);
        return {.state = BookmarkFileState::Undecodable, .records = nullptr};
    }
    return {.state = BookmarkFileState::Loaded,
            .records = std::make_shared<const nlohmann::json>(std::move(*decoded))};
}

bool saveBookmarkFile(const nlohmann::json& records) {
    const bool saved = loadsave::saveTable(records, BOOKMARK_FILE);
    if (!saved) platform::log("Could not write " + std::string(BOOKMARK_FILE));
    return saved;
}

// Takes the value by copy or move and moves it on, so a caller that gives up its document, as
// finishVideoList does, avoids copying the whole list.
std::unique_ptr<VideoLibrary> makeVideoLibrary(nlohmann::json file) {
    return std::make_unique<VideoLibrary>(
        std::move(file),
        VideoLibraryOptions{
            .appTitle = build::TITLE,
            .log = [](std::string_view line) { platform::log(line); },
            .showAlert = [](const std::string& title,
                            const std::string& message) { showNativeAlert(title, message, {"Ok"}); },
            .loadBookmarks = loadBookmarkFile,
            .saveBookmarks = saveBookmarkFile,
        });
}

void DOWNLOAD_VIDEO_LIST(const ChainRecordPtr& record) {
    platform::log("### DOWNLOAD_VIDEO_LIST");
    platform::Http* http = platform::engine().service<platform::Http>();
    if (http == nullptr) {
        // A made-up failed response takes the same path as a real one, so the library is still set
        // and the chain goes on.
        finishVideoList(record, {.networkError = true, .errorText = "no web requests"});
        return;
    }
    // A fresh number on every start, so that no cache on the way answers. Without a server there is
    // no address at all, and the request fails at once as the other downloads do.
    const std::string list = data::SMR_videoChannelListUrl();
    // The number follows a "?", as in "?4821337", so the configured address must not carry a query
    // of its own.
    const std::string url =
        list.empty() ? std::string{} : list + "?" + std::to_string(platform::randomInt(1, CACHE_BREAKER_MAX));
    // The record is captured by value because the reply may arrive after this function has
    // returned.
    http->get(url, {},
              [record](const platform::HttpResponse& response) { finishVideoList(record, response); });
}
