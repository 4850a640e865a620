#pragma once

// The video feed screen's request and the operation the viewer calls on it.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "classes/catalogue/VideoLibrary.h"

// What the menus open the feed with: a list of videos (one of the library's lists, read live), the
// list of playlist records, or a search result.
struct VideoFeedRequest {
    std::variant<const VideoList*, const std::vector<VideoPlaylist>*,
                 std::shared_ptr<const VideoSearchResult>>
        feed;
    std::string sort;           // the row kind
    std::string title;          // header text; "" = "VIDEOS"
    std::string returnAddress;  // "videoMenu" or "lessonMenu"
};

// What a row of the feed's tables is drawn from; a row's parameters hold a pointer to it. The texts
// belong to the feed's request, which outlives the rows.
struct VideoFeedRow {
    std::string_view header;                  // category rows
    const VideoRecord* entry = nullptr;       // video rows
    const VideoPlaylist* playlist = nullptr;  // "playlist" rows
    std::string_view sort;                    // the row kind
    std::string_view subtitle;                // "playlistSearch" rows: the name that matched
};

// Opens the feed with the app's standard transition.
void openVideoFeed(VideoFeedRequest request);

// What the feed scene offers the viewer overlay (refreshList) and tests.
class VideoFeedView {
public:
    // When the feed shows the bookmarks, rebuilds its tables from the live bookmark list (and says so
    // when it is now empty); otherwise does nothing.
    virtual void refreshList() = 0;
    // 1 while the main list shows, 2 while one playlist's videos show.
    virtual int level() const = 0;
    virtual std::string headerTitle() const = 0;

protected:
    ~VideoFeedView() = default;
};
