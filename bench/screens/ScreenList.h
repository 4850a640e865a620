#pragma once

// The screens the frame benchmark and the snapshots walk through.

#include <array>

namespace screen_bench {

struct Screen {
    const char* scene;
    bool plays;  // has a play button
};

inline constexpr std::array<Screen, 15> SCREENS{{
    {"scenes.title", false},
    {"scenes.toolsMenu", false},
    {"scenes.chordLibrary", true},
    {"scenes.chordFinder", true},
    {"scenes.scales", true},
    {"scenes.chordProgressions", true},
    {"scenes.strummingPatterns", true},
    {"scenes.tuner", false},
    {"scenes.community", false},
    {"scenes.communityClubs", false},
    {"scenes.videoMenu", false},
    {"scenes.lessonMenu", false},
    {"scenes.options", false},
    {"scenes.about", false},
    {"scenes.twitterFeed", false},
}};

}  // namespace screen_bench
