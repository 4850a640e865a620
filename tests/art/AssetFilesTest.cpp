#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ArtFiles.h"
#include "Rasterizer.h"
#include "data/appData.h"

namespace {

using art_test::ListedAsset;

// The image table's rows, whose files and sizes the app's asset table uses exactly.
const ListedAsset TABLE_ROWS[] = {
    {"FingerIcon", "img/FingerIcon.png", 160, 160},
    {"instagramIcon", "img/instagam_logo.png", 49, 49},
    {"twitterIcon", "img/SMR_Twitter.png", 48, 48},
    {"facebookIcon", "img/SMR_Facebook.png", 48, 48},
    {"youtubeIcon", "img/SMR_YouTube.png", 48, 48},
    {"snapchatIcon", "img/snapchat_logo.png", 49, 49},
    {"checked", "img/options_select_tick.png", 50, 50},
    {"unchecked", "img/options_select.png", 50, 50},
    {"about_back_button", "img/about_back_button.png", 50, 50},
    {"tools_lt", "img/title/tools_lt.png", 200, 75},
    {"about_lt", "img/title/about_lt.png", 200, 75},
    {"news_lt", "img/title/news_lt.png", 200, 75},
    {"tuner_lt", "img/title/tuner_lt.png", 200, 75},
    {"chords_lt", "img/title/chords_lt.png", 200, 75},
    {"finder_lt", "img/title/finder_lt.png", 200, 75},
    {"scales_lt", "img/title/scales_lt.png", 200, 75},
    {"videos_lt", "img/title/videos_lt.png", 200, 75},
    {"games_lt", "img/title/games_lt.png", 200, 75},
    {"options_lt", "img/title/options_lt.png", 200, 75},
    {"lessons_lt", "img/title/lessions_lt.png", 200, 75},
    {"community_lt", "img/title/community.png", 200, 75},
    {"progressions_lt", "img/title/progressions_lt.png", 250, 75},
    {"strumming_lt", "img/title/strumming_lt.png", 250, 75},
    {"strumming_sym", "img/title/exercises_sym.png", 75, 75},
    {"strum_red", "img/strum_red.png", 88, 240},
    {"strum_blue", "img/strum_blue.png", 88, 240},
    {"strum_white_up", "img/strum_white_up.png", 88, 240},
    // The fretboard's two dot sheets: 20 cells of 50 by 50.
    {"finger_dot_master_strip_blue", "img/finger_dot_master_strip_blue.png", 200, 250},
    {"finger_dot_master_strip_red", "img/finger_dot_master_strip_red.png", 200, 250},
};

// Images the screens name by asset; their sizes are the artwork's own.
const char* const SCREEN_ASSETS[] = {
    "about_back",
    "about_title_bar",
    "blue_swoosh",
    "bottom_red",
    "chord_icon",
    "chords_button",
    "comp_logo",
    "fin_front_blue_back",
    "fin_ukulele",
    "fret_1",
    "fret_2",
    "fret_3",
    "fretboard_back",
    "fwd_button",
    "head",
    "helpHeader",
    "infoHeader",
    "info_button",
    "lessons_title_bar",
    "metronome_icon",
    "options_title_bar",
    "ping_pong_button",
    "play_button",
    "red_blank_swoosh",
    "replay_button",
    "reset_button",
    "rev_button",
    "scales_button",
    "searchbox",
    "slide_bar_button",
    "small_slider",
    "strum_button",
    "swipe",
    "tools_title_bar",
    "ts44_button",
    "tuner_txt",
    "twitter_title_bar",
    "uke_tv_head",
    "videos_head",
    "volume_button",
    "welcome",
    // Menu dots and symbols, drawn by the menus' image-button and image styles.
    "new_pink_dot",
    "new_yellow_dot",
    "new_blue_dot",
    "about_sym",
    "news_sym",
    "videos_sym",
    "lessons_sym",
    "tools_sym",
    "options_sym",
    "tuner_sym",
    "chords_sym",
    "progressions_sym",
    "scales_sym",
};

std::map<std::string, ListedAsset> byName(const std::vector<ListedAsset>& list) {
    std::map<std::string, ListedAsset> out;
    for (const auto& asset : list) out[asset.name] = asset;
    return out;
}

TEST(AssetFiles, ListNamesEveryAssetOnceAndEveryFileOnce) {
    const auto list = art_test::readAssetList();
    ASSERT_FALSE(list.empty()) << "no asset list at " << STRUMORA_ASSET_LIST;
    std::set<std::string> names, paths;
    for (const auto& asset : list) {
        EXPECT_TRUE(names.insert(asset.name).second) << "duplicate name " << asset.name;
        EXPECT_TRUE(paths.insert(asset.path).second) << "two assets share " << asset.path;
    }
}

TEST(AssetFiles, TableRowsHaveTheirFilesAndSizes) {
    const auto listed = byName(art_test::readAssetList());
    for (const auto& row : TABLE_ROWS) {
        SCOPED_TRACE(row.name);
        const auto found = listed.find(row.name);
        ASSERT_NE(found, listed.end());
        EXPECT_EQ(found->second.path, row.path);
        EXPECT_EQ(found->second.width, row.width);
        EXPECT_EQ(found->second.height, row.height);
    }
}

TEST(AssetFiles, EveryImageTheScreensNameExists) {
    const auto listed = byName(art_test::readAssetList());
    for (const char* name : SCREEN_ASSETS) EXPECT_TRUE(listed.count(name)) << name;
}

// The app loads its images by the rows of its asset table: each must be drawn, at that file, at
// that size.
TEST(AssetFiles, EveryRowOfTheAppsImageTableIsDrawn) {
    const auto listed = byName(art_test::readAssetList());
    ASSERT_FALSE(listed.empty());
    for (const auto& row : data::imageAssetRows()) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        const auto found = listed.find(name);
        ASSERT_NE(found, listed.end()) << "not drawn";
        EXPECT_EQ(found->second.path, row.file);
        EXPECT_EQ(found->second.width, row.width);
        EXPECT_EQ(found->second.height, row.height);
    }
}

// Every listed file exists at 1x, 2x and 4x, decodes, has the listed size times its scale, and
// actually shows something.
TEST(AssetFiles, EveryFileDecodesAtEachScaleWithItsSize) {
    const auto list = art_test::readAssetList();
    ASSERT_FALSE(list.empty());
    for (const auto& asset : list) {
        for (int scale : rasterize::OUTPUT_SCALES) {
            const std::string file = rasterize::scaledPath(asset.path, scale);
            SCOPED_TRACE(asset.name + " " + file);
            const auto image = rasterize::loadImage(art_test::resourcePath(file));
            ASSERT_FALSE(image.empty()) << "missing or undecodable";
            EXPECT_EQ(image.width, asset.width * scale);
            EXPECT_EQ(image.height, asset.height * scale);
            rasterize::Box ink;
            EXPECT_TRUE(rasterize::inkBounds(image, ink)) << "fully transparent";
        }
    }
}

}  // namespace
