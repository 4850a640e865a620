#pragma once

// The one list of asset names the art and data tests hold the app to: the asset table's rows with
// the files and sizes the artwork must have, and the images the screens name by asset. A screen that
// names a new image adds it here; the art tests then check that it is drawn, and the data tests that
// the asset table has it.

#include <string>
#include <vector>

namespace test_assets {

struct TableRow {
    const char* name;
    const char* path;  // relative to the resource folder
    int width;
    int height;
};

// The image table's rows, whose files and sizes the app's asset table uses exactly.
inline constexpr TableRow TABLE_ROWS[] = {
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
    {"finger_dot_master_strip_blue", "img/finger_dot_master_strip_blue.png", 200, 300},
    {"finger_dot_master_strip_red", "img/finger_dot_master_strip_red.png", 200, 300},
};

// Images the screens name by asset; their sizes are the artwork's own.
inline constexpr const char* SCREEN_ASSETS[] = {
    "about_back",
    "about_title_bar",
    "blue_swoosh",
    "bottom_red",
    "chord_icon",
    "ear_button",
    "chords_button",
    "community_lt",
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

// Every name of both lists.
inline std::vector<std::string> allAssetNames() {
    std::vector<std::string> names;
    for (const TableRow& row : TABLE_ROWS) names.emplace_back(row.name);
    for (const char* name : SCREEN_ASSETS) names.emplace_back(name);
    return names;
}

}  // namespace test_assets
