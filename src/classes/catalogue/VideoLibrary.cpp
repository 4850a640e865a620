#include "classes/catalogue/VideoLibrary.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "utils/helpers/utils.h"

using nlohmann::json;

// Every text of the library, in blocks that never move, and the table of the shared texts: each
// distinct text of the shared fields once, found again by its hash.
struct VideoLibrary::Texts {
    static constexpr std::size_t BLOCK_BYTES = 256 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;
    std::size_t left = 0;
    VideoSharedTexts shared{std::string_view()};
    std::vector<std::uint32_t> slots = std::vector<std::uint32_t>(1024, 0);  // ids; 0 is an empty slot

    // Room for bytes that stay where they are for the library's life.
    char* allocate(std::size_t bytes) {
        if (bytes > BLOCK_BYTES / 4) {
            blocks.push_back(std::make_unique<char[]>(bytes));
            return blocks.back().get();
        }
        if (bytes > left) {
            blocks.push_back(std::make_unique<char[]>(BLOCK_BYTES));
            free = blocks.back().get();
            left = BLOCK_BYTES;
        }
        char* at = free;
        free += bytes;
        left -= bytes;
        return at;
    }

    std::string_view keep(std::string_view text) {
        if (text.empty()) return {};
        char* at = allocate(text.size());
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

    // The id of the shared text, kept on its first use.
    std::uint32_t intern(std::string_view text) {
        if (text.empty()) return 0;
        std::size_t mask = slots.size() - 1;
        std::size_t slot = std::hash<std::string_view>{}(text)&mask;
        while (slots[slot] != 0) {
            if (shared[slots[slot]] == text) return slots[slot];
            slot = (slot + 1) & mask;
        }
        const auto id = static_cast<std::uint32_t>(shared.size());
        shared.push_back(keep(text));
        slots[slot] = id;
        if (shared.size() * 2 > slots.size()) {
            std::vector<std::uint32_t> grown(slots.size() * 2, 0);
            mask = grown.size() - 1;
            for (std::uint32_t kept = 1; kept < shared.size(); ++kept) {
                std::size_t at = std::hash<std::string_view>{}(shared[kept]) & mask;
                while (grown[at] != 0) at = (at + 1) & mask;
                grown[at] = kept;
            }
            slots = std::move(grown);
        }
        return id;
    }

    // The id of a shared text already kept; 0 for one that is not.
    std::uint32_t find(std::string_view text) const {
        if (text.empty()) return 0;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>{}(text)&mask; slots[slot] != 0;
             slot = (slot + 1) & mask) {
            if (shared[slots[slot]] == text) return slots[slot];
        }
        return 0;
    }
};

// Reads the list's text event by event (RapidJSON's SAX reader) into the library's records, so that
// no decoded document is ever made, and notes the shape of the file on the way. Depth counts the open
// containers: the file's members sit at depth 1, an element of a member's array at depth 2 and the
// members of an element at depth 3. Everything deeper, and every member the library does not read, is
// only walked over, except inside a video record, whose unknown members are written back as JSON.
class VideoListReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, VideoListReader> {
public:
    enum class Root { List, Records };  // the video-list file, or a bare array of records (bookmarks)

    VideoListReader(VideoLibrary& library, Root root, std::deque<VideoRecord>* bareRecords = nullptr)
        : library_(library), texts_(*library.texts_), root_(root), bare_(bareRecords) {}

    // The file is an object with every member the library reads, each an array.
    bool wellShaped() const {
        if (!rootIsObject_) return false;
        for (int m = VIDEO_LIST; m <= LINKS; ++m) {
            if (seen_[m] != Kind::Array) return false;
        }
        return seen_[LESSONS] == Kind::None || seen_[LESSONS] == Kind::Array;
    }

