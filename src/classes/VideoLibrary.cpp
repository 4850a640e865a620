#include "classes/VideoLibrary.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "utils/utils.h"

namespace {

using nlohmann::json;

std::string_view textOf(const json& value) {
    return value.is_string() ? std::string_view(value.get_ref<const std::string&>()) : std::string_view();
}

std::string textField(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json& member(const json& file, const char* key) {
    static const json none = json::array();
    if (!file.is_object()) return none;
    auto it = file.find(key);
    return it != file.end() && it->is_array() ? *it : none;
}

// One pass over the record's members: cheaper than a lookup per field on a large catalogue.
VideoRecord makeRecord(const json& source) {
    VideoRecord r;
    r.source = &source;
    // The object's own map, walked directly: the generic iterator costs more on a large catalogue.
    for (const auto& [key, value] : source.get_ref<const json::object_t&>()) {
        if (key.size() != 2) continue;
        const std::string_view text = textOf(value);
        switch (key[0]) {
            case 'I':
                if (key[1] == 'D') {
                    r.ID = text;
                    r.hasID = value.is_string();
                }
                break;
            case 'V':
                if (key[1] == 'T') r.VT = text;
                break;
            case 'S':
                if (key[1] == 'T') {
                    r.ST = text;
                } else if (key[1] == 'O') {
                    if (value.is_number()) {
                        r.soKind = VideoRecord::OrderKind::Number;
                        r.soNumber = value.get<double>();
                    } else if (value.is_string()) {
                        r.soKind = VideoRecord::OrderKind::Text;
                        r.soText = text;
                    }
                }
                break;
            case 'A':
                if (key[1] == '1') {
                    r.A1 = text;
                    r.hasA1 = value.is_string();
                } else if (key[1] == '2') {
                    r.A2 = text;
                } else if (key[1] == '3') {
                    r.A3 = text;
                }
                break;
            case 'P':
                if (key[1] >= '1' && key[1] <= '5') r.P[static_cast<std::size_t>(key[1] - '1')] = text;
                break;
            case 'T':
                if (key[1] == 'Y') r.TY = text;
                break;
            case 'D':
                if (key[1] == 'T') r.DT = text;
                break;
            case 'N':
                if (key[1] == 'T') r.NT = text;
                break;
            default:
                break;
        }
    }
    return r;
}

// The items of a filter's comma-separated list: empty items are skipped, blanks are kept.
std::vector<std::string> filterItems(const json& filters, std::string_view name) {
    for (const json& filter : filters) {
        if (!filter.is_object() || textField(filter, "FT") != name) continue;
        std::vector<std::string> items;
        std::vector<std::string> pieces =
            utils::explode(",", textField(filter, "FC")).value_or(std::vector<std::string>{});
        for (std::string& item : pieces) {
            if (!item.empty()) items.push_back(std::move(item));
        }
        return items;
    }
    return {};
}

bool isItem(const std::vector<std::string>& items, std::string_view value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}

VideoSortKey sortKey(std::string_view text) {
    VideoSortKey key;
    for (std::size_t i = 0; i < 16; ++i) {
        std::uint64_t& part = i < 8 ? key.high : key.low;
        part = (part << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0U);
    }
    key.size = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), UINT32_MAX));
    return key;
}

// A stable sort by one text field in byte order: equal texts keep their order by their place in the
// list. The keys (of every record of the file, by its place there) settle most comparisons of a large
// list without reading the texts: two texts that agree in their first sixteen bytes and are no longer
// than that differ only by length, the shorter first.
void sortByText(VideoList& list, std::string_view VideoRecord::*field, const std::vector<VideoSortKey>& keys,
                const VideoRecord* first) {
    struct Keyed {
        VideoSortKey key;
        std::uint32_t place;
        const VideoRecord* record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (const VideoRecord* r : list)
        keyed.push_back(
            {keys[static_cast<std::size_t>(r - first)], static_cast<std::uint32_t>(keyed.size()), r});
    std::sort(keyed.begin(), keyed.end(), [field](const Keyed& a, const Keyed& b) {
        if (a.key.high != b.key.high) return a.key.high < b.key.high;
        if (a.key.low != b.key.low) return a.key.low < b.key.low;
        if (a.key.size <= 16 && b.key.size <= 16)
            return a.key.size != b.key.size ? a.key.size < b.key.size : a.place < b.place;
        const int order = (a.record->*field).compare(b.record->*field);
        return order != 0 ? order < 0 : a.place < b.place;
    });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].record;
}

