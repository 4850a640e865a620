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

class VideoLibrary;
class VideoListReader;

// The texts that many videos share (artists, playlists, types, dates), each kept once; 0 is "".
using VideoSharedTexts = std::vector<std::string_view>;

// One video of the catalogue. Its texts are owned by the library, which keeps them for its whole
// life; a field that is absent or not a text reads as "".
class VideoRecord {
public:
    std::string_view ID() const { return own(ID_); }
    std::string_view VT() const { return own(VT_); }
    std::string_view ST() const { return own(ST_); }
    std::string_view NT() const { return own(NT_); }
    std::string_view A1() const { return shared(A1_); }
    std::string_view A2() const { return shared(A1_ + 1); }
    std::string_view A3() const { return shared(A1_ + 2); }
    std::string_view P(std::size_t slot) const { return shared(P1_ + slot); }  // P1 ... P5 as 0 ... 4
    std::string_view TY() const { return shared(TY_); }
    std::string_view DT() const { return shared(DT_); }
    bool hasID() const { return (textMembers_ & (1U << ID_)) != 0; }  // the member is present as a text
    bool hasA1() const { return (textMembers_ & (1U << (OWN_TEXTS + A1_))) != 0; }

    // The place in a playlist ordered by "SO": a number or a text (one kind throughout the file).
    enum class OrderKind : std::uint8_t { Number, Text, None };
    OrderKind soKind() const { return soKind_; }
    double soNumber() const { return soNumber_; }
    std::string_view soText() const { return own(SO_); }

private:
    friend class VideoLibrary;
    friend class VideoListReader;
    // The record's own texts lie one after another in the library's store, after a header of their
    // lengths and then the ids of its shared texts, each a base-128 number; EXTRAS_ is a JSON object of
    // the members that are not read as texts (numbers, members the app does not know), kept for the
    // bookmark file. A record is small so that a large catalogue is.
    enum Own : std::uint8_t { VT_, ST_, ID_, NT_, SO_, EXTRAS_, OWN_COUNT };
    static constexpr unsigned OWN_TEXTS = SO_ + 1;
    enum Shared : std::uint8_t { A1_, P1_ = A1_ + 3, TY_ = P1_ + 5, DT_, SHARED_COUNT };

    static std::uint32_t number(const unsigned char*& at) {
        std::uint32_t value = 0;
        for (unsigned shift = 0;; shift += 7) {
            const unsigned char byte = *at++;
            value |= static_cast<std::uint32_t>(byte & 0x7FU) << shift;
            if ((byte & 0x80U) == 0) return value;
        }
    }
    // Reads the header's entries in order: the six own lengths, then the ten shared ids. The header
    // starts with two bytes that tell which entries are not 0; only those follow, as numbers.
    class Header {
    public:
        explicit Header(const char* own)
            : at_(reinterpret_cast<const unsigned char*>(own) + 2),
              present_(static_cast<std::uint16_t>(reinterpret_cast<const unsigned char*>(own)[0] |
                                                  reinterpret_cast<const unsigned char*>(own)[1] << 8)) {}
        std::uint32_t next() { return ((present_ >> entry_++) & 1U) != 0 ? number(at_) : 0; }
        void skipTo(unsigned entry) {
            while (entry_ < entry) (void)next();
        }

    private:
        const unsigned char* at_;
        std::uint16_t present_;
        unsigned entry_ = 0;
    };
    std::string_view own(std::size_t field) const {
        if (own_ == nullptr) return {};
        Header header(own_);
        std::size_t begin = 0;
        for (std::size_t f = 0; f < field; ++f) begin += header.next();
        return {own_ + header_ + begin, header.next()};
    }
    std::uint32_t sharedId(std::size_t field) const {
        if (own_ == nullptr) return 0;
        Header header(own_);
        header.skipTo(static_cast<unsigned>(OWN_COUNT + field));
        return header.next();
    }
    std::string_view shared(std::size_t field) const {
        return shared_ == nullptr ? std::string_view() : (*shared_)[sharedId(field)];
    }
    // The length of each searched field in the order they are tried (VT, ST, A1-A3, P1-P5), read from the
    // header one after another: the search mostly needs only the first.
    class SearchedLengths {
    public:
        explicit SearchedLengths(const VideoRecord& r) : r_(r), header_(r.own_ != nullptr ? r.own_ : EMPTY) {}
        std::size_t next() {
            if (r_.own_ == nullptr) return 0;
            if (field_ == 2) header_.skipTo(OWN_COUNT);
            return field_++ < 2 ? header_.next() : (*r_.shared_)[header_.next()].size();
        }