    bool Null() { return scalar(); }
    bool Bool(bool value) {
        return scalar([&](auto& w) { return w.Bool(value); });
    }
    bool Int(int value) {
        return number(value, [&](auto& w) { return w.Int(value); });
    }
    bool Uint(unsigned value) {
        return number(value, [&](auto& w) { return w.Uint(value); });
    }
    bool Int64(std::int64_t value) {
        const auto d = static_cast<double>(value);
        return number(
            d, [&](auto& w) { return w.Int64(value); }, true, d >= -EXACT_INTEGERS && d <= EXACT_INTEGERS);
    }
    bool Uint64(std::uint64_t value) {
        const auto d = static_cast<double>(value);
        return number(
            d, [&](auto& w) { return w.Uint64(value); }, true, d <= EXACT_INTEGERS);
    }
    bool Double(double value) {
        return number(
            value, [&](auto& w) { return w.Double(value); }, false);
    }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view value(text, length);
        if (depth_ == recordDepth() && inRecord_) {
            if (field_ >= 0) {
                setText(value);
                return true;
            }
            return extra([&](auto& w) { return w.String(text, length); });
        }
        if (inRecord_ && depth_ > recordDepth())
            return forward([&](auto& w) { return w.String(text, length); });
        if (depth_ == 1 && root_ == Root::List) member(Kind::Other);
        if (depth_ == 3 && element_ != nullptr) {
            *element_ = value;
            if (member_ == LINKS) linkTexts_ |= pendingLinkBit_;
        }
        return true;
    }

    bool StartObject() { return open(Kind::Object); }
    bool StartArray() { return open(Kind::Array); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        if (depth_ == 1 && root_ == Root::List) {
            member_ = memberOf(key);
            return true;
        }
        if (inRecord_ && depth_ == recordDepth()) {
            recordKey(key);
            return true;
        }
        if (inRecord_) return forward([&](auto& w) { return w.Key(text, length); });
        if (depth_ == 3 && inElement_) element_ = elementField(key);
        return true;
    }

