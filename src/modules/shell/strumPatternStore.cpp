/*
 * Holds the player's strum patterns in memory and mirrors them to a JSON file. load decides
 * whether the store may write at all, so it belongs before the first change. Each change checks
 * its input, edits a copy of the list and passes it to save, which writes the file and only then
 * swaps the copy in; a failed write therefore leaves memory and disk as they were. Names go
 * through cleanPatternName both when read and when changed.
 */
#include "modules/shell/strumPatternStore.h"

#include <system_error>
#include <utility>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

// Only the two pattern lengths are accepted, which also refuses an empty list.
bool usableSlots(const std::vector<ukecode::StrumSlot>& slots) {
    return slots.size() == ukecode::SHORT_PATTERN_SLOTS || slots.size() == ukecode::LONG_PATTERN_SLOTS;
}

}  // namespace

std::string cleanPatternName(std::string_view name) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    std::string clean(name.substr(0, STRUM_PATTERN_NAME_MAX));
    // Not in the middle of a UTF-8 sequence: drop continuation bytes and the lead byte they follow.
    if (name.size() > STRUM_PATTERN_NAME_MAX) {
        // Example: 39 ASCII letters followed by a two-byte letter make 41 bytes. The cut at 40
        // leaves only the lead byte, which is dropped, giving 39.
        std::size_t end = clean.size();
        while (end > 0 && (static_cast<unsigned char>(clean[end - 1]) & 0xC0) == 0x80) --end;
        if (end > 0 && (static_cast<unsigned char>(clean[end - 1]) & 0xC0) == 0xC0) clean.resize(end - 1);
    }
    // Line breaks and tabs inside the name become blanks, one for one, so the length does not
    // change and the name stays on one line.
    for (char& c : clean) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return clean;
}

StrumPatternStore::StrumPatternStore()
    : StrumPatternStore(platform::pathFor(STRUM_PATTERN_FILE, platform::Folder::Documents)) {}

StrumPatternStore::StrumPatternStore(std::filesystem::path file) : file_(std::move(file)) {}

void StrumPatternStore::load() {
    patterns_.clear();
    problem_.clear();
    writable_ = true;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as a file that exists but
    // cannot be read. Only a plain "no such file" is taken as an empty list; other errors, such as
    // a denied folder, go on to the read and its failure handling.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
    if (!exists && (!ec || ec == std::errc::no_such_file_or_directory)) return;
    const std::optional<std::string> text = platform::readFile(file_);
    if (!text) return setAside("cannot be read");
    const platform::JsonResult decoded = platform::decodeJson(*text);
    if (!decoded.ok) return setAside("does not decode");
    const platform::Json* list = nullptr;
    if (decoded.value.is_object()) {
        const auto found = decoded.value.find("patterns");
        if (found != decoded.value.end() && found->is_array()) list = &*found;
    }
    if (list == nullptr) return setAside("holds no list of patterns");
    bool damaged = false;
    // One bad record does not stop the loop: it is skipped and remembered in damaged, so the
    // records after it are still read.
    for (const platform::Json& record : *list) {
        const auto name = record.is_object() ? record.find("name") : record.end();
        const auto slots = record.is_object() ? record.find("slots") : record.end();
        if (!record.is_object() || name == record.end() || !name->is_string() || slots == record.end() ||
            !slots->is_string()) {
            damaged = true;
            continue;
        }
        ukecode::StrumTextRead read = ukecode::readStrumText(slots->get<std::string>());
        std::string clean = cleanPatternName(name->get<std::string>());
        // No slots means the text did not read as a pattern; a name that is blank after trimming
        // counts as damage too.
        if (read.slots.empty() || clean.empty()) {
            damaged = true;
            continue;
        }
        patterns_.push_back({std::move(clean), std::move(read.slots)});
    }
    // Done once, after the loop, because the file is to be moved a single time however many
    // records were bad.
    if (damaged) setAside("holds a pattern that cannot be read");
}

void StrumPatternStore::setAside(const std::string& why) {
    std::error_code ec;
    const std::filesystem::path target = platform::unreadableAsideName(file_);
    // Moving the file away frees its name, so the next save creates a new file instead of
    // replacing the unreadable one.
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        // With the file still in place, the next save would overwrite it; this flag makes save
        // refuse until another load resets it.
        writable_ = false;
        problem_ = "Your pattern file " + why + " and could not be set aside (" + ec.message() +
                   "); changes are not saved until it is fixed.";
    } else {
        problem_ = "Your pattern file " + why + "; it is kept as " + target.filename().string() + ".";
    }
    platform::log(problem_);
}

bool StrumPatternStore::save(std::vector<UserStrumPattern> next) {
    if (!writable_) return false;
    platform::Json list = platform::Json::array();
    for (const UserStrumPattern& pattern : next) {
        list.push_back({{"name", pattern.name}, {"slots", ukecode::strumText(pattern.slots)}});
    }
    const platform::Json file = {{"patterns", std::move(list)}};
    if (!platform::writeFileAtomic(file_,
                                   platform::encodeJson(file, platform::JsonLayout::Indented) + "\n")) {
        platform::log("Could not write " + file_.filename().string());
        return false;
    }
    // Must stay after the write, or a failed write would show patterns that are not on disk.
    patterns_ = std::move(next);
    return true;
}

bool StrumPatternStore::add(std::string_view name, const std::vector<ukecode::StrumSlot>& slots) {
    std::string clean = cleanPatternName(name);
    if (clean.empty() || !usableSlots(slots)) return false;
    std::vector<UserStrumPattern> next = patterns_;
    next.push_back({std::move(clean), slots});
    return save(std::move(next));
}

bool StrumPatternStore::replace(std::size_t index, std::string_view name,
                                const std::vector<ukecode::StrumSlot>& slots) {
    std::string clean = cleanPatternName(name);
    if (index >= patterns_.size() || clean.empty() || !usableSlots(slots)) return false;
    std::vector<UserStrumPattern> next = patterns_;
    next[index] = {std::move(clean), slots};
    return save(std::move(next));
}

bool StrumPatternStore::rename(std::size_t index, std::string_view name) {
    if (index >= patterns_.size()) return false;
    // The slots are passed by reference into patterns_. That holds because replace copies them
    // into its own list before save replaces patterns_.
    return replace(index, name, patterns_[index].slots);
}

bool StrumPatternStore::remove(std::size_t index) {
    if (index >= patterns_.size()) return false;
    std::vector<UserStrumPattern> next = patterns_;
    next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
    return save(std::move(next));
}

// Takes the lowest free number, so gaps are filled: with "My pattern 1" and "My pattern 3" the
// result is "My pattern 2". The comparison is exact, including case.
std::string StrumPatternStore::freshName() const {
    for (int n = 1;; ++n) {
        std::string name = "My pattern " + std::to_string(n);
        bool taken = false;
        for (const UserStrumPattern& pattern : patterns_) taken = taken || pattern.name == name;
        if (!taken) return name;
    }
}
