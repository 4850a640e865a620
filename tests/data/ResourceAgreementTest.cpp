// The tables name files that other build steps draw, synthesize or copy into the resource folder.
// These tests hold the tables and those files to each other, so that a renamed or resized image,
// font or sample shows up here rather than as a hole on a screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "data/appData.h"

namespace fs = std::filesystem;

namespace {

const fs::path RESOURCES = STRUMORA_RESOURCE_DIR;

struct DrawnAsset {
    std::string file;
    double width = 0, height = 0;
};

// The list the artwork build writes: name, file, width and height, tab-separated, "#" comments.
std::map<std::string, DrawnAsset> drawnAssets() {
    std::map<std::string, DrawnAsset> drawn;
    std::ifstream in(RESOURCES / "asset-list.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        DrawnAsset asset;
        if (std::getline(fields, name, '\t') && std::getline(fields, asset.file, '\t') &&
            fields >> asset.width >> asset.height) {
            drawn[name] = asset;
        }
    }
    return drawn;
}

TEST(ResourceAgreement, EveryAssetIsDrawnUnderItsFileAndSize) {
    const auto drawn = drawnAssets();
    ASSERT_FALSE(drawn.empty()) << "no artwork list in " << RESOURCES;
    std::string problems;
    for (const data::AssetRow& row : data::imageAssetRows()) {
        const std::string name(row.name);
        auto found = drawn.find(name);
        if (found == drawn.end()) {
            problems += "  not drawn: " + name + "\n";
            continue;
        }
        const DrawnAsset& asset = found->second;
        if (asset.file != row.file) problems += "  " + name + " is drawn as " + asset.file + "\n";
        if (asset.width != row.width || asset.height != row.height) {
            std::ostringstream size;
            size << "  " << name << " is drawn " << asset.width << "x" << asset.height << ", the table says "
                 << row.width << "x" << row.height << "\n";
            problems += size.str();
        }
        if (!fs::exists(RESOURCES / asset.file)) problems += "  missing file " + asset.file + "\n";
    }
    EXPECT_TRUE(problems.empty()) << "the asset table and the artwork disagree:\n" << problems;
}

TEST(ResourceAgreement, EveryFontRoleNamesAShippedFont) {
    std::map<std::string, std::string> shipped;  // role -> file, from the fonts build step
    std::ifstream in(RESOURCES / "fonts" / "roles.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find(" = ");
        if (equals != std::string::npos) shipped[line.substr(0, equals)] = line.substr(equals + 3);
    }
    ASSERT_FALSE(shipped.empty()) << "no font roles in " << RESOURCES / "fonts";
    for (const data::FontRole& role : data::FONTS()) {
        const std::string name(role.role), file(role.file);
        EXPECT_TRUE(fs::exists(RESOURCES / file)) << name << ": " << file;
        ASSERT_TRUE(shipped.contains(name)) << "the fonts step ships no font for the role " << name;
        EXPECT_EQ("fonts/" + shipped[name], file) << name;
    }
}

TEST(ResourceAgreement, EverySampleIsShipped) {
    const data::SampleTable& audio = data::SMR_audio();
    for (const auto* group : {&audio.notes, &audio.chords, &audio.misc}) {
        for (const data::SampleEntry& sample : *group) {
            EXPECT_TRUE(fs::exists(RESOURCES / sample.file)) << sample.key << ": " << sample.file;
        }
    }
}

}  // namespace
