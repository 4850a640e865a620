/*
 * Builds fretboard views that share one pair of dot sheets and one way of finding note samples.
 * The constructor cuts both strips into cells and fills in a default sample lookup;
 * createFretboard then copies these into the setup of each new view. The instrument is passed on
 * as a plain pointer, so it must outlive the views.
 */
#include "ukecode/fretboard/PixeloUke.h"

#include <array>
#include <string>
#include <utility>

#include "platform/Audio.h"
#include "platform/Image.h"
#include "ukecode/theory/Uke.h"

namespace ukecode {

namespace {

struct DotCell {
    std::string_view label;
    // Numbered from 1, not 0.
    int cell;
};

// The same on both strips; cells 23 and 24 are empty.
constexpr std::array<DotCell, 22> DOT_CELLS = {{
    {"0", 1},  {"1", 5},   {"2", 9},   {"3", 13},  {"4", 17},  {"A", 2},   {"As", 6},  {"B", 10},
    {"C", 14}, {"Cs", 18}, {"D", 3},   {"Ds", 7},  {"E", 11},  {"F", 15},  {"Fs", 19}, {"G", 4},
    {"Gs", 8}, {"Db", 12}, {"Eb", 16}, {"Gb", 20}, {"Ab", 21}, {"Bb", 22},
}};

}  // namespace

// Matches the exact spelling, so "As" gives cell 6 and "Bb" cell 22; an unknown label gives no
// cell.
std::optional<int> dotCellForLabel(std::string_view label) {
    for (const DotCell& entry : DOT_CELLS)
        if (entry.label == label) return entry.cell;
    return std::nullopt;
}

PixeloUke::PixeloUke(Uke& myUke, PixeloUkeOptions options) : myUke_(myUke), options_(std::move(options)) {
    blueDots_ = platform::ImageSheet::grid(std::string(BLUE_DOT_STRIP), DOT_STRIP_CELL, DOT_STRIP_CELL,
                                           DOT_STRIP_CELLS);
    redDots_ = platform::ImageSheet::grid(std::string(RED_DOT_STRIP), DOT_STRIP_CELL, DOT_STRIP_CELL,
                                          DOT_STRIP_CELLS);
    if (!options_.findNoteSample) {
        platform::Audio* audio = options_.audio;
        // Captures the audio pointer rather than this, because the function is copied into views
        // that may outlive the factory.
        options_.findNoteSample = [audio](std::string_view key) -> const platform::Sound* {
            return audio != nullptr ? audio->find(key) : nullptr;
        };
    }
}

std::shared_ptr<FretboardView> PixeloUke::createFretboard(FretboardOptions options) const {
    FretboardSetup setup{
        .myUke = &myUke_,
        .blueDots = blueDots_,
        .redDots = redDots_,
        .audio = options_.audio,
        .findNoteSample = options_.findNoteSample,
        .chordOpenStrings = options_.chordOpenStrings,
        .displayScale = options_.displayScale,
    };
    return std::make_shared<FretboardView>(std::move(setup), std::move(options));
}

std::shared_ptr<PixeloUke> attachPixeloUke(Uke& myUke, PixeloUkeOptions options) {
    // Replaces a factory attached earlier; its views do not depend on it.
    myUke.pixeloUke = std::make_shared<PixeloUke>(myUke, std::move(options));
    return myUke.pixeloUke;
}

}  // namespace ukecode