private:
    enum Member { OTHER, VIDEO_LIST, FILTERS, POPULAR, PLAYLISTS, LINKS, LESSONS, MEMBERS };
    enum class Kind : std::uint8_t { None, Array, Object, Other };
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    static Member memberOf(std::string_view key) {
        if (key == "VideoList") return VIDEO_LIST;
        if (key == "Filters") return FILTERS;
        if (key == "MostPopular") return POPULAR;
        if (key == "Playlists") return PLAYLISTS;
        if (key == "Links") return LINKS;
        if (key == "LessonPlaylists") return LESSONS;
        return OTHER;
    }

    int recordDepth() const { return root_ == Root::List ? 3 : 2; }

    // The file's member has a value of this kind; a member given twice counts as its last value, as
    // when the file is decoded whole.
    void member(Kind kind) {
        seen_[member_] = kind;
        switch (member_) {
            case VIDEO_LIST:
                library_.records_.clear();
                break;
            case POPULAR:
                library_.popular_.clear();
                break;
            case FILTERS:
                library_.filters_.clear();
                break;
            case PLAYLISTS:
                library_.playLists.clear();
                break;
            case LESSONS:
                library_.lessonLists.clear();
                break;
            case LINKS:
                library_.links_.clear();
                break;
            default:
                break;
        }
    }

    bool open(Kind kind) {
        if (inRecord_ && depth_ >= recordDepth()) {
            auto start = [&](Writer& w) { return kind == Kind::Object ? w.StartObject() : w.StartArray(); };
            bool ok = true;
            if (depth_ == recordDepth()) {
                field_ = -1;  // a member read as a text that is no text here
                ok = extra(start);
            } else {
                ok = forward(start);
            }
            extraLevels_.push_back(kind);
            ++depth_;
            return ok;
        }
        if (depth_ == 0) {
            rootIsObject_ = kind == Kind::Object;
        } else if (depth_ == 1 && root_ == Root::List) {
            member(kind);
            memberIsArray_ = kind == Kind::Array;
        } else if (kind == Kind::Object && depth_ == recordDepth() - 1 && isRecordArray()) {
            beginRecord();
        } else if (kind == Kind::Object && depth_ == 2 && root_ == Root::List && memberIsArray_) {
            beginElement();
        }
        ++depth_;
        return true;
    }

    bool close() {
        --depth_;
        if (inRecord_ && depth_ >= recordDepth() - 1) {
            return depth_ == recordDepth() - 1 ? endRecord() : closeIn(writer_);
        }
        if (inElement_ && depth_ == 2) endElement();
        if (depth_ == 1) memberIsArray_ = false;
        return true;
    }

    // The writer's innermost open container is closed.
    bool closeIn(Writer& w) {
        const Kind kind = extraLevels_.back();
        extraLevels_.pop_back();
        return kind == Kind::Object ? w.EndObject() : w.EndArray();
    }

    bool isRecordArray() const {
        if (root_ == Root::Records) return depth_ == 1 && !rootIsObject_;
        return depth_ == 2 && memberIsArray_ && (member_ == VIDEO_LIST || member_ == POPULAR);
    }

    // ---- the small lists' elements: objects whose text members are read, everything else skipped.
    void beginElement() {
        inElement_ = true;
        element_ = nullptr;
        switch (member_) {
            case FILTERS:
                library_.filters_.emplace_back();
                break;
            case PLAYLISTS:
                library_.playLists.emplace_back();
                break;
            case LESSONS:
                library_.lessonLists.emplace_back();
                break;
            case LINKS:
                link_ = {};
                linkTexts_ = 0;
                break;
            default:
                inElement_ = false;
                break;
        }
    }

    std::string* elementField(std::string_view key) {
        auto playlistField = [&](VideoPlaylist& p) -> std::string* {
            if (key == "TI") return &p.TI;
            if (key == "PT") return &p.PT;
            if (key == "DE") return &p.DE;
            if (key == "SO") return &p.SO;
            if (key == "FL") return &p.FL;
            if (key == "ST") return &p.ST;
            return nullptr;
        };
        std::string* field = nullptr;
        switch (member_) {
            case FILTERS:
                field = key == "FT"   ? &library_.filters_.back().FT
                        : key == "FC" ? &library_.filters_.back().FC
                                      : nullptr;
                break;
            case PLAYLISTS:
                field = playlistField(library_.playLists.back());
                break;
            case LESSONS:
                field = playlistField(library_.lessonLists.back());
                break;
            case LINKS:
                // A member given twice counts as its last value: a text, or else none.
                if (key == "LT" || key == "LN") {
                    const unsigned bit = key == "LT" ? 1U : 2U;
                    linkTexts_ &= ~bit;
                    pendingLinkBit_ = bit;
                    field = key == "LT" ? &link_.first : &link_.second;
                }
                break;
            default:
                break;
        }
        // A member given twice counts as its last value; one that is not a text reads as "".
        if (field != nullptr) field->clear();
        return field;
    }

    void endElement() {
        inElement_ = false;
        element_ = nullptr;
        if (member_ == LINKS && linkTexts_ == 3U) library_.links_.push_back(std::move(link_));
    }

    // ---- video records.
    void beginRecord() {
        inRecord_ = true;
        field_ = -1;
        for (std::string& text : own_) text.clear();
        shared_.fill(0);
        textMembers_ = 0;
        soKind_ = VideoRecord::OrderKind::None;
        soNumber_ = 0;
        soInteger_ = false;
        extras_.Clear();
        extrasOpen_ = false;
        extraLevels_.clear();
    }

    // The field a record's key names: own texts first, then the shared ones (as in textMembers_);
    // -1 for a member the library does not read.
    static int recordField(std::string_view key) {
        if (key.size() != 2) return -1;
        const char a = key[0], b = key[1];
        switch (a) {
            case 'V':
                return b == 'T' ? VideoRecord::VT_ : -1;
            case 'S':
                return b == 'T' ? VideoRecord::ST_ : b == 'O' ? VideoRecord::SO_ : -1;
            case 'I':
                return b == 'D' ? VideoRecord::ID_ : -1;
            case 'N':
                return b == 'T' ? VideoRecord::NT_ : -1;
            case 'A':
                return b >= '1' && b <= '3' ? static_cast<int>(VideoRecord::OWN_TEXTS) + (b - '1') : -1;
            case 'P':
                return b >= '1' && b <= '5'
                           ? static_cast<int>(VideoRecord::OWN_TEXTS + VideoRecord::P1_) + (b - '1')
                           : -1;
            case 'T':
                return b == 'Y' ? static_cast<int>(VideoRecord::OWN_TEXTS + VideoRecord::TY_) : -1;
            case 'D':
                return b == 'T' ? static_cast<int>(VideoRecord::OWN_TEXTS + VideoRecord::DT_) : -1;
            default:
                return -1;
        }
    }

    void recordKey(std::string_view key) {
        field_ = recordField(key);
        key_.assign(key);
        // A member given twice counts as its last value.
        if (field_ >= 0) {
            textMembers_ = static_cast<std::uint16_t>(textMembers_ & ~(1U << field_));
            if (field_ < static_cast<int>(VideoRecord::OWN_TEXTS)) {
                own_[static_cast<std::size_t>(field_)].clear();
            } else {
                shared_[static_cast<std::size_t>(field_) - VideoRecord::OWN_TEXTS] = 0;
            }
            if (field_ == VideoRecord::SO_) {
                soKind_ = VideoRecord::OrderKind::None;
                textMembers_ = static_cast<std::uint16_t>(textMembers_ & ~(1U << VideoRecord::SO_NUMBER_BIT));
            }
        }
    }

    void setText(std::string_view value) {
        const auto field = static_cast<std::size_t>(field_);
        textMembers_ = static_cast<std::uint16_t>(textMembers_ | (1U << field));
        if (field < VideoRecord::OWN_TEXTS) {
            own_[field].assign(value);
            if (field == VideoRecord::SO_) soKind_ = VideoRecord::OrderKind::Text;
            return;
        }
        // Neighbouring records mostly share a type and a date: the last text of the field is tried first.
        const std::size_t slot = field - VideoRecord::OWN_TEXTS;
        if (lastShared_[slot] != 0 && texts_.shared[lastShared_[slot]] == value) {
            shared_[slot] = lastShared_[slot];
        } else {
            shared_[slot] = lastShared_[slot] = texts_.intern(value);
        }
    }

    template <class Write>
    bool scalar(Write write) {
        if (inRecord_ && depth_ >= recordDepth()) {
            if (depth_ == recordDepth()) {
                field_ = -1;
                return extra(write);
            }
            return forward(write);
        }
        if (depth_ == 1 && root_ == Root::List) member(Kind::Other);
        return true;
    }
    bool scalar() {
        return scalar([](Writer& w) { return w.Null(); });
    }

    // A number is kept in the record where it is "SO" and its double is exact (every decimal, and an
    // integer up to 2^53), else it goes with the extras as it is.
    template <class Write>
    bool number(double value, Write write, bool integer = true, bool exact = true) {
        if (inRecord_ && depth_ == recordDepth() && field_ == VideoRecord::SO_) {
            soKind_ = VideoRecord::OrderKind::Number;
            soNumber_ = value;
            if (exact) {
                textMembers_ = static_cast<std::uint16_t>(textMembers_ | (1U << VideoRecord::SO_NUMBER_BIT));
                soInteger_ = integer;
                field_ = -1;
                return true;
            }
        }
        return scalar(write);
    }
    static constexpr double EXACT_INTEGERS = 9007199254740992.0;  // 2^53

    // A member of the record that is not read as a text: its key and value go into the record's extras.
    template <class Write>
    bool extra(Write write) {
        if (!extrasOpen_) {
            extrasOpen_ = true;
            extras_.Clear();
            writer_.Reset(extras_);
            writer_.StartObject();
        }
        writer_.Key(key_.data(), static_cast<rapidjson::SizeType>(key_.size()));
        return forward(write);
    }
    template <class Write>
    bool forward(Write write) {
        return write(writer_);
    }

    bool endRecord() {
        if (extrasOpen_) writer_.EndObject();
        const std::string_view extras =
            extrasOpen_ ? std::string_view(extras_.GetString(), extras_.GetSize()) : std::string_view();
        std::deque<VideoRecord>& records = bare_ != nullptr     ? *bare_
                                           : member_ == POPULAR ? library_.popular_
                                                                : library_.records_;
        VideoRecord& r = records.emplace_back();
        r.place_ = static_cast<std::uint32_t>(records.size() - 1);
        r.shared_ = &texts_.shared;
        unsigned char header[2 + (std::size_t{VideoRecord::OWN_COUNT} + VideoRecord::SHARED_COUNT) * 5];
        std::size_t headerBytes = 2;
        unsigned present = 0, entry = 0;
        auto put = [&](std::size_t value) {
            if (value != 0) {
                present |= 1U << entry;
                for (; value >= 0x80; value >>= 7)
                    header[headerBytes++] = static_cast<unsigned char>(value | 0x80);
                header[headerBytes++] = static_cast<unsigned char>(value);
            }
            ++entry;
        };
        std::size_t total = extras.size();
        for (const std::string& text : own_) {
            put(text.size());
            total += text.size();
        }
        put(extras.size());
        for (std::uint32_t id : shared_) put(id);
        header[0] = static_cast<unsigned char>(present & 0xFFU);
        header[1] = static_cast<unsigned char>(present >> 8);
        char* at = texts_.allocate(headerBytes + total);
        r.own_ = at;
        r.header_ = static_cast<std::uint8_t>(headerBytes);
        std::memcpy(at, header, headerBytes);
        at += headerBytes;
        for (const std::string& text : own_) {
            if (!text.empty()) std::memcpy(at, text.data(), text.size());
            at += text.size();
        }
        if (!extras.empty()) std::memcpy(at, extras.data(), extras.size());
        r.textMembers_ = textMembers_;
        r.soKind_ = soKind_;
        r.soNumber_ = soNumber_;
        r.soInteger_ = soInteger_;
        inRecord_ = false;
        return true;
    }

    VideoLibrary& library_;
    VideoLibrary::Texts& texts_;
    Root root_;
    std::deque<VideoRecord>* bare_;
    int depth_ = 0;
    bool rootIsObject_ = false;
    Member member_ = OTHER;
    bool memberIsArray_ = false;
    std::array<Kind, MEMBERS> seen_{};

    bool inElement_ = false;
    std::string* element_ = nullptr;
    std::pair<std::string, std::string> link_;
    unsigned linkTexts_ = 0, pendingLinkBit_ = 0;

    bool inRecord_ = false;
    int field_ = -1;
    std::string key_;
    std::array<std::string, VideoRecord::OWN_TEXTS> own_;
    std::array<std::uint32_t, VideoRecord::SHARED_COUNT> shared_{};
    std::array<std::uint32_t, VideoRecord::SHARED_COUNT> lastShared_{};
    std::uint16_t textMembers_ = 0;
    VideoRecord::OrderKind soKind_ = VideoRecord::OrderKind::None;
    double soNumber_ = 0;
    bool soInteger_ = false;
    rapidjson::StringBuffer extras_;
    Writer writer_;
    bool extrasOpen_ = false;
    std::vector<Kind> extraLevels_;
};

