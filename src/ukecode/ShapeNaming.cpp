/*
 * Asks the chord finder for names, ranks them, and turns the first into the title and the next few
 * into the subtitle.
 */
#include "ukecode/ShapeNaming.h"

#include <algorithm>

namespace ukecode {

ShapeNames nameShape(const Uke& uke, const FretsByColumn& frets) {
    ShapeNames names;
    if (std::optional<std::vector<ChordName>> found = uke.findChord(frets)) {
        names.ranked = rankChordNames(std::move(*found));
    }
    const ChordName* best = names.best();
    if (best == nullptr) {
        names.title = ShapeNames::UNKNOWN;
        return names;
    }
    names.title = uke.makeChordDisplayName(uke.keyToNumber(best->root), uke.intervalTypeToNumber(best->type));
    // The extra one stands for the title's entry at index 0: six names give 4, so indices 1 to 3
    // are listed.
    const std::size_t others =
        std::min(names.ranked.size(), static_cast<std::size_t>(ShapeNames::MAX_OTHER_NAMES) + 1);
    for (std::size_t i = 1; i < others; ++i) {
        if (i > 1) names.subtitle += ", ";
        names.subtitle += std::string(names.ranked[i].root) + std::string(names.ranked[i].type);
    }
    return names;
}

}  // namespace ukecode
