/*
 * Joins two lists under one numbering from 1: the catalogue's progressions, then the player's own
 * from the store. Each getter asks own() first and turns to the catalogue when that gives null.
 * When the catalogue is missing, the player's progressions start at 1 and the other lookups give
 * empty results.
 */
#include "scenes/progressionChoices.h"

#include "classes/catalogue/ChordProgressionLibrary.h"
#include "modules/shell/appGlobals.h"

namespace {

// Gives null for an empty catalogue as well as a missing one, so callers need a single test.
const ChordProgressionLibrary* catalogue() {
    return CHORD_PROGRESSIONS && CHORD_PROGRESSIONS->size() > 0 ? CHORD_PROGRESSIONS.get() : nullptr;
}

}  // namespace

int ProgressionChoices::builtIn() const {
    const ChordProgressionLibrary* library = catalogue();
    return library ? library->size() : 0;
}

// With 20 built in, number 21 is the player's first, index 0, while 20 gives -1 and so null. The
// pointer leads into the store's list, so do not keep it across load().
const UserProgression* ProgressionChoices::own(int n) const {
    const int i = n - builtIn() - 1;
    if (i < 0 || i >= static_cast<int>(store_.progressions().size())) return nullptr;
    return &store_.progressions()[static_cast<std::size_t>(i)];
}

std::string ProgressionChoices::name(int n) const {
    if (const UserProgression* mine = own(n)) return mine->name;
    const ChordProgressionLibrary* library = catalogue();
    return library ? library->getName(n) : "";
}

std::vector<std::string> ProgressionChoices::labels() const {
    const ChordProgressionLibrary* library = catalogue();
    std::vector<std::string> labels = library ? library->getDisplayNameList() : std::vector<std::string>{};
    for (const UserProgression& mine : store_.progressions()) labels.push_back(mine.name + " (mine)");
    return labels;
}

std::vector<std::string> ProgressionChoices::sequence(int n) const {
    if (const UserProgression* mine = own(n)) return mine->steps;
    const ChordProgressionLibrary* library = catalogue();
    return library ? library->getSequence(n) : std::vector<std::string>{};
}

std::string ProgressionChoices::description(int n) const {
    if (const UserProgression* mine = own(n))
        return mine->numerals ? "Your own progression, in the key chosen." : "Your own progression.";
    const ChordProgressionLibrary* library = catalogue();
    return library ? library->getDescription(n) : "";
}

std::string ProgressionChoices::notes(int n) const {
    if (own(n) != nullptr) return "";
    const ChordProgressionLibrary* library = catalogue();
    return library ? library->getNotes(n) : "";
}

// Checks the range itself before asking the catalogue: a number outside both lists gives no
// chords.
std::vector<ukecode::ProgressionChord> ProgressionChoices::chords(ukecode::Uke& uke, int key, int n) const {
    if (const UserProgression* mine = own(n)) return userProgressionChords(uke, key, *mine);
    const ChordProgressionLibrary* library = catalogue();
    return library && n >= 1 && n <= library->size()
               ? uke.generateChordProgression(key, library->getSequence(n))
               : std::vector<ukecode::ProgressionChord>{};
}
