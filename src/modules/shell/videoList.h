#pragma once

// The video-list file: its download at start-up, the catalogue built from it, and the store of the
// user's bookmarks in the documents folder.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "classes/catalogue/VideoLibrary.h"

inline constexpr const char* VIDEO_LIST_FILE = "SMR_YOUTUBE_VIDEO_LIST.json";
inline constexpr const char* BOOKMARK_FILE = "favouriteVideos.json";

// Reads the bookmark file. One that does not decode as a list is renamed to
// "favouriteVideos.json.unreadable" (or ".unreadable-2", ... when that name is taken) and logged, so
// the next bookmark change cannot overwrite what the user had. A list with entries that are not
// records gives its records: a copy of the file as it was is kept under the same names and the
// records are written in its place.
BookmarkFileLoad loadBookmarkFile();
// Replaces the bookmark file atomically; false when it could not be written.
bool saveBookmarkFile(const nlohmann::json& records);

// The catalogue of a decoded value, wired to the app's log, alerts and bookmark file.
std::unique_ptr<VideoLibrary> makeVideoLibrary(const nlohmann::json& file);
