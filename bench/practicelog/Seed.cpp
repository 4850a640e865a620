#include "Seed.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace practice_seed {

int seed(practice_log::PracticeLog& log, int days, double perDay, const std::string& lastDay) {
    struct Tool {
        const char* tool;
        std::array<const char*, 4> items;
        bool tempo;
    };
    const std::array<Tool, 6> tools = {{
        {"chordLibrary", {"C major", "A minor", "F major", "G7"}, false},
        {"chordFinder", {"C major", "E minor", "D major", "Bb major"}, false},
        {"scales", {"C Major", "A Minor Pentatonic", "G Major", "E Blues"}, false},
        {"chordProgressions",
         {"Pop I-V-vi-IV", "Doo-wop I-vi-IV-V", "Twelve Bar Blues", "Island I-IV-V"},
         true},
        {"strummingPatterns", {"Island Strum", "Calypso", "Down Up Basic", "Shuffle"}, true},
        {"tuner", {"standard", "standard", "low-g", "standard"}, false},
    }};
    std::mt19937 random(20260101);
    // Listening scores from a generator of their own, so that the rest of the practice stays the
    // same with or without them.
    std::mt19937 scores(20260102);
    const int last = practice_log::dayNumber(lastDay).value_or(0);
    int recorded = 0;
    for (int d = 0; d < days; ++d) {
        const int dayNumber = last - days + 1 + d;
        const std::string day = practice_log::dayFromNumber(dayNumber);
        // One day in six without practice.
        if (random() % 6 == 0 && d != days - 1) continue;  // the last day always has some
        std::poisson_distribution<int> count(perDay);
        const int sessions = std::max(1, count(random));
        int minute = 7 * 60 + static_cast<int>(random() % 600);
        for (int s = 0; s < sessions; ++s) {
            const Tool& tool = tools[random() % tools.size()];
            practice_log::Session session;
            session.tool = tool.tool;
            session.item = tool.items[random() % tool.items.size()];
            const int hour = std::min(23, minute / 60), min = minute % 60;
            char start[32];
            std::snprintf(start, sizeof start, "%sT%02d:%02d:00", day.c_str(), hour, min);
            session.start = start;
            session.day = day;
            session.seconds = 60 + static_cast<int>(random() % 540);
            if (tool.tempo) {
                // Faster over the months, from 60 to about 140 bpm.
                const int bpm = 60 + 80 * d / std::max(1, days) + static_cast<int>(random() % 4) * 5;
                session.bpm = bpm;
                session.tempos = std::to_string(bpm - 10) + " " + std::to_string(bpm);
            }
            // Chord checks on the chord screens, play-along on the progressions and patterns, in
            // about half their sessions, getting better over the months.
            const std::string name = tool.tool;
            const bool listens = name == "chordLibrary" || name == "chordFinder" ||
                                 name == "chordProgressions" || name == "strummingPatterns";
            if (listens && scores() % 2 == 0) {
                const double trend = 0.55 + 0.35 * d / std::max(1, days);
                session.score = std::clamp(trend + (static_cast<int>(scores() % 21) - 10) / 100.0, 0.0, 1.0);
            }
            if (log.record(session)) ++recorded;
            minute += session.seconds / 60 + 5 + static_cast<int>(random() % 30);
        }
    }
    return recorded;
}

}  // namespace practice_seed