namespace {

struct Parsed {
    bool ok = false;
    std::size_t position = 0;  // 1-based
    std::string error;
};

// Strict JSON (as nlohmann-json reads it): UTF-8 checked, no recursion however deep the nesting,
// decimals to the nearest double.
constexpr unsigned PARSE_FLAGS = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                                 rapidjson::kParseFullPrecisionFlag;

Parsed parsed(const rapidjson::ParseResult& result) {
    if (!result.IsError()) return {.ok = true, .position = 0, .error = {}};
    return {
        .ok = false, .position = result.Offset() + 1, .error = rapidjson::GetParseError_En(result.Code())};
}

Parsed parse(std::string_view text, VideoListReader& reader) {
    if (text.size() > VideoLibrary::MAX_TEXT_BYTES)
        return {.ok = false, .position = 1, .error = "The text is too long."};
    rapidjson::Reader parser;
    rapidjson::MemoryStream stream(text.data(), text.size());
    return parsed(parser.Parse<PARSE_FLAGS>(stream, reader));
}

// The same, decoding each text over its own bytes: the reader gets views into the text, which is
// changed. The text's terminating 0 (std::string keeps one) ends it; a 0 byte inside it ends it too,
// as it does the reader of a view.
Parsed parseInPlace(std::string& text, VideoListReader& reader) {
    if (text.size() > VideoLibrary::MAX_TEXT_BYTES)
        return {.ok = false, .position = 1, .error = "The text is too long."};
    rapidjson::Reader parser;
    rapidjson::InsituStringStream stream(text.data());
    return parsed(parser.Parse<PARSE_FLAGS | rapidjson::kParseInsituFlag>(stream, reader));
}

// The items of a filter's comma-separated list: empty items are skipped, blanks are kept.
template <class Filters>
std::vector<std::string> filterItems(const Filters& filters, std::string_view name) {
    for (const auto& filter : filters) {
        if (filter.FT != name) continue;
        std::vector<std::string> items;
        std::vector<std::string> pieces = utils::explode(",", filter.FC).value_or(std::vector<std::string>{});
        for (std::string& item : pieces) {
            if (!item.empty()) items.push_back(std::move(item));
        }
        return items;
    }
    return {};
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
// list. The keys settle most comparisons of a large list without reading the texts: two texts that
// agree in their first sixteen bytes and are no longer than that differ only by length, the shorter
// first.
template <class KeyOf, class TextOf>
void sortByText(const VideoList& list, VideoList& sorted, KeyOf keyOf, TextOf textOf) {
    struct Keyed {
        std::uint64_t high, low;
        std::uint32_t size, place;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (const VideoRecord* r : list) {
        const VideoSortKey key = keyOf(*r);
        keyed.push_back({key.high, key.low, key.size, static_cast<std::uint32_t>(keyed.size())});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        if (a.size <= 16 && b.size <= 16) return a.size != b.size ? a.size < b.size : a.place < b.place;
        const int order = textOf(*list[a.place]).compare(textOf(*list[b.place]));
        return order != 0 ? order < 0 : a.place < b.place;
    });
    sorted.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) sorted[i] = list[keyed[i].place];
}

template <class KeyOf, class TextOf>
void sortByText(VideoList& list, KeyOf keyOf, TextOf textOf) {
    const VideoList unsorted = list;
    sortByText(unsorted, list, keyOf, textOf);
}

// Numbers before texts, records without a place last.
bool byOrder(const VideoRecord* a, const VideoRecord* b) {
    if (a->soKind() != b->soKind()) return a->soKind() < b->soKind();
    if (a->soKind() == VideoRecord::OrderKind::Number) return a->soNumber() < b->soNumber();
    return a->soText() < b->soText();
}

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = fold(c);
    return out;
}

}  // namespace

