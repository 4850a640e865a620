#pragma once

// The video-list file: its download at start-up, the catalogue built from it, and the store of the
// user's bookmarks in the documents folder.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "classes/VideoLibrary.h"

inline constexpr const char* VIDEO_LIST_FILE = "SMR_YOUTUBE_VIDEO_LIST.json";
inline constexpr const char* BOOKMARK_FILE = "favouriteVideos.json";

// Reads the bookmark file. One that does not decode as a list of records is renamed to
// "favouriteVideos.json.unreadable" (or ".unreadable-2", ... when that name is taken) and logged, so
// the next bookmark change cannot overwrite what the user had.
BookmarkFileLoad loadBookmarkFile();
// Replaces the bookmark file atomically; false when it could not be written.
bool saveBookmarkFile(const nlohmann::json& records);

// The catalogue of a decoded value, wired to the app's log, alerts and bookmark file.
std::unique_ptr<VideoLibrary> makeVideoLibrary(const nlohmann::json& file);
