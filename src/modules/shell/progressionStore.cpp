/*
 * Checks the player's own chord progressions, turns them into playable chords and keeps them in a
 * JSON file. Records from the file and from callers pass through the same check in cleaned, so the
 * list in memory holds only valid entries. Changes are made on a copy of the list, which save
 * writes out before it takes the place of the old one. load comes first, since it fills the list
 * and decides whether the file may be written.
 */
#include "modules/shell/progressionStore.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "modules/shell/strumPatternStore.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "ukecode/theory/ChordNameReader.h"
#include "ukecode/theory/MusicTables.h"
#include "ukecode/theory/UkeTables.h"

namespace {

// A progression's barsIndex is a position in this table, while the file holds the text, so index 0
// is stored as "1/2". The table needs as many texts as there are choices.
constexpr const char* BARS_TEXT[PROGRESSION_BARS_CHOICES] = {"1/2", "1", "2", "4"};

// A code that is not in the table is shown as it stands.
std::string_view typeDisplayName(std::string_view code) {
    for (const auto& type : ukecode::music_tables::CHORD_TYPES)
        if (type.code == code) return type.displayName;
    return code;
}

}  // namespace

// Returns the first problem found, as text for the player, or "" when the progression is valid.
std::string progressionProblem(const UserProgression& progression) {
    if (progression.steps.empty()) return "a progression needs a chord";
    if (progression.steps.size() > PROGRESSION_STEPS_MAX)
        return "a progression holds at most " + std::to_string(PROGRESSION_STEPS_MAX) + " chords";
    for (const std::string& step : progression.steps) {
        const bool known = progression.numerals ? ukecode::uke_tables::findProgressionMapping(step) != nullptr
                                                : ukecode::readChordName(step).has_value();
        if (!known)
            return "\"" + step + "\" is not a " + (progression.numerals ? "numeral" : "chord") + " we know";
    }
    if (progression.beats < 1 || progression.beats > 4) return "the strums per chord are 1 to 4";
    // save uses barsIndex to index BARS_TEXT without checking it again, so this test is what keeps
    // that access within the table.
    if (progression.barsIndex < 0 || progression.barsIndex >= PROGRESSION_BARS_CHOICES)
        return "the bars per chord are 1/2, 1, 2 or 4";
    return "";
}

// Numerals are worked out by the instrument for the given key. Named chords already say what they
// are, so key and uke play no part for them.
std::vector<ukecode::ProgressionChord> userProgressionChords(ukecode::Uke& uke, int key,
                                                             const UserProgression& progression) {
    if (progression.numerals) return uke.generateChordProgression(key, progression.steps);
    std::vector<ukecode::ProgressionChord> chords;
    for (const std::string& step : progression.steps) {
        const std::optional<ukecode::ReadChordName> read = ukecode::readChordName(step);
        // An unreadable name is left out, which would make the result shorter than the steps. This
        // does not happen for a progression that has passed progressionProblem.
        if (!read) continue;
        chords.push_back({read->root, read->type,
                          std::string(read->root) + " " + std::string(typeDisplayName(read->type))});
    }
    return chords;
}

ProgressionStore::ProgressionStore()
    : ProgressionStore(platform::pathFor(PROGRESSION_FILE, platform::Folder::Documents)) {}

ProgressionStore::ProgressionStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<UserProgression> ProgressionStore::cleaned(UserProgression progression) {
    // The name is cleaned before the test, so one that cleaning leaves empty is refused as well.
    progression.name = cleanPatternName(progression.name);
    if (progression.name.empty() || !progressionProblem(progression).empty()) return std::nullopt;
    return progression;
}