// Numbers before texts, records without a place last.
bool byOrder(const VideoRecord* a, const VideoRecord* b) {
    if (a->soKind != b->soKind) return a->soKind < b->soKind;
    if (a->soKind == VideoRecord::OrderKind::Number) return a->soNumber < b->soNumber;
    return a->soText < b->soText;
}

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

VideoPlaylist makePlaylist(const json& record) {
    return {.TI = textField(record, "TI"),
            .PT = textField(record, "PT"),
            .DE = textField(record, "DE"),
            .SO = textField(record, "SO"),
            .FL = textField(record, "FL"),
            .ST = textField(record, "ST"),
            .videos = {}};
}

}  // namespace

VideoLibrary::VideoLibrary(nlohmann::json data, VideoLibraryOptions options)
    : options_(std::move(options)), database_(std::make_unique<json>(std::move(data))) {
    init();
}

VideoLibrary::~VideoLibrary() = default;

void VideoLibrary::log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

void VideoLibrary::alert(const std::string& message) const {
    if (options_.showAlert) options_.showAlert(options_.appTitle, message);
}

void VideoLibrary::init() {
    const json& file = *database_;
    const std::vector<std::string> songTypes = filterItems(member(file, "Filters"), "Song");
    const std::vector<std::string> blogTypes = filterItems(member(file, "Filters"), "Blog");

    for (const json& record : member(file, "Playlists")) {
        if (record.is_object()) playLists.push_back(makePlaylist(record));
    }
    for (const json& record : member(file, "LessonPlaylists")) {
        if (record.is_object()) lessonLists.push_back(makePlaylist(record));
    }
    // Each title names the playlists and lessons it feeds; the Blog playlist is the blog list instead.
    std::unordered_map<std::string_view, std::vector<VideoList*>> byTitleOfList;
    for (VideoPlaylist& p : playLists) {
        if (p.FL != "Blog") byTitleOfList[p.TI].push_back(&p.videos);
    }
    for (VideoPlaylist& p : lessonLists) byTitleOfList[p.TI].push_back(&p.videos);
    const bool emptyTitleListed = byTitleOfList.count(std::string_view()) > 0;

    const json& videos = member(file, "VideoList");
    records_.reserve(videos.size());  // never grows past this, so the lists may point into it
    searchStart_.reserve(videos.size() + 1);
    titleKeys_.reserve(videos.size());
    artistKeys_.reserve(videos.size());
    std::vector<bool> isSong;
    isSong.reserve(videos.size());
    // Everything a record adds to (its search text, sort keys, the blog list, its playlists) is done
    // as soon as the record is read, while its texts are still in the cache: a second walk over a
    // large catalogue would fetch them all from memory again.
    searchText_.reserve(videos.size() * SEARCH_BYTES_GUESS);
    for (const json& source : videos) {
        if (!source.is_object()) continue;
        const VideoRecord& r = records_.emplace_back(makeRecord(source));
        appendSearchText(r);
        titleKeys_.push_back(sortKey(r.VT));
        artistKeys_.push_back(sortKey(r.A1));
        isSong.push_back(isItem(songTypes, r.TY));
        if (isItem(blogTypes, r.TY)) blogList.push_back(&r);
        if (byTitleOfList.empty()) continue;
        for (std::string_view title : r.P) {
            if (title.empty() && !emptyTitleListed) continue;  // most slots are unused
            auto it = byTitleOfList.find(title);
            if (it == byTitleOfList.end()) continue;
            for (VideoList* list : it->second) {
                // A video that names the same list twice is in it once.
                if (list->empty() || list->back() != &r) list->push_back(&r);
            }
        }
    }
    searchStart_.push_back(searchText_.size());
    dateList.reserve(records_.size());
    for (const VideoRecord& r : records_) dateList.push_back(&r);

    // Sorted once by title; the song list is the songs of that list, in the same (stable) order, and the
    // artist list re-sorts it by artist alone, so equal artists stay in title order.
    searchList = dateList;
    sortByText(searchList, &VideoRecord::VT, titleKeys_, records_.data());
    for (const VideoRecord* r : searchList) {
        if (isSong[static_cast<std::size_t>(r - records_.data())]) songList.push_back(r);
    }
    log("VideoLibrary:init searchList " + std::to_string(searchList.size()) + ", songList " +
        std::to_string(songList.size()) + ", blogList " + std::to_string(blogList.size()));
    if (!dateList.empty()) log("VideoLibrary:init newest video " + std::string(dateList.front()->VT));

    artistList = songList;
    sortByText(artistList, &VideoRecord::A1, artistKeys_, records_.data());

    for (const json& source : member(file, "MostPopular")) {
        if (source.is_object()) popular_.push_back(makeRecord(source));
    }
    for (const VideoRecord& r : popular_) favouritesList.push_back(&r);
    latestList.assign(dateList.begin(), dateList.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(LATEST_COUNT, dateList.size())));

    for (VideoPlaylist& p : playLists) {
        if (p.FL == "Blog") p.videos = blogList;
    }
    auto order = [this](VideoPlaylist& p) {
        if (p.SO == "VT") sortByText(p.videos, &VideoRecord::VT, titleKeys_, records_.data());
        if (p.SO == "SO") std::stable_sort(p.videos.begin(), p.videos.end(), byOrder);
    };
    for (VideoPlaylist& p : playLists) {
        if (p.FL != "Blog") order(p);
    }
    for (VideoPlaylist& p : lessonLists) order(p);

    loadBookmarks();
}