VideoLibrary::VideoLibrary(VideoLibraryOptions options)
    : options_(std::move(options)), texts_(std::make_unique<Texts>()) {}

VideoLibrary::VideoLibrary(const nlohmann::json& data, VideoLibraryOptions options)
    : VideoLibrary(std::move(options)) {
    std::string text = data.dump(-1, ' ', false, json::error_handler_t::replace);
    VideoListReader reader(*this, VideoListReader::Root::List);
    (void)parseInPlace(text, reader);
    init();
}

VideoLibrary::~VideoLibrary() = default;

VideoLibrary::Read VideoLibrary::read(std::string_view text, VideoLibraryOptions options) {
    return read(text, std::move(options), nullptr, nullptr);
}

VideoLibrary::Read VideoLibrary::read(std::string&& text, VideoLibraryOptions options) {
    std::string held = std::move(text);
    return read(held, std::move(options), &held, nullptr);
}

VideoLibrary::Read VideoLibrary::read(std::string&& text, VideoLibraryOptions options,
                                      const std::function<void()>& whenUsable) {
    std::string held = std::move(text);
    return read(held, std::move(options), &held, &whenUsable);
}

VideoLibrary::Read VideoLibrary::read(std::string_view text, VideoLibraryOptions options, std::string* held,
                                      const std::function<void()>* whenUsable) {
    std::unique_ptr<VideoLibrary> library(new VideoLibrary(std::move(options)));
    VideoListReader reader(*library, VideoListReader::Root::List);
    const Parsed parsed = held != nullptr ? parseInPlace(*held, reader) : parse(text, reader);
    if (held != nullptr) std::string().swap(*held);
    const bool usable = parsed.ok && reader.wellShaped();
    if (usable && whenUsable != nullptr && *whenUsable) (*whenUsable)();
    if (!parsed.ok)
        return {
            .library = nullptr, .decoded = false, .errorPosition = parsed.position, .error = parsed.error};
    if (!usable) return {.library = nullptr, .decoded = true, .errorPosition = 0, .error = {}};
    library->init();
    return {.library = std::move(library), .decoded = true, .errorPosition = 0, .error = {}};
}

