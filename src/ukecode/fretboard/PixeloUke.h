#pragma once

// The fretboard view factory owned by the instrument model: it loads the two finger-dot strips once
// and makes a FretboardView for each screen that asks.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ukecode/fretboard/FretboardView.h"

namespace platform {
class Audio;
class ImageSheet;
class Sound;
}  // namespace platform

namespace ukecode {

class Uke;

// Each strip is 200 x 250 pixels: twenty 50 x 50 cells, four a row, numbered 1 to 20 row by row.
inline constexpr std::string_view BLUE_DOT_STRIP = "img/finger_dot_master_strip_blue.png";
inline constexpr std::string_view RED_DOT_STRIP = "img/finger_dot_master_strip_red.png";
inline constexpr int DOT_STRIP_CELL = 50;  // pixels
inline constexpr int DOT_STRIP_CELLS = 24;
inline constexpr std::string_view BLUE_DOT_PREFIX = "dot_";
inline constexpr std::string_view RED_DOT_PREFIX = "red_";

// The strip cell of a dot label: "0" (plain dot), "1" to "4" (fingers) or an alt note name ("Cs").
std::optional<int> dotCellForLabel(std::string_view label);

struct PixeloUkeOptions {
    platform::Audio* audio = nullptr;  // none: the boards are silent
    // The loaded note sample of a key ("C4" ... "B5"); default: the audio's sound of that key.
    std::function<const platform::Sound*(std::string_view key)> findNoteSample;
    // The open-strings option, read at each step of chord playback; default: off.
    std::function<bool()> chordOpenStrings;
    // Content units per design unit; empty: each board's width / 320.
    std::optional<double> displayScale;
};

class PixeloUke {
public:
    PixeloUke(Uke& myUke, PixeloUkeOptions options = {});

    std::shared_ptr<FretboardView> createFretboard(FretboardOptions options = {}) const;

    Uke& myUke() const { return myUke_; }
    const std::shared_ptr<platform::ImageSheet>& blueDots() const { return blueDots_; }
    const std::shared_ptr<platform::ImageSheet>& redDots() const { return redDots_; }

private:
    Uke& myUke_;
    PixeloUkeOptions options_;
    std::shared_ptr<platform::ImageSheet> blueDots_;
    std::shared_ptr<platform::ImageSheet> redDots_;
};

// Makes the instrument's view factory and attaches it (the instrument model stays free of the engine).
std::shared_ptr<PixeloUke> attachPixeloUke(Uke& myUke, PixeloUkeOptions options = {});

}  // namespace ukecode
