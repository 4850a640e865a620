// The chord fingering search of MusicFunctions.

#include <algorithm>

#include "ukecode/theory/ChordTypeData.h"
#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

namespace {

using namespace detail;

constexpr std::size_t factorial(std::size_t n) {
    return n <= 1 ? 1 : n * factorial(n - 1);
}

// All orderings of the items, repeated items giving repeated orderings: for each position i in
// turn, every ordering of the other items followed by item i.
template <std::size_t N>
constexpr std::array<std::array<int, N>, factorial(N)> orderingsOf(const std::array<int, N>& items) {
    std::array<std::array<int, N>, factorial(N)> result{};
    if constexpr (N == 1) {
        result[0] = items;
    } else {
        std::size_t row = 0;
        for (std::size_t i = 0; i < N; ++i) {
            std::array<int, N - 1> rest{};
            for (std::size_t j = 0, k = 0; j < N; ++j)
                if (j != i) rest[k++] = items[j];
            for (const auto& ordering : orderingsOf<N - 1>(rest)) {
                for (std::size_t k = 0; k + 1 < N; ++k) result[row][k] = ordering[k];
                result[row][N - 1] = items[i];
                ++row;
            }
        }
    }
    return result;
}

constexpr auto STRING_ORDERINGS = orderingsOf<NUM_STRINGS>({0, 1, 2, 3});
static_assert(STRING_ORDERINGS[0] == std::array<int, NUM_STRINGS>{3, 2, 1, 0});

// One chord tone (index into the type's full formula) for each string.
using ToneAssignment = std::array<std::uint8_t, NUM_STRINGS>;

constexpr std::size_t MAX_ASSIGNMENTS = 128;

struct ToneAssignments {
    std::array<ToneAssignment, MAX_ASSIGNMENTS> items{};
    std::size_t count = 0;
};

// For each chord type, the distinct tone assignments in the order the search meets them: the
// voiced variants in table order; for each, its tones followed by every fill sequence drawn from
// them (the first element varying fastest); for each such list, its orderings over the strings.
//
// The candidates of an assignment depend only on the tone each string must sound, a fret fixes
// the note of its string, and a tone has one role in every variant. So an assignment met again
// yields only candidates already recorded (or already rejected), and different assignments never
// share a candidate: keeping the first occurrence of each assignment de-duplicates the fingerings
// exactly as their fret-and-role keys would, and it depends on the type alone.
constexpr std::array<ToneAssignments, CHORD_TYPES.size()> TONE_ASSIGNMENTS = [] {
    std::array<ToneAssignments, CHORD_TYPES.size()> table{};
    for (std::size_t t = 0; t < CHORD_TYPES.size(); ++t) {
        const ChordTypeData& data = CHORD_TYPE_DATA[t];
        ToneAssignments& assignments = table[t];
        std::array<bool, 1 << (3 * NUM_STRINGS)> seen{};  // 3 bits per string
        for (int v = 0; v < data.voicedCount; ++v) {
            const VoicedVariant& variant = data.voiced[v];
            const int n = variant.size;
            std::array<int, NUM_STRINGS> toneList = variant.tones;
            const int fill = NUM_STRINGS - n;
            int sequenceCount = 1;
            for (int i = 0; i < fill; ++i) sequenceCount *= n;
            for (int sequence = 0; sequence < sequenceCount; ++sequence) {
                for (int e = 0, rest = sequence; e < fill; ++e, rest /= n)
                    toneList[n + e] = toneList[rest % n];
                for (const auto& order : STRING_ORDERINGS) {
                    ToneAssignment tones{};
                    int key = 0;
                    for (int s = 0; s < NUM_STRINGS; ++s) {
                        tones[s] = static_cast<std::uint8_t>(toneList[order[s]]);
                        key = (key << 3) | tones[s];
                    }
                    if (seen[key]) continue;
                    seen[key] = true;
                    if (assignments.count == MAX_ASSIGNMENTS)
                        throw std::logic_error("too many tone assignments");
                    assignments.items[assignments.count++] = tones;
                }
            }
        }
    }
    return table;
}();

constexpr int NO_NON_ZERO_FRET = 99999;

}  // namespace