void VideoLibrary::log(const std::string& line) const {
    if (options_.log) options_.log(line);
}

void VideoLibrary::alert(const std::string& message) const {
    if (options_.showAlert) options_.showAlert(options_.appTitle, message);
}

void VideoLibrary::init() {
    const VideoSharedTexts& shared = texts_->shared;
    // What each shared text is as a type: a song, a blog post.
    std::vector<char> songType(shared.size(), 0), blogType(shared.size(), 0);
    for (const std::string& item : filterItems(filters_, "Song")) songType[texts_->find(item)] = 1;
    for (const std::string& item : filterItems(filters_, "Blog")) blogType[texts_->find(item)] = 1;
    // A type that no record has is not among the shared texts: it found 0, the empty text, which is
    // only a type where a filter lists an empty item, and filters skip those.
    songType[0] = blogType[0] = 0;

    // Each title names the playlists and lessons it feeds; the Blog playlist is the blog list instead.
    // A title that no record names is not among the shared texts and feeds nothing.
    std::unordered_map<std::uint32_t, std::vector<VideoList*>> byTitleOfList;
    auto listTitle = [&](VideoPlaylist& p) {
        const std::uint32_t id = texts_->find(p.TI);
        if (id != 0 || p.TI.empty()) byTitleOfList[id].push_back(&p.videos);
    };
    for (VideoPlaylist& p : playLists) {
        if (p.FL != "Blog") listTitle(p);
    }
    for (VideoPlaylist& p : lessonLists) listTitle(p);
    const bool emptyTitleListed = byTitleOfList.count(0) > 0;

    dateList.reserve(records_.size());
    std::vector<char> isSong;
    isSong.reserve(records_.size());
    for (const VideoRecord& r : records_) {
        dateList.push_back(&r);
        isSong.push_back(songType[r.sharedId(VideoRecord::TY_)]);
        if (blogType[r.sharedId(VideoRecord::TY_)] != 0) blogList.push_back(&r);
        if (byTitleOfList.empty()) continue;
        for (std::size_t slot = 0; slot < 5; ++slot) {
            const std::uint32_t title = r.sharedId(VideoRecord::P1_ + slot);
            if (title == 0 && !emptyTitleListed) continue;  // most slots are unused
            auto it = byTitleOfList.find(title);
            if (it == byTitleOfList.end()) continue;
            for (VideoList* list : it->second) {
                // A video that names the same list twice is in it once.
                if (list->empty() || list->back() != &r) list->push_back(&r);
            }
        }
    }

    // Sorted once by title; the song list is the songs of that list, in the same (stable) order, and the
    // artist list re-sorts it by artist alone, so equal artists stay in title order. The artists' keys
    // are taken once for each distinct artist.
    auto titleKey = [](const VideoRecord& r) { return sortKey(r.VT()); };
    auto title = [](const VideoRecord& r) { return r.VT(); };
    sortByText(dateList, searchList, titleKey, title);
    songList.reserve(static_cast<std::size_t>(std::count(isSong.begin(), isSong.end(), 1)));
    for (const VideoRecord* r : searchList) {
        if (isSong[r->place_] != 0) songList.push_back(r);
    }
    log("VideoLibrary:init searchList " + std::to_string(searchList.size()) + ", songList " +
        std::to_string(songList.size()) + ", blogList " + std::to_string(blogList.size()));
    if (!dateList.empty()) log("VideoLibrary:init newest video " + std::string(dateList.front()->VT()));

    // The artists are shared texts: each distinct one is ranked once, and the songs are counted into
    // place by their artist's rank, which keeps equal artists in title order.
    constexpr std::uint32_t UNRANKED = UINT32_MAX;
    std::vector<std::uint32_t> rank(shared.size(), UNRANKED);
    std::vector<std::uint32_t> artists;
    for (const VideoRecord* r : songList) {
        const std::uint32_t id = r->sharedId(VideoRecord::A1_);
        if (rank[id] == UNRANKED) {
            rank[id] = 0;
            artists.push_back(id);
        }
    }
    std::sort(artists.begin(), artists.end(),
              [&](std::uint32_t a, std::uint32_t b) { return shared[a] < shared[b]; });
    for (std::uint32_t i = 0; i < artists.size(); ++i) rank[artists[i]] = i;
    std::vector<std::size_t> next(artists.size() + 1, 0);
    for (const VideoRecord* r : songList) ++next[rank[r->sharedId(VideoRecord::A1_)] + 1];
    for (std::size_t i = 1; i < next.size(); ++i) next[i] += next[i - 1];
    artistList.resize(songList.size());
    for (const VideoRecord* r : songList) artistList[next[rank[r->sharedId(VideoRecord::A1_)]]++] = r;

    for (const VideoRecord& r : popular_) favouritesList.push_back(&r);
    latestList.assign(dateList.begin(), dateList.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(LATEST_COUNT, dateList.size())));

    for (VideoPlaylist& p : playLists) {
        if (p.FL == "Blog") p.videos = blogList;
    }
    auto order = [&](VideoPlaylist& p) {
        if (p.SO == "VT") sortByText(p.videos, titleKey, title);
        if (p.SO == "SO") std::stable_sort(p.videos.begin(), p.videos.end(), byOrder);
    };
    for (VideoPlaylist& p : playLists) {
        if (p.FL != "Blog") order(p);
    }
    for (VideoPlaylist& p : lessonLists) order(p);
    // The lists grew one video at a time; a large catalogue would keep their spare room.
    blogList.shrink_to_fit();
    for (VideoPlaylist& p : playLists) p.videos.shrink_to_fit();
    for (VideoPlaylist& p : lessonLists) p.videos.shrink_to_fit();

    loadBookmarks();
}

