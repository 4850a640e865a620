/*
 * Scores a chord name by the leading digits of its roles and stable-sorts names by that score.
 */
#include "ukecode/theory/ChordRanking.h"

#include <algorithm>

namespace ukecode {

int roleScore(const ChordName& name) {
    int score = 0;
    // Roles "R", "3m", "5" and "13" give 0 + 3 + 5 + 1 = 9.
    for (std::string_view role : name.roles)
        if (!role.empty() && role.front() >= '0' && role.front() <= '9') score += role.front() - '0';
    return score;
}

std::vector<ChordName> rankChordNames(std::vector<ChordName> names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const ChordName& a, const ChordName& b) { return roleScore(a) < roleScore(b); });
    return names;
}

}  // namespace ukecode
