/*
 * Builds the list of progressions once, in the constructor, and then answers lookups by a number
 * that starts at 1. The single-entry getters all go through at(), so the range check sits in one
 * place. Numbers count the records kept, not their places in the JSON list.
 */
#include "classes/catalogue/ChordProgressionLibrary.h"

#include <nlohmann/json.hpp>

#include "utils/helpers/utils.h"

namespace {

// A text field of the record, or "" when it is absent or not a text.
std::string textField(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

ChordProgressionLibrary::ChordProgressionLibrary(const nlohmann::json& list,
                                                 ChordProgressionLibraryOptions options) {
    const std::size_t count = list.is_array() ? list.size() : 0;
    // The logged count is taken before records are skipped, so it can exceed size().
    if (options.log) options.log("ChordProgressionLibrary:init " + std::to_string(count));
    if (count == 0) return;
    for (const nlohmann::json& record : list) {
        const std::string prog = textField(record, "Prog");
        if (prog.empty()) continue;
        progressions.push_back({
            .name = textField(record, "Name"),
            .progression = *utils::explode(",", prog),
            .description = textField(record, "Desc"),
            .notes = textField(record, "Notes"),
        });
    }
}

std::vector<std::string> ChordProgressionLibrary::getDisplayNameList() const {
    std::vector<std::string> names;
    names.reserve(progressions.size());
    for (const ChordProgression& p : progressions) names.push_back(p.name);
    return names;
}

const ChordProgression& ChordProgressionLibrary::at(int i) const {
    // Callers receive references into the result, so the fallback must be static to outlive the
    // call.
    static const ChordProgression none;
    if (i < 1 || i > size()) return none;
    return progressions[static_cast<std::size_t>(i - 1)];
}
