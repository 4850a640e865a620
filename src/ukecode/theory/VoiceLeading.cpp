#include "ukecode/theory/VoiceLeading.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace ukecode {

int shapeMovement(const FretsByColumn& from, const FretsByColumn& to) {
    int movement = 0;
    for (std::size_t s = 0; s < from.size(); ++s)
        if (from[s] != 0 && to[s] != 0) movement += std::abs(from[s] - to[s]);
    return movement;
}

std::optional<LedLoop> leadVoices(const std::vector<std::vector<FretsByColumn>>& fingerings) {
    if (fingerings.empty() || MusicFunctions::anyListEmpty(fingerings)) return std::nullopt;
    const std::size_t n = fingerings.size();
    if (n == 1) return LedLoop{{0}, 0};

    // step[i][j * size(i + 1) + k]: the movement from fingering j of chord i to fingering k of the
    // next chord (the first after the last), worked out once for every first fingering tried.
    std::vector<std::vector<int>> step(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& from = fingerings[i];
        const auto& to = fingerings[(i + 1) % n];
        step[i].resize(from.size() * to.size());
        for (std::size_t j = 0; j < from.size(); ++j)
            for (std::size_t k = 0; k < to.size(); ++k)
                step[i][j * to.size() + k] = shapeMovement(from[j], to[k]);
    }

    // rest[i][j]: the least movement from fingering j of chord i to the end of the loop and back to
    // the first chord's fixed fingering.
    std::vector<std::vector<int>> rest(n);
    for (std::size_t i = 1; i < n; ++i) rest[i].resize(fingerings[i].size());
    std::optional<LedLoop> best;
    for (std::size_t first = 0; first < fingerings[0].size(); ++first) {
        const std::size_t firstCount = fingerings[0].size();
        for (std::size_t j = 0; j < fingerings[n - 1].size(); ++j)
            rest[n - 1][j] = step[n - 1][j * firstCount + first];
        for (std::size_t i = n - 1; i-- > 1;) {
            const std::size_t next = fingerings[i + 1].size();
            for (std::size_t j = 0; j < fingerings[i].size(); ++j) {
                const int* row = &step[i][j * next];
                int least = std::numeric_limits<int>::max();
                for (std::size_t k = 0; k < next; ++k) least = std::min(least, row[k] + rest[i + 1][k]);
                rest[i][j] = least;
            }
        }
        const std::size_t second = fingerings[1].size();
        int total = std::numeric_limits<int>::max();
        for (std::size_t k = 0; k < second; ++k)
            total = std::min(total, step[0][first * second + k] + rest[1][k]);
        if (best && total >= best->movement) continue;  // an earlier first fingering keeps a tie

        // The earliest fingering that stays on a least path, chord by chord.
        LedLoop loop{{first}, total};
        int left = total;
        for (std::size_t i = 1; i < n; ++i) {
            const std::size_t count = fingerings[i].size();
            const int* row = &step[i - 1][loop.choices.back() * count];
            for (std::size_t k = 0; k < count; ++k) {
                if (row[k] + rest[i][k] == left) {
                    loop.choices.push_back(k);
                    left -= row[k];
                    break;
                }
            }
        }
        best = std::move(loop);
    }
    return best;
}

}  // namespace ukecode