std::vector<FingeringRecord> MusicFunctions::getAllPositionsFromChord(const Tuning& tuning,
                                                                      std::string_view root,
                                                                      std::string_view chordType,
                                                                      int lowestFret, int highestFret) {
    const int rootNote = noteIndex(root);
    const int type = chordTypeIndex(chordType);
    if (rootNote < 0 || type < 0) return {};
    const ChordTypeData& data = CHORD_TYPE_DATA[type];

    // Frets at which each string sounds each chord tone, ascending. A candidate with any fret
    // outside the window is rejected, so only frets inside it are kept; this leaves the order of
    // the remaining products unchanged.
    struct FretChoices {
        std::array<int, 2> frets{};
        int count = 0;
    };
    std::array<std::array<FretChoices, MAX_CHORD_TONES>, NUM_STRINGS> fretsFor{};
    std::array<std::string_view, MAX_CHORD_TONES> toneNotes{};
    for (std::size_t tone = 0; tone < MAX_CHORD_TONES; ++tone)
        toneNotes[tone] = NOTES[semitonesUp(0, rootNote + data.toneSemitones[tone])];
    for (int s = 0; s < NUM_STRINGS; ++s) {
        const int open = noteIndex(tuning[s]);
        if (open < 0) return {};
        for (std::size_t tone = 0; tone < MAX_CHORD_TONES; ++tone) {
            FretChoices& choices = fretsFor[s][tone];
            const int note = rootNote + data.toneSemitones[tone];
            for (int fret = semitonesUp(open, note); fret <= MAX_FRETS; fret += OCTAVE)
                if (fret >= lowestFret && fret <= highestFret) choices.frets[choices.count++] = fret;
        }
    }

    struct Accepted {
        ToneAssignment tones;
        std::array<int, NUM_STRINGS> frets;
        int next;  // the next accepted candidate with the same fret sum, or -1
    };
    std::vector<Accepted> accepted;
    accepted.reserve(MAX_ASSIGNMENTS);
    // Candidates chained by fret sum in generation order: reading the chains in sum order is the
    // stable sort by fret sum.
    constexpr int SUM_COUNT = NUM_STRINGS * MAX_FRETS + 1;
    std::array<int, SUM_COUNT> firstWithSum, lastWithSum;
    firstWithSum.fill(-1);
    lastWithSum.fill(-1);

    const ToneAssignments& assignments = TONE_ASSIGNMENTS[type];
    for (std::size_t a = 0; a < assignments.count; ++a) {
        const ToneAssignment& tones = assignments.items[a];
        const FretChoices& c0 = fretsFor[0][tones[0]];
        const FretChoices& c1 = fretsFor[1][tones[1]];
        const FretChoices& c2 = fretsFor[2][tones[2]];
        const FretChoices& c3 = fretsFor[3][tones[3]];
        // Products with string 1's fret varying slowest.
        for (int i0 = 0; i0 < c0.count; ++i0)
            for (int i1 = 0; i1 < c1.count; ++i1)
                for (int i2 = 0; i2 < c2.count; ++i2)
                    for (int i3 = 0; i3 < c3.count; ++i3) {
                        const std::array<int, NUM_STRINGS> frets = {c0.frets[i0], c1.frets[i1], c2.frets[i2],
                                                                    c3.frets[i3]};
                        int high = 0, lowNonZero = NO_NON_ZERO_FRET, total = 0;
                        for (int fret : frets) {
                            high = std::max(high, fret);
                            if (fret != 0) lowNonZero = std::min(lowNonZero, fret);
                            total += fret;
                        }
                        if (high - lowNonZero >= FRET_SPAN_LIMIT) continue;
                        const int index = static_cast<int>(accepted.size());
                        accepted.push_back({tones, frets, -1});
                        if (lastWithSum[total] < 0) {
                            firstWithSum[total] = index;
                        } else {
                            accepted[lastWithSum[total]].next = index;
                        }
                        lastWithSum[total] = index;
                    }
    }

    std::vector<FingeringRecord> result;
    result.reserve(accepted.size());
    for (int total = 0; total < SUM_COUNT; ++total) {
        for (int i = firstWithSum[total]; i >= 0; i = accepted[i].next) {
            const Accepted& candidate = accepted[i];
            FingeringRecord record;
            for (int s = 0; s < NUM_STRINGS; ++s) {
                const int tone = candidate.tones[s];
                record.notes[s] = toneNotes[tone];
                record.frets[s] = candidate.frets[s];
                record.roles[s] = data.toneRoles[tone];
            }
            result.push_back(record);
        }
    }
    return result;
}

}  // namespace ukecode