    private:
        static constexpr char EMPTY[2] = {0, 0};
        const VideoRecord& r_;
        Header header_;
        std::size_t field_ = 0;
    };
    // The searched fields in the order they are tried: VT, ST, A1-A3, P1-P5, from one read of the header.
    std::array<std::string_view, 10> searched() const {
        std::array<std::string_view, 10> fields{};
        if (own_ == nullptr) return fields;
        Header header(own_);
        const std::uint32_t vt = header.next();
        fields[0] = {own_ + header_, vt};
        fields[1] = {own_ + header_ + vt, header.next()};
        header.skipTo(OWN_COUNT);
        for (std::size_t f = 0; f < TY_; ++f) fields[2 + f] = (*shared_)[header.next()];
        return fields;
    }

    const char* own_ = nullptr;  // the header, then the texts
    const VideoSharedTexts* shared_ = nullptr;
    double soNumber_ = 0;
    std::uint32_t place_ = 0;  // in the file's VideoList
    // A bit for each text field (own, then shared) present as a text; the top bit: "SO" is a number
    // kept in soNumber_ (not in the extras), an integer where soInteger_ is set.
    std::uint16_t textMembers_ = 0;
    static constexpr unsigned SO_NUMBER_BIT = 15;
    OrderKind soKind_ = OrderKind::None;
    std::uint8_t header_ : 7 = 0;  // bytes
    bool soInteger_ : 1 = false;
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
    // The library of the value, read as its text is by read() but without the check of its shape.
    explicit VideoLibrary(const nlohmann::json& data, VideoLibraryOptions options = {});
    ~VideoLibrary();
    VideoLibrary(const VideoLibrary&) = delete;
    VideoLibrary& operator=(const VideoLibrary&) = delete;

    // What read() made of a text.
    struct Read {
        std::unique_ptr<VideoLibrary> library;  // only for a usable list
        bool decoded = false;                   // the text is JSON
        std::size_t errorPosition = 0;          // when not decoded: the 1-based position of the fault
        std::string error;                      // and what it is
    };
    // Reads the list's text as it is decoded, straight into the library's own records, and checks its
    // shape on the way: a usable list is an object with the members the library reads, each an array
    // ("LessonPlaylists" may be missing). A text that is not JSON, or JSON of another shape, gives no
    // library; only a usable list loads the bookmarks.
    static Read read(std::string_view text, VideoLibraryOptions options = {});
    // The same, freeing the text once it is read, before the lists are prepared, so that a large list
    // never needs its text and all its lists at once. The text is decoded where it lies (its escapes
    // written over it), so no piece of it is copied twice.
    static Read read(std::string&& text, VideoLibraryOptions options = {});
    // The same, calling whenUsable once the text is known to be a usable list, before its lists are
    // prepared (a download written aside before it is read is put in place then).
    static Read read(std::string&& text, VideoLibraryOptions options,
                     const std::function<void()>& whenUsable);
    // The longest text read() takes.
    static constexpr std::size_t MAX_TEXT_BYTES = std::size_t{1} << 31;

    // The first record of the date list with this ID, or null.
    const VideoRecord* findVideo(std::string_view id) const;
    bool isVideoBookmarked(std::string_view id) const;
    // Adds the video at the front of the bookmarks, or removes the first bookmark with the ID; then
    // rewrites the bookmark file either way. The record added is the date list's with the ID, else
    // the record shown when it has that ID (one of this library's, such as a bookmark kept from an
    // earlier catalogue); with neither nothing is added. True when the video is bookmarked afterwards.
    bool bookmarkVideo(std::string_view id, bool on, const VideoRecord* shown = nullptr);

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
    friend class VideoListReader;
    struct Texts;  // the store of every text and the table of shared ones

    explicit VideoLibrary(VideoLibraryOptions options);
    // A held text is decoded in place and freed once it is read.
    static Read read(std::string_view text, VideoLibraryOptions options, std::string* held,
                     const std::function<void()>* whenUsable);
    void init();
    void prepareSearch() const;
    void loadBookmarks();
    void saveBookmarks() const;
    void log(const std::string& line) const;
    void alert(const std::string& message) const;

    VideoLibraryOptions options_;
    std::unique_ptr<Texts> texts_;
    std::deque<VideoRecord> records_;    // VideoList, in file order
    std::deque<VideoRecord> popular_;    // MostPopular
    std::deque<VideoRecord> bookmarks_;  // every bookmark record read in this run, never freed
    struct Filter {
        std::string FT, FC;
    };
    std::vector<Filter> filters_;
    std::vector<std::pair<std::string, std::string>> links_;  // LT and LN of the links with both texts

    // The searched fields of every record (VT, ST, A1-A3, P1-P5) in file order, capitals folded, each
    // field followed by a 0 byte; record i of records_ starts at searchStart_[i]. Made at the first
    // search, not while the list is read, when the download buffer is still held.
    static constexpr int FIELDS = 10;
    mutable std::string searchText_;
    mutable std::vector<std::size_t> searchStart_;
    mutable bool searchPrepared_ = false;
};