void ProgressionStore::load() {
    progressions_.clear();
    problem_.clear();
    // Each load starts out writable; only a failed setAside turns saving off again.
    writable_ = true;
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(file_, ec));
    // No file yet means an empty list and no problem to report. Other errors fall through to the
    // read, so that a file that is there but out of reach is not mistaken for none.
    if (!exists && (!ec || ec == std::errc::no_such_file_or_directory)) return;
    const std::optional<std::string> text = platform::readFile(file_);
    if (!text) return setAside("cannot be read");
    const platform::JsonResult decoded = platform::decodeJson(*text);
    if (!decoded.ok) return setAside("does not decode");
    // Points into decoded.value, which therefore has to outlive the loop below.
    const platform::Json* list = nullptr;
    if (decoded.value.is_object()) {
        const auto found = decoded.value.find("progressions");
        if (found != decoded.value.end() && found->is_array()) list = &*found;
    }
    if (list == nullptr) return setAside("holds no list of progressions");
    bool damaged = false;
    for (const platform::Json& record : *list) {
        // A record is read whole or not at all: a field of the wrong kind makes it damaged.
        std::optional<UserProgression> read;
        if (record.is_object()) {
            UserProgression p;
            const auto name = record.find("name");
            const auto chords = record.find("chords");
            const auto numerals = record.find("numerals");
            const auto beats = record.find("beats");
            const auto bars = record.find("bars");
            // Exactly one of the two lists must be present: a record with both, or with neither,
            // is damaged.
            const bool one = (chords != record.end()) != (numerals != record.end());
            const auto steps = chords != record.end() ? chords : numerals;
            // The order of the tests matters: steps is the end iterator when both lists are
            // missing, and one being false stops the evaluation before it is dereferenced.
            bool ok = one && name != record.end() && name->is_string() && steps->is_array() &&
                      beats != record.end() && beats->is_number_integer() && bars != record.end() &&
                      bars->is_string();
            if (ok) {
                p.name = name->get<std::string>();
                p.numerals = numerals != record.end();
                for (const platform::Json& step : *steps) {
                    if (!step.is_string())
                        ok = false;
                    else
                        p.steps.push_back(step.get<std::string>());
                }
                // Clamped before narrowing to int, so that a huge number cannot wrap into the
                // valid range: 4294967298 becomes 99, which progressionProblem refuses, where a
                // cast to a 32-bit int could give 2.
                p.beats = static_cast<int>(std::clamp<long long>(beats->get<long long>(), -1, 99));
                const std::string barsText = bars->get<std::string>();
                const auto at = std::find(std::begin(BARS_TEXT), std::end(BARS_TEXT), barsText);
                // An unknown text becomes -1, which cleaned refuses, so the record counts as
                // damaged.
                p.barsIndex = at == std::end(BARS_TEXT) ? -1 : static_cast<int>(at - std::begin(BARS_TEXT));
            }
            if (ok) read = cleaned(std::move(p));
        }
        if (!read) {
            damaged = true;
            continue;
        }
        progressions_.push_back(std::move(*read));
    }
    // The file is set aside whole, but the records that did read stay in memory, and the next
    // successful save writes them to a new file.
    if (damaged) setAside("holds a progression that cannot be read");
}

void ProgressionStore::setAside(const std::string& why) {
    std::error_code ec;
    const std::filesystem::path target = platform::unreadableAsideName(file_);
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        // The damaged file still has its own name, so save must not replace it; every change is
        // refused until a later load succeeds in clearing this.
        writable_ = false;
        problem_ = "Your progressions file " + why + " and could not be set aside (" + ec.message() +
                   "); changes are not saved until it is fixed.";
    } else {
        problem_ = "Your progressions file " + why + "; it is kept as " + target.filename().string() + ".";
    }
    platform::log(problem_);
}

// The list in memory changes only once the file is written, so after a failure it still holds what
// it held before the change.
bool ProgressionStore::save(std::vector<UserProgression> next) {
    if (!writable_) return false;
    platform::Json list = platform::Json::array();
    for (const UserProgression& p : next) {
        list.push_back({{"name", p.name},
                        {p.numerals ? "numerals" : "chords", p.steps},
                        {"beats", p.beats},
                        {"bars", BARS_TEXT[p.barsIndex]}});
    }
    const platform::Json file = {{"progressions", std::move(list)}};
    if (!platform::writeFileAtomic(file_,
                                   platform::encodeJson(file, platform::JsonLayout::Indented) + "\n")) {
        platform::log("Could not write " + file_.filename().string());
        return false;
    }
    progressions_ = std::move(next);
    return true;
}

bool ProgressionStore::add(UserProgression progression) {
    std::optional<UserProgression> clean = cleaned(std::move(progression));
    if (!clean) return false;
    std::vector<UserProgression> next = progressions_;
    next.push_back(std::move(*clean));
    return save(std::move(next));
}

// The index is tested before the list is touched; a bad index or an invalid progression leaves
// both list and file as they were.
bool ProgressionStore::replace(std::size_t index, UserProgression progression) {
    std::optional<UserProgression> clean = cleaned(std::move(progression));
    if (index >= progressions_.size() || !clean) return false;
    std::vector<UserProgression> next = progressions_;
    next[index] = std::move(*clean);
    return save(std::move(next));
}

bool ProgressionStore::rename(std::size_t index, std::string_view name) {
    if (index >= progressions_.size()) return false;
    UserProgression renamed = progressions_[index];
    renamed.name = std::string(name);
    // Going through replace gives the new name the same cleaning and checks, so a name that ends
    // up empty is refused and the old one stays.
    return replace(index, std::move(renamed));
}

bool ProgressionStore::remove(std::size_t index) {
    if (index >= progressions_.size()) return false;
    std::vector<UserProgression> next = progressions_;
    next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
    return save(std::move(next));
}

// Gives the lowest free number: with "My progression 1" and "My progression 3" taken, it returns
// "My progression 2". The search ends because a finite list can only take finitely many numbers.
std::string ProgressionStore::freshName() const {
    for (int n = 1;; ++n) {
        std::string name = "My progression " + std::to_string(n);
        bool taken = false;
        for (const UserProgression& p : progressions_) taken = taken || p.name == name;
        if (!taken) return name;
    }
}
