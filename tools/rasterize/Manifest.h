#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rasterize {

// Key/value settings of a line; values may hold {{key}} or {{key|default}} placeholders.
using Params = std::map<std::string, std::string>;

// Where a manifest line came from, for error messages ("file:line").
struct SourcePos {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

// One drawing step of an image: an SVG file placed on the canvas, or a line of lettering.
struct Layer {
    enum class Kind { Svg, Text };
    Kind kind = Kind::Svg;
    std::string argument;  // the SVG file (relative to the art folder) or the text
    Params attributes;
    SourcePos pos;
};

// An "asset" (an image that is written out) or a "template" (layers and defaults shared by assets).
struct Block {
    bool isTemplate = false;
    std::string name;
    std::string path;  // output file relative to the resource folder, e.g. "img/play_button.png"
    int width = 0;     // units at a 320-wide screen; the 1x file has exactly this many pixels
    int height = 0;
    std::string like;  // template or asset whose params and layers come first
    Params params;
    std::vector<Layer> layers;
    SourcePos pos;
};

// A block with its "like" chain flattened: inherited params overlaid by its own, inherited layers first.
struct ResolvedAsset {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;
    Params params;
    std::vector<Layer> layers;
};

// Font roles of the lettering: candidate files in order of preference.
struct FontRole {
    std::string role;
    std::vector<std::string> candidates;
    SourcePos pos;
};

struct Manifest {
    std::vector<Block> blocks;  // in file order
    std::vector<FontRole> fonts;

    // Parses one manifest text and appends its blocks; returns an error message or nothing.
    [[nodiscard]] std::optional<std::string> parse(const std::string& text, const std::string& fileName);

    // Every asset (not template) in file order, resolved; fails on unknown or circular "like" names
    // and on duplicate names.
    [[nodiscard]] std::optional<std::string> resolveAll(std::vector<ResolvedAsset>& out) const;

    const Block* find(const std::string& name) const;
};

// Replaces every {{key}} or {{key|default}} in text from params. A key that is neither set nor
// defaulted is an error, so a misspelt parameter fails the build instead of drawing garbage.
[[nodiscard]] std::optional<std::string> substitute(const std::string& text, const Params& params,
                                                    std::string& out);

// Splits a line into words; double quotes group a word (a quoted word may hold spaces, \" and \\).
[[nodiscard]] std::optional<std::string> splitWords(const std::string& line, std::vector<std::string>& out);

}  // namespace rasterize