void VideoLibrary::prepareSearch() const {
    if (searchPrepared_) return;
    searchPrepared_ = true;
    std::size_t bytes = 0;
    for (const VideoRecord& r : records_) {
        for (std::string_view field : r.searched()) bytes += field.size() + 1;
    }
    searchText_.resize(bytes);
    searchStart_.reserve(records_.size() + 1);
    char* out = searchText_.data();
    for (const VideoRecord& r : records_) {
        searchStart_.push_back(static_cast<std::size_t>(out - searchText_.data()));
        for (std::string_view field : r.searched()) {
            for (char c : field) *out++ = fold(c);
            *out++ = '\0';
        }
    }
    searchStart_.push_back(searchText_.size());
}

VideoSearchResult VideoLibrary::search(std::optional<std::string_view> text) const {
    VideoSearchResult result;
    const std::string query = folded(utils::trim(text));
    if (query.size() < MIN_QUERY_BYTES) {
        alert("Search criteria too small - try again!");
        return result;
    }
    prepareSearch();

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
        VideoRecord::SearchedLengths lengths(r);
        int field = 0;
        std::size_t end = searchStart_[index] + lengths.next();
        while (end < pos) {
            end += 1 + lengths.next();
            ++field;
        }
        if (pos + query.size() > end) {
            ++pos;
            continue;
        }
        fieldOf[index] = static_cast<std::int8_t>(field);
        pos = searchStart_[index + 1];
    }

    // The matches in title order.
    for (const VideoRecord* r : searchList) {
        const int field = fieldOf[r->place_];
        if (field < 0) continue;
        if (field <= 1) {
            result.title.push_back(r);
        } else if (field <= 4) {
            result.artist.push_back(r);
            result.artistTitles.emplace_back(field == 2 ? r->A1() : field == 3 ? r->A2() : r->A3());
        } else {
            result.playlist.push_back(r);
            result.playlistTitles.emplace_back(r->P(static_cast<std::size_t>(field - 5)));
        }
    }

    result.total = static_cast<int>(result.title.size() + result.artist.size() + result.playlist.size());
    if (result.total == 0) alert("No results found!");
    return result;
}

