/*
 * Turns a detected frequency into a note, a string and a message for the player, and steadies the
 * cents shown by the needle. A reading first gets its nearest note; unless it is chromatic, its
 * distance in cents to each open string then decides which string it names. The needle filter is
 * separate and keeps its own state from one reading to the next.
 */
#include "ukecode/theory/TunerReading.h"

#include <cmath>

#include "ukecode/theory/PitchDetector.h"

namespace ukecode {

namespace {

constexpr double HALF_SEMITONE = 50;
constexpr double FOURTH = 500;
constexpr double OCTAVE_CENTS = 1200;

std::string octavesWord(int octaves) {
    const int count = std::abs(octaves);
    const std::string amount = count == 1   ? "an octave"
                               : count == 2 ? "two octaves"
                                            : std::to_string(count) + " octaves";
    return amount + (octaves < 0 ? " below" : " above");
}

}  // namespace

// Scales the note's frequency from A4 = 440 to the chosen reference: at 432, A4 becomes 440 * 432
// / 440 = 432 Hz.
double stringFrequency(const TunerString& string, double referenceHz) {
    return noteFrequency(string.name, string.octave) * referenceHz / STANDARD_REFERENCE_HZ;
}

TunerReading readPitch(double hz, const std::array<TunerString, NUM_STRINGS>& strings, double referenceHz,
                       bool chromatic, std::string_view tuning) {
    // The pitch is scaled the opposite way to the strings, so that 432 Hz against a 432 reference
    // is looked up as 440 Hz.
    const NoteOfPitch heard = nearestNote(hz * STANDARD_REFERENCE_HZ / referenceHz);
    TunerReading reading;
    reading.note = heard.name;
    reading.cents = heard.cents;
    if (chromatic) return reading;

    std::array<double, NUM_STRINGS> cents{};
    for (int s = 0; s < NUM_STRINGS; ++s)
        cents[s] = centsBetween(hz, stringFrequency(strings[s], referenceHz));
    // A string in its own octave, then a string in another octave, then the nearest within a fourth.
    std::optional<int> same, other, near;
    for (int s = 0; s < NUM_STRINGS; ++s) {
        // Splits the distance into whole octaves and a remainder: -1190 cents gives -1 octave and
        // +10 cents, which is within half a semitone.
        const double octaves = std::round(cents[s] / OCTAVE_CENTS);
        const double within = cents[s] - octaves * OCTAVE_CENTS;
        if (std::abs(within) > HALF_SEMITONE) continue;
        if (octaves == 0 && (!same || std::abs(cents[s]) < std::abs(cents[*same]))) same = s;
        // The first string that matches in another octave is kept, even if a later one is closer.
        if (octaves != 0 && !other) other = s;
    }
    for (int s = 0; s < NUM_STRINGS; ++s)
        if (std::abs(cents[s]) <= FOURTH && (!near || std::abs(cents[s]) < std::abs(cents[*near]))) near = s;

    if (same) {
        reading.string = *same + 1;
        reading.stringCents = cents[*same];
    } else if (other) {
        const int s = *other;
        const int octaves = static_cast<int>(std::round(cents[s] / OCTAVE_CENTS));
        reading.string = s + 1;
        reading.octavesOff = octaves;
        reading.stringCents = cents[s] - octaves * OCTAVE_CENTS;
        reading.message = heard.name + " \u2014 " + octavesWord(octaves) + " the " +
                          std::string(strings[s].name) + " string";
        if (strings[s].name == "G" && octaves == -1 && tuning == "standard")
            reading.message += "; is this a low-G instrument?";
        else if (strings[s].name == "G" && octaves == 1 && tuning == "low-g")
            reading.message += "; is this a high-G (standard) instrument?";
    } else if (near) {
        reading.string = *near + 1;
        reading.stringCents = cents[*near];
    }
    return reading;
}

std::string readingText(const std::string& note, double cents) {
    // Rounding to an integer first makes -0.4 read "0", with no sign; negative numbers bring their
    // own minus.
    const long rounded = std::lround(cents);
    return note + " " + (rounded > 0 ? "+" : "") + std::to_string(rounded) + " cents";
}

double NeedleFilter::update(double cents) {
    // The jump is measured from the smoothed value, not from where the needle stands. The first
    // reading, or the first after a reset, sets both values, so the code below can rely on them.
    if (!value_ || std::abs(cents - *value_) > JUMP_CENTS) {
        value_ = cents;
        shown_ = cents;
        return cents;
    }
    *value_ += SMOOTHING * (cents - *value_);
    // From 0, two readings of 2 cents smooth to 0.5 and then 0.875; the needle stays at 0 for the
    // first and moves to 0.875 on the second.
    if (std::abs(*value_ - *shown_) > HOLD_CENTS) shown_ = *value_;
    return *shown_;
}

}  // namespace ukecode
