#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One video of the catalogue. The texts are views into the decoded file (or into the decoded
// bookmark file), which the library keeps for its whole life; a field that is absent or not a text
// reads as "".
struct VideoRecord {
    std::string_view ID, VT, ST, A1, A2, A3, TY, DT, NT;
    std::array<std::string_view, 5> P{};  // P1 ... P5
    bool hasID = false;                   // the member is present (as a text)
    bool hasA1 = false;
    // The place in a playlist ordered by "SO": a number or a text (one kind throughout the file).
    enum class OrderKind { Number, Text, None } soKind = OrderKind::None;
    double soNumber = 0;
    std::string_view soText;
    const nlohmann::json* source = nullptr;  // the record as decoded, written whole to the bookmark file
};

// The first sixteen bytes of a text as two numbers whose order is the texts' byte order (a shorter
// text padded with 0, which sorts first, as a prefix does), and the text's length.
struct VideoSortKey {
    std::uint64_t high = 0, low = 0;
    std::uint32_t size = 0;
};

// The lists hand out records of the library; callers only read them.
using VideoList = std::vector<const VideoRecord*>;

// A playlist or a lesson of the file.
struct VideoPlaylist {
    std::string TI, PT, DE, SO, FL;
    std::string ST;  // lessons: the row kind their videos are shown with
    VideoList videos;
};

struct VideoSearchResult {
    int total = 0;
    VideoList title, artist, playlist;
    std::vector<std::string> artistTitles;    // parallel to artist: the artist name that matched
    std::vector<std::string> playlistTitles;  // parallel to playlist: the playlist title that matched
};

// What the library reads from its bookmark file.
enum class BookmarkFileState {
    Missing,
    Loaded,
    Undecodable,  // present, but not a list of video records; the store has set it aside
};
struct BookmarkFileLoad {
    BookmarkFileState state = BookmarkFileState::Missing;
    std::shared_ptr<const nlohmann::json> records;  // an array of objects when Loaded
};

// How the library reaches the world: everything is optional, so a test needs none of it.
struct VideoLibraryOptions {
    std::string appTitle = "Strumora";  // the title of the search alerts
    std::function<void(std::string_view line)> log{};
    std::function<void(const std::string& title, const std::string& message)> showAlert{};
    std::function<BookmarkFileLoad()> loadBookmarks{};
    // Replaces the bookmark file with this array; the result is not reported to the user.
    std::function<bool(const nlohmann::json& records)> saveBookmarks{};
};

using LinksTable = std::map<std::string, std::string, std::less<>>;

// The catalogue of lesson and song videos built from the video-list file: every list the video
// screens show, prepared at build time, a text search, and the user's bookmarks.
class VideoLibrary {
public:
    explicit VideoLibrary(nlohmann::json data, VideoLibraryOptions options = {});
    ~VideoLibrary();
    VideoLibrary(const VideoLibrary&) = delete;
    VideoLibrary& operator=(const VideoLibrary&) = delete;

    const nlohmann::json& database() const { return *database_; }

    // The first record of the date list with this ID, or null.
    const VideoRecord* findVideo(std::string_view id) const;
    bool isVideoBookmarked(std::string_view id) const;
    // Adds the video (looked up in the date list) at the front of the bookmarks, or removes the first
    // bookmark with the ID; then rewrites the bookmark file either way. A video that is not in the list
    // is not added.
    void bookmarkVideo(std::string_view id, bool on);

    // The link key to address map of the file's "Links", in file order: a later key wins.
    LinksTable buildLinksTable() const;

    const VideoList& listByTitle() const { return songList; }
    const VideoList& listByArtist() const { return artistList; }
    const VideoList& listByDate() const { return dateList; }
    const VideoList& listByLatest() const { return latestList; }
    const VideoList& listByFavourites() const { return favouritesList; }
    // The live list: later bookmark changes show in it.
    const VideoList& listBySaved() const { return bookmarkedList; }
    // The videos of the first playlist (lesson) with the title; null when there is none.
    const VideoList* listByPlaylist(std::string_view title) const;
    const std::vector<VideoPlaylist>& listByPlaylist() const { return playLists; }
    const VideoList* listByLesson(std::string_view title) const;
    const std::vector<VideoPlaylist>& listByLesson() const { return lessonLists; }

    // Finds the text (trimmed; letters a-z compare as capitals, every other byte as it is) in the
    // titles, then the artists, then the playlists of every video, in title order. A query under 3
    // bytes, or one without a match, is reported by an alert; the result is returned either way.
    VideoSearchResult search(std::optional<std::string_view> text) const;

    static constexpr std::size_t LATEST_COUNT = 50;
    static constexpr std::size_t MIN_QUERY_BYTES = 3;

    VideoList dateList, searchList, songList, blogList, artistList, favouritesList, latestList;
    std::vector<VideoPlaylist> playLists, lessonLists;
    VideoList bookmarkedList;

private:
    void init();
    void appendSearchText(const VideoRecord& r);
    void loadBookmarks();
    void saveBookmarks() const;
    void log(const std::string& line) const;
    void alert(const std::string& message) const;

    VideoLibraryOptions options_;
    std::unique_ptr<nlohmann::json> database_;
    std::vector<VideoRecord> records_;   // VideoList, in file order
    std::vector<VideoRecord> popular_;   // MostPopular
    std::deque<VideoRecord> bookmarks_;  // every bookmark record made in this run, never freed
    std::deque<std::shared_ptr<const nlohmann::json>> bookmarkSources_;
    // The searched fields of every record (VT, ST, A1-A3, P1-P5) in file order, capitals folded, each
    // field followed by a 0 byte; record i of records_ starts at searchStart_[i].
    static constexpr int FIELDS = 10;
    static constexpr std::size_t SEARCH_BYTES_GUESS = 128;  // per record, for the first reservation
    std::string searchText_;
    std::vector<std::size_t> searchStart_;
    // The sort keys of the titles and the artists of records_, by place, taken as each record is read.
    std::vector<VideoSortKey> titleKeys_, artistKeys_;
};