const VideoRecord* VideoLibrary::findVideo(std::string_view id) const {
    for (const VideoRecord* r : dateList) {
        if (r->hasID() && r->ID() == id) return r;
    }
    return nullptr;
}

bool VideoLibrary::isVideoBookmarked(std::string_view id) const {
    return std::any_of(bookmarkedList.begin(), bookmarkedList.end(),
                       [&](const VideoRecord* r) { return r->hasID() && r->ID() == id; });
}

bool VideoLibrary::bookmarkVideo(std::string_view id, bool on, const VideoRecord* shown) {
    if (on) {
        // The record's texts never change, so the bookmark is the record itself: the catalogue's
        // with the ID, else the one shown (a bookmark kept from an earlier catalogue, say).
        const VideoRecord* found = findVideo(id);
        if (found == nullptr && shown != nullptr && shown->hasID() && shown->ID() == id) found = shown;
        if (found != nullptr) bookmarkedList.insert(bookmarkedList.begin(), found);
    } else {
        auto it = std::find_if(bookmarkedList.begin(), bookmarkedList.end(),
                               [&](const VideoRecord* r) { return r->hasID() && r->ID() == id; });
        if (it != bookmarkedList.end()) bookmarkedList.erase(it);
    }
    saveBookmarks();
    return isVideoBookmarked(id);
}

void VideoLibrary::loadBookmarks() {
    if (!options_.loadBookmarks) return;
    BookmarkFileLoad load = options_.loadBookmarks();
    if (load.state != BookmarkFileState::Loaded || !load.records || !load.records->is_array()) return;
    const std::size_t first = bookmarks_.size();
    VideoListReader reader(*this, VideoListReader::Root::Records, &bookmarks_);
    std::string text = load.records->dump(-1, ' ', false, json::error_handler_t::replace);
    (void)parseInPlace(text, reader);
    for (std::size_t i = first; i < bookmarks_.size(); ++i) bookmarkedList.push_back(&bookmarks_[i]);
}

namespace {

// The record as the file gave it: its texts and the members kept as JSON.
json recordValue(std::string_view extras) {
    json value = extras.empty() ? json::object() : json::parse(extras, nullptr, false);
    if (!value.is_object()) value = json::object();
    return value;
}

}  // namespace

void VideoLibrary::saveBookmarks() const {
    if (!options_.saveBookmarks) return;
    static constexpr const char* OWN_KEYS[] = {"VT", "ST", "ID", "NT", "SO"};
    static constexpr const char* SHARED_KEYS[] = {"A1", "A2", "A3", "P1", "P2", "P3", "P4", "P5", "TY", "DT"};
    json records = json::array();
    for (const VideoRecord* r : bookmarkedList) {
        json value = recordValue(r->own(VideoRecord::EXTRAS_));
        for (std::size_t f = 0; f < VideoRecord::OWN_TEXTS; ++f) {
            if ((r->textMembers_ & (1U << f)) != 0) value[OWN_KEYS[f]] = std::string(r->own(f));
        }
        for (std::size_t f = 0; f < VideoRecord::SHARED_COUNT; ++f) {
            if ((r->textMembers_ & (1U << (VideoRecord::OWN_TEXTS + f))) != 0)
                value[SHARED_KEYS[f]] = std::string(r->shared(f));
        }
        if ((r->textMembers_ & (1U << VideoRecord::SO_NUMBER_BIT)) != 0) {
            const double so = r->soNumber_;
            value["SO"] = !r->soInteger_ ? json(so)
                          : so < 0       ? json(static_cast<std::int64_t>(so))
                                         : json(static_cast<std::uint64_t>(so));
        }
        records.push_back(std::move(value));
    }
    options_.saveBookmarks(records);
}

LinksTable VideoLibrary::buildLinksTable() const {
    LinksTable links;
    for (const auto& [key, address] : links_) links[key] = address;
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
