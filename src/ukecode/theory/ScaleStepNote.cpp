/*
 * Works in semitones: each place becomes octave times 12 plus key number, and the place closest to
 * the wanted pitch supplies the sample key through getAltNoteName.
 */
#include "ukecode/theory/ScaleStepNote.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ukecode {

namespace {

constexpr int SEMITONES_PER_OCTAVE = 12;

int pitchOf(const Uke& uke, std::string_view note, int octave) {
    return octave * SEMITONES_PER_OCTAVE + uke.keyToNumber(note);
}

}  // namespace

std::string scaleStepSampleKey(const Uke& uke, const std::vector<Position>& places, std::string_view note,
                               int octave) {
    const int wanted = pitchOf(uke, note, octave);
    std::optional<Position> nearest;
    int nearestPitch = 0;
    for (const Position& place : places) {
        const NoteWithOctave sounded = uke.getNote(uke.columnToString(place.column), place.fret);
        // An unnamed note gives no pitch, so its place cannot win.
        if (sounded.name.empty()) continue;
        const int pitch = pitchOf(uke, sounded.name, sounded.octave);
        const int distance = std::abs(pitch - wanted);
        const int best = std::abs(nearestPitch - wanted);
        // Until a place is held, nearestPitch is only a filler. With 60 wanted, 58 and 62 tie at
        // distance 2 and 58 wins in either order.
        if (!nearest || distance < best || (distance == best && pitch < nearestPitch)) {
            nearest = place;
            nearestPitch = pitch;
        }
    }
    if (nearest) {
        const NoteWithOctave alt = uke.getAltNoteName(nearest->column, nearest->fret);
        return std::string(alt.name) + std::to_string(alt.octave);
    }
    // Without a place the key is spelled here: "C#" and 4 give "Cs4".
    std::string key(note);
    std::replace(key.begin(), key.end(), '#', 's');
    return key + std::to_string(octave);
}

}  // namespace ukecode
