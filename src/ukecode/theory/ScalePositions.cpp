#include "ukecode/theory/ScalePositions.h"

#include <algorithm>
#include <array>
#include <optional>

#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/UkeTables.h"

namespace ukecode {

namespace {

constexpr int SPAN = 3;     // frets above a box's first: four frets in all
constexpr int STRETCH = 4;  // the wider box tried when four frets do not hold an octave
constexpr int OCTAVE = 12;

struct Place {
    int string = 0;
    int fret = 0;
    int pitch = 0;

    friend bool operator==(const Place&, const Place&) = default;
};

class Neck {
public:
    Neck(const NoteTable& notes, const PerStringTable<int>& octaves, int lowestFret, int highestFret)
        : first_(std::max(lowestFret, 0)), last_(std::min(highestFret, MusicFunctions::MAX_FRETS)) {
        for (int string = 1; string <= NUM_STRINGS; ++string)
            for (int fret = 0; fret <= MusicFunctions::MAX_FRETS; ++fret)
                ofString(pitch_, string)[fret] = notePitch(notes.at(string, fret), octaves.at(string, fret));
        // The strings from the lowest-sounding open string up; equal ones in their physical order.
        for (int i = 0; i < NUM_STRINGS; ++i) order_[i] = i + 1;
        std::stable_sort(order_.begin(), order_.end(),
                         [this](int a, int b) { return pitch(a, 0) < pitch(b, 0); });
    }

    int first() const { return first_; }
    int last() const { return last_; }
    int pitch(int string, int fret) const { return ofString(pitch_, string)[fret]; }
    int rankOf(int string) const {
        return static_cast<int>(std::find(order_.begin(), order_.end(), string) - order_.begin());
    }

    // The run of a box: its scale notes ascending, one place each, across the strings low to high.
    std::vector<Place> run(int firstFret, int lastFret, const std::array<bool, OCTAVE>& inScale) const {
        std::vector<Place> places;
        for (int string = 1; string <= NUM_STRINGS; ++string)
            for (int fret = firstFret; fret <= lastFret; ++fret) {
                const int p = pitch(string, fret);
                if (p >= 0 && inScale[static_cast<std::size_t>(p % OCTAVE)])
                    places.push_back({string, fret, p});
            }
        // By pitch, then the lowest fret, then the lower string of the order.
        std::sort(places.begin(), places.end(), [this](const Place& a, const Place& b) {
            if (a.pitch != b.pitch) return a.pitch < b.pitch;
            if (a.fret != b.fret) return a.fret < b.fret;
            return rankOf(a.string) < rankOf(b.string);
        });
        std::vector<Place> run;
        int rank = 0;
        for (const Place& place : places) {
            if (!run.empty() && run.back().pitch == place.pitch) continue;
            if (rankOf(place.string) < rank) continue;  // a later place of this pitch may still fit
            rank = rankOf(place.string);
            run.push_back(place);
        }
        return run;
    }

private:
    int first_, last_;
    std::array<std::array<int, MusicFunctions::MAX_FRETS + 1>, NUM_STRINGS> pitch_{};
    std::array<int, NUM_STRINGS> order_{};
};

bool holdsAnOctaveAndTheRoot(const std::vector<Place>& run, int rootClass) {
    if (run.size() < 2 || run.back().pitch - run.front().pitch < OCTAVE) return false;
    return std::any_of(run.begin(), run.end(),
                       [rootClass](const Place& p) { return p.pitch % OCTAVE == rootClass; });
}

// The longest stretch of a run that leaves out no scale note between its ends: a box whose
// strings skip a note is cut there, so a position never jumps over part of the scale.
std::vector<Place> withoutGaps(const std::vector<Place>& run, const std::array<bool, OCTAVE>& inScale) {
    const auto nextInScale = [&inScale](int pitch) {
        int next = pitch + 1;
        while (!inScale[static_cast<std::size_t>(next % OCTAVE)]) ++next;
        return next;
    };
    std::size_t bestStart = 0, bestEnd = 0, start = 0;
    for (std::size_t i = 0; i <= run.size(); ++i) {
        if (i == run.size() || (i > start && run[i].pitch != nextInScale(run[i - 1].pitch))) {
            if (i > start && run[i - 1].pitch - run[start].pitch >
                                 (bestEnd > bestStart ? run[bestEnd - 1].pitch - run[bestStart].pitch : -1)) {
                bestStart = start;
                bestEnd = i;
            }
            start = i;
        }
    }
    return {run.begin() + static_cast<std::ptrdiff_t>(bestStart),
            run.begin() + static_cast<std::ptrdiff_t>(bestEnd)};
}

}  // namespace

int notePitch(std::string_view note, int octave) {
    const auto& names = uke_tables::KEY_NAMES;
    const auto found = std::find(names.begin(), names.end(), note);
    if (note.empty() || found == names.end()) return -1;
    return octave * OCTAVE + static_cast<int>(found - names.begin());
}

std::vector<ScalePattern> findScalePositions(std::span<const std::string_view> scaleNotes, int lowestFret,
                                             int highestFret, const NoteTable& notes,
                                             const PerStringTable<int>& octaves,
                                             ScalePositionOptions options) {
    if (scaleNotes.empty() || notePitch(scaleNotes.front(), 0) < 0) return {};
    const Neck neck(notes, octaves, lowestFret, highestFret);
    if (neck.first() > neck.last()) return {};
    std::array<bool, OCTAVE> inScale{};
    for (std::string_view note : scaleNotes)
        if (const int p = notePitch(note, 0); p >= 0) inScale[static_cast<std::size_t>(p)] = true;
    const int rootClass = notePitch(scaleNotes.front(), 0);

    std::vector<std::vector<Place>> runs;
    for (int fret = neck.first(); fret <= neck.last(); ++fret) {
        for (int string = 1; string <= NUM_STRINGS; ++string) {
            const int pitch = neck.pitch(string, fret);
            if (pitch < 0 || pitch % OCTAVE != rootClass) continue;
            for (int span : {SPAN, STRETCH}) {
                // One fret below the root, kept on the window's frets.
                const int last = std::min(std::max(fret - 1, neck.first()) + span, neck.last());
                const int first = std::max(neck.first(), last - span);
                std::vector<Place> run = withoutGaps(neck.run(first, last, inScale), inScale);
                if (!holdsAnOctaveAndTheRoot(run, rootClass)) continue;
                // A run from the same place to the same place is the same position, whichever frets
                // between them the box held.
                const bool seen =
                    std::any_of(runs.begin(), runs.end(), [&run](const std::vector<Place>& other) {
                        return other.front() == run.front() && other.back() == run.back();
                    });
                if (!seen) runs.push_back(std::move(run));
                break;
            }
        }
    }
    const auto lowestFretOf = [](const std::vector<Place>& run) {
        return std::min_element(run.begin(), run.end(),
                                [](const Place& a, const Place& b) { return a.fret < b.fret; })
            ->fret;
    };
    std::stable_sort(runs.begin(), runs.end(), [&](const std::vector<Place>& a, const std::vector<Place>& b) {
        const int fa = lowestFretOf(a);
        const int fb = lowestFretOf(b);
        return fa != fb ? fa < fb : a.front().pitch < b.front().pitch;
    });

    std::vector<ScalePattern> patterns;
    for (const std::vector<Place>& run : runs) {
        ScalePattern pattern;
        for (const Place& place : run)
            pattern.push_back({notes.at(place.string, place.fret),
                               options.leftHanded ? NUM_STRINGS + 1 - place.string : place.string,
                               place.fret});
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

}  // namespace ukecode