void VideoLibrary::appendSearchText(const VideoRecord& r) {
    searchStart_.push_back(searchText_.size());
    auto add = [this](std::string_view field) {
        const std::size_t at = searchText_.size();
        searchText_.resize(at + field.size() + 1);
        char* out = searchText_.data() + at;
        for (char c : field) *out++ = fold(c);
        *out = '\0';
    };
    for (std::string_view field : {r.VT, r.ST, r.A1, r.A2, r.A3}) add(field);
    for (std::string_view field : r.P) add(field);
}

VideoSearchResult VideoLibrary::search(std::optional<std::string_view> text) const {
    VideoSearchResult result;
    const std::string query = folded(utils::trim(text));
    if (query.size() < MIN_QUERY_BYTES) {
        alert("Search criteria too small - try again!");
        return result;
    }

    // One scan of the folded text of all records. The fields of a record follow one another in the
    // order they are tried (titles, artists, playlists), so the first hit in a record names its group.
    // The field of a hit comes from the fields' lengths: a field may itself hold 0 bytes, so the
    // separators cannot be counted. A hit that runs into the next field is no match there.
    std::vector<std::int8_t> fieldOf(records_.size(), -1);
    std::size_t index = 0;
    std::size_t pos = 0;
    while ((pos = searchText_.find(query, pos)) != std::string::npos) {
        while (searchStart_[index + 1] <= pos) ++index;
        const VideoRecord& r = records_[index];
        const std::string_view fields[FIELDS] = {r.VT,   r.ST,   r.A1,   r.A2,   r.A3,
                                                 r.P[0], r.P[1], r.P[2], r.P[3], r.P[4]};
        int field = 0;
        std::size_t end = searchStart_[index] + fields[0].size();
        while (end < pos) end += 1 + fields[++field].size();
        if (pos + query.size() > end) {
            ++pos;
            continue;
        }
        fieldOf[index] = static_cast<std::int8_t>(field);
        pos = searchStart_[index + 1];
    }

    // The matches in title order.
    for (const VideoRecord* r : searchList) {
        const int field = fieldOf[static_cast<std::size_t>(r - records_.data())];
        if (field < 0) continue;
        if (field <= 1) {
            result.title.push_back(r);
        } else if (field <= 4) {
            result.artist.push_back(r);
            result.artistTitles.emplace_back(field == 2 ? r->A1 : field == 3 ? r->A2 : r->A3);
        } else {
            result.playlist.push_back(r);
            result.playlistTitles.emplace_back(r->P[static_cast<std::size_t>(field - 5)]);
        }
    }

    result.total = static_cast<int>(result.title.size() + result.artist.size() + result.playlist.size());
    if (result.total == 0) alert("No results found!");
    return result;
}

