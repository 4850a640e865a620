#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The catalogue of chord progressions offered by the progressions screen, built from the
// "Progressions" list of the app-data file.
struct ChordProgression {
    std::string name;
    std::vector<std::string> progression;  // Roman-numeral degrees, as written in the file
    std::string description;
    std::string notes;  // parts separated by "#"
};

struct ChordProgressionLibraryOptions {
    std::function<void(std::string_view line)> log{};
};

class ChordProgressionLibrary {
public:
    // Each record's "Prog" is split at every "," (pieces are not trimmed, empty pieces count); a
    // record whose "Prog" is "" or not a text is left out, and the rest move up. A list that is not an
    // array gives an empty catalogue.
    explicit ChordProgressionLibrary(const nlohmann::json& list, ChordProgressionLibraryOptions options = {});

    // Numbered from 1. A number outside 1 to size() (an empty or broken catalogue) gives an empty
    // progression: no name, no degrees.
    int size() const { return static_cast<int>(progressions.size()); }
    std::vector<std::string> getDisplayNameList() const;
    const std::string& getName(int i) const { return at(i).name; }
    const std::vector<std::string>& getSequence(int i) const { return at(i).progression; }
    int getSequenceLength(int i) const { return static_cast<int>(at(i).progression.size()); }
    const std::string& getDescription(int i) const { return at(i).description; }
    const std::string& getNotes(int i) const { return at(i).notes; }

    std::vector<ChordProgression> progressions;

private:
    const ChordProgression& at(int i) const;
};