const VideoRecord* VideoLibrary::findVideo(std::string_view id) const {
    for (const VideoRecord* r : dateList) {
        if (r->hasID && r->ID == id) return r;
    }
    return nullptr;
}

bool VideoLibrary::isVideoBookmarked(std::string_view id) const {
    return std::any_of(bookmarkedList.begin(), bookmarkedList.end(),
                       [&](const VideoRecord* r) { return r->hasID && r->ID == id; });
}

void VideoLibrary::bookmarkVideo(std::string_view id, bool on) {
    if (on) {
        if (const VideoRecord* found = findVideo(id)) {
            // A copy taken now: later lists do not change the bookmark.
            auto copy = std::make_shared<const json>(*found->source);
            bookmarks_.push_back(makeRecord(*copy));
            bookmarkSources_.push_back(std::move(copy));
            bookmarkedList.insert(bookmarkedList.begin(), &bookmarks_.back());
        }
    } else {
        auto it = std::find_if(bookmarkedList.begin(), bookmarkedList.end(),
                               [&](const VideoRecord* r) { return r->hasID && r->ID == id; });
        if (it != bookmarkedList.end()) bookmarkedList.erase(it);
    }
    saveBookmarks();
}

void VideoLibrary::loadBookmarks() {
    if (!options_.loadBookmarks) return;
    BookmarkFileLoad load = options_.loadBookmarks();
    if (load.state != BookmarkFileState::Loaded || !load.records || !load.records->is_array()) return;
    for (const json& source : *load.records) {
        if (!source.is_object()) continue;
        bookmarks_.push_back(makeRecord(source));
        bookmarkedList.push_back(&bookmarks_.back());
    }
    bookmarkSources_.push_back(std::move(load.records));
}

void VideoLibrary::saveBookmarks() const {
    if (!options_.saveBookmarks) return;
    json records = json::array();
    for (const VideoRecord* r : bookmarkedList) records.push_back(*r->source);
    options_.saveBookmarks(records);
}

LinksTable VideoLibrary::buildLinksTable() const {
    LinksTable links;
    for (const json& record : member(*database_, "Links")) {
        if (!record.is_object()) continue;
        auto key = record.find("LT");
        auto address = record.find("LN");
        if (key == record.end() || address == record.end() || !key->is_string() || !address->is_string())
            continue;
        links[key->get<std::string>()] = address->get<std::string>();
    }
    return links;
}

namespace {

const VideoList* videosOf(const std::vector<VideoPlaylist>& lists, std::string_view title) {
    for (const VideoPlaylist& p : lists) {
        if (p.TI == title) return &p.videos;
    }
    return nullptr;
}

}  // namespace

const VideoList* VideoLibrary::listByPlaylist(std::string_view title) const {
    return videosOf(playLists, title);
}

const VideoList* VideoLibrary::listByLesson(std::string_view title) const {
    return videosOf(lessonLists, title);
}
