/*
 * Holds the image assets as a table fixed at compile time and hands it out as a read-only view.
 * makeLanguageTable copies each row into the images of the "default" language, keyed by name, and
 * loadLanguage later copies those into ASSETS with their scaled sizes. The row order therefore
 * does not matter for lookups, but the names must be unique, which is checked while compiling. A
 * new row needs no other change here: the element count, the check and the view all follow from
 * the array.
 */
#include "data/appData.h"

#include <cstddef>
#include <iterator>

namespace data {

namespace {

// Asset name, file in the resource folder, width and height in units on a 320-wide screen.
// Full-screen pictures live in "images/", everything else in "img/".
constexpr AssetRow ASSET_ROWS[] = {
    // Touch zones, social networks, option check boxes.
    {"FingerIcon", "img/FingerIcon.png", 160, 160},
    {"instagramIcon", "img/instagam_logo.png", 49, 49},
    {"twitterIcon", "img/SMR_Twitter.png", 48, 48},
    {"facebookIcon", "img/SMR_Facebook.png", 48, 48},
    {"youtubeIcon", "img/SMR_YouTube.png", 48, 48},
    {"snapchatIcon", "img/snapchat_logo.png", 49, 49},
    {"checked", "img/options_select_tick.png", 50, 50},
    {"unchecked", "img/options_select.png", 50, 50},

    // Menu labels and their pressed looks.
    {"tools_lt", "img/title/tools_lt.png", 200, 75},
    {"tools_lt_pressed", "img/title/tools_lt_pressed.png", 200, 75},
    {"about_lt", "img/title/about_lt.png", 200, 75},
    {"about_lt_pressed", "img/title/about_lt_pressed.png", 200, 75},
    {"news_lt", "img/title/news_lt.png", 200, 75},
    {"news_lt_pressed", "img/title/news_lt_pressed.png", 200, 75},
    {"tuner_lt", "img/title/tuner_lt.png", 200, 75},
    {"tuner_lt_pressed", "img/title/tuner_lt_pressed.png", 200, 75},
    {"chords_lt", "img/title/chords_lt.png", 200, 75},
    {"chords_lt_pressed", "img/title/chords_lt_pressed.png", 200, 75},
    {"finder_lt", "img/title/finder_lt.png", 200, 75},
    {"finder_lt_pressed", "img/title/finder_lt_pressed.png", 200, 75},
    {"scales_lt", "img/title/scales_lt.png", 200, 75},
    {"scales_lt_pressed", "img/title/scales_lt_pressed.png", 200, 75},
    {"videos_lt", "img/title/videos_lt.png", 200, 75},
    {"videos_lt_pressed", "img/title/videos_lt_pressed.png", 200, 75},
    {"games_lt", "img/title/games_lt.png", 200, 75},
    {"games_lt_pressed", "img/title/games_lt_pressed.png", 200, 75},
    {"options_lt", "img/title/options_lt.png", 200, 75},
    {"options_lt_pressed", "img/title/options_lt_pressed.png", 200, 75},
    {"lessons_lt", "img/title/lessions_lt.png", 200, 75},
    {"lessons_lt_pressed", "img/title/lessions_lt_pressed.png", 200, 75},
    {"community_lt", "img/title/community.png", 200, 75},
    {"community_lt_pressed", "img/title/community_pressed.png", 200, 75},
    {"progressions_lt", "img/title/progressions_lt.png", 250, 75},
    {"progressions_lt_pressed", "img/title/progressions_lt_pressed.png", 250, 75},
    {"metronome_lt", "img/title/metronome_lt.png", 200, 75},
    {"metronome_lt_pressed", "img/title/metronome_lt_pressed.png", 200, 75},
    {"songs_lt", "img/title/songs_lt.png", 200, 75},
    {"songs_lt_pressed", "img/title/songs_lt_pressed.png", 200, 75},
    {"strumming_lt", "img/title/strumming_lt.png", 250, 75},
    {"strumming_lt_pressed", "img/title/strumming_lt_pressed.png", 250, 75},
    {"progress_lt", "img/title/progress_lt.png", 200, 75},
    {"progress_lt_pressed", "img/title/progress_lt_pressed.png", 200, 75},

    // Menu dots and the symbols drawn on them.
    {"new_pink_dot", "img/title/new_pink_dot.png", 80, 80},
    {"new_pink_dot_pressed", "img/title/new_pink_dot_pressed.png", 80, 80},
    {"new_yellow_dot", "img/title/new_yellow_dot.png", 80, 80},
    {"new_yellow_dot_pressed", "img/title/new_yellow_dot_pressed.png", 80, 80},
    {"new_blue_dot", "img/title/new_blue_dot.png", 80, 80},
    {"new_blue_dot_pressed", "img/title/new_blue_dot_pressed.png", 80, 80},
    {"strumming_sym", "img/title/exercises_sym.png", 75, 75},
    {"about_sym", "img/title/about_sym.png", 75, 75},
    {"news_sym", "img/title/news_sym.png", 75, 75},
    {"videos_sym", "img/title/videos_sym.png", 75, 75},
    {"lessons_sym", "img/title/lessons_sym.png", 75, 75},
    {"tools_sym", "img/title/tools_sym.png", 75, 75},
    {"options_sym", "img/title/options_sym.png", 75, 75},
    {"tuner_sym", "img/title/tuner_sym.png", 75, 75},
    {"chords_sym", "img/title/chords_sym.png", 75, 75},
    {"progressions_sym", "img/title/progressions_sym.png", 75, 75},
    {"metronome_sym", "img/title/metronome_sym.png", 75, 75},
    {"songs_sym", "img/title/songs_sym.png", 75, 75},
    {"scales_sym", "img/title/scales_sym.png", 75, 75},

    // Strum arrows.
    {"strum_red", "img/strum_red.png", 88, 240},
    {"strum_blue", "img/strum_blue.png", 88, 240},
    {"strum_white_up", "img/strum_white_up.png", 88, 240},
    {"strum_red_up", "img/strum_red_up.png", 88, 240},

    // Backgrounds: tall enough for a tall phone (812 / 375 of 320 is 693 units), centred or top-anchored.
    {"fin_front_blue_back", "images/fin_front_blue_back.png", 320, 700},
    {"fin_ukulele", "images/fin_ukulele.png", 320, 700},
    {"about_back", "images/about_back.png", 320, 700},
    {"fretboard_back", "images/fretboard_back.png", 320, 700},

    // The neck, in three stacked slices, and the finger-dot sheets (twenty 50 x 50 cells each).
    {"fret_1", "img/fret_1.png", 320, 360},
    {"fret_2", "img/fret_2.png", 320, 360},
    {"fret_3", "img/fret_3.png", 320, 360},
    {"finger_dot_master_strip_blue", "img/finger_dot_master_strip_blue.png", 200, 300},
    {"finger_dot_master_strip_red", "img/finger_dot_master_strip_red.png", 200, 300},

    // Header bands, title bars and the footer; wider than the screen so that no edge shows.
    {"blue_swoosh", "img/blue_swoosh.png", 352, 80},
    {"red_blank_swoosh", "img/red_blank_swoosh.png", 352, 80},
    {"tools_title_bar", "img/tools_title_bar.png", 352, 80},
    {"about_title_bar", "img/about_title_bar.png", 352, 80},
    {"lessons_title_bar", "img/lessons_title_bar.png", 352, 80},
    {"options_title_bar", "img/options_title_bar.png", 352, 80},
    {"twitter_title_bar", "img/twitter_title_bar.png", 352, 80},
    {"videos_head", "img/videos_head.png", 352, 80},
    {"uke_tv_head", "img/uke_tv_head.png", 352, 80},
    {"helpHeader", "img/helpHeader.png", 352, 80},
    {"infoHeader", "img/infoHeader.png", 352, 80},
    {"tuner_txt", "img/tuner_txt.png", 160, 56},
    {"bottom_red", "img/bottom_red.png", 352, 76},

    // Title page; the help button is the teacher too.
    {"comp_logo", "img/comp_logo.png", 280, 110},
    {"head", "img/head.png", 190, 200},
    {"welcome", "img/welcome.png", 200, 80},
    {"swipe", "img/swipe.png", 100, 130},
    {"help_button", "img/help_button.png", 50, 52},
    {"help_button_pressed", "img/help_button_pressed.png", 50, 52},

    // Round controls; "_pressed" is the look while held, "_on" and "_off" the checked look of a check box.
    {"about_back_button", "img/about_back_button.png", 50, 50},
    {"about_back_button_pressed", "img/about_back_button_pressed.png", 50, 50},
    {"info_button", "img/info_button.png", 44, 44},
    {"info_button_pressed", "img/info_button_pressed.png", 44, 44},
    {"play_button", "img/play_button.png", 60, 60},
    {"play_button_pressed", "img/play_button_pressed.png", 60, 60},
    {"pause_button", "img/pause_button.png", 60, 60},
    {"pause_button_pressed", "img/pause_button_pressed.png", 60, 60},
    {"replay_button", "img/replay_button.png", 44, 44},
    {"replay_button_on", "img/replay_button_on.png", 44, 44},
    {"ping_pong_button", "img/ping_pong_button.png", 44, 44},
    {"ping_pong_button_on", "img/ping_pong_button_on.png", 44, 44},
    {"ear_button", "img/ear_button.png", 44, 44},
    {"ear_button_on", "img/ear_button_on.png", 44, 44},
    {"reset_button", "img/reset_button.png", 44, 44},
    {"reset_button_pressed", "img/reset_button_pressed.png", 44, 44},
    {"chord_icon", "img/chord_icon.png", 44, 44},
    {"chord_icon_off", "img/chord_icon_off.png", 44, 44},
    {"metronome_icon", "img/metronome_icon.png", 44, 44},
    {"metronome_icon_off", "img/metronome_icon_off.png", 44, 44},
    {"ts14_button", "img/ts14_button.png", 44, 44},
    {"ts24_button", "img/ts24_button.png", 44, 44},
    {"ts34_button", "img/ts34_button.png", 44, 44},
    {"ts44_button", "img/ts44_button.png", 44, 44},
    {"chords_button", "img/chords_button.png", 64, 64},
    {"chords_button_pressed", "img/chords_button_pressed.png", 64, 64},
    {"scales_button", "img/scales_button.png", 64, 64},
    {"scales_button_pressed", "img/scales_button_pressed.png", 64, 64},
    {"strum_button", "img/strum_button.png", 64, 64},
    {"strum_button_pressed", "img/strum_button_pressed.png", 64, 64},
    {"close_picker_button", "img/close_picker_button.png", 64, 64},
    {"close_picker_button_pressed", "img/close_picker_button_pressed.png", 64, 64},
    {"favourite_button", "img/favourite_button.png", 44, 44},
    {"favourite_button_on", "img/favourite_button_on.png", 44, 44},
    {"rev_button", "img/rev_button.png", 40, 40},
    {"fwd_button", "img/fwd_button.png", 40, 40},
    {"volume_button", "img/volume_button.png", 24, 24},
    {"small_slider", "img/small_slider.png", 64, 260},
    {"slide_bar_button", "img/slide_bar_button.png", 60, 40},

    // Video screens: round buttons with lettering captions under them, and the search box.
    {"searchbox", "img/searchbox.png", 190, 80},
    {"videoQBtn", "img/video_search_button.png", 100, 72},
    {"videoQBtn_pressed", "img/video_search_button_pressed.png", 100, 72},
    {"videoPlayBtn", "img/video_play_button.png", 100, 72},
    {"videoPlayBtn_pressed", "img/video_play_button_pressed.png", 100, 72},
    {"videoFavouriteBtn", "img/video_favourite_button.png", 100, 72},
    {"videoFavouriteBtn_pressed", "img/video_favourite_button_pressed.png", 100, 72},
    {"searchBtn", "img/caption_search.png", 150, 36},
    {"favouriteVidBtn", "img/caption_favourites.png", 150, 36},
    {"latestvidBtn", "img/caption_latest.png", 150, 36},
    {"ukeblogBtn", "img/caption_uke_blog.png", 150, 36},
    {"s_playBtn", "img/caption_playlists.png", 150, 36},
    {"popularvidBtn", "img/caption_most_popular.png", 150, 36},
    {"song_tBtn", "img/caption_by_title.png", 150, 36},
    {"artistBtn", "img/caption_by_artist.png", 150, 36},

    // Community menu captions and the about page's way in.
    {"clubsCaption", "img/caption_clubs.png", 150, 36},
    {"facebookCaption", "img/caption_facebook.png", 150, 36},
    {"websitesCaption", "img/caption_websites.png", 150, 36},
    {"podcastsCaption", "img/caption_podcasts.png", 150, 36},
    {"youtubeCaption", "img/caption_youtube.png", 150, 36},
    {"shopsCaption", "img/caption_shops.png", 150, 36},
    {"eventsCaption", "img/caption_events.png", 150, 36},
    {"community_button", "img/community_button.png", 180, 44},
    {"community_button_pressed", "img/community_button_pressed.png", 180, 44},

    // About and news.
    {"feedback_button", "img/feedback_button.png", 180, 44},
    {"feedback_button_pressed", "img/feedback_button_pressed.png", 180, 44},
    {"morehelp_button", "img/morehelp_button.png", 180, 44},
    {"morehelp_button_pressed", "img/morehelp_button_pressed.png", 180, 44},
    {"privacy_button", "img/privacy_button.png", 180, 44},
    {"privacy_button_pressed", "img/privacy_button_pressed.png", 180, 44},
    {"external_link_cream", "img/external_link_cream.png", 28, 28},
};

// Being constexpr, this can run inside the static_assert below, on an array that is constexpr as
// well, so the check costs nothing at run time. It compares the rows pair by pair instead of
// sorting them, which leaves the table in its readable grouping. The work grows with the square of
// the number of rows, and the compiler does it on every build of this source.
constexpr bool namesAreUnique() {
    for (std::size_t a = 0; a < std::size(ASSET_ROWS); ++a) {
        // Starting at a + 1 keeps a row from being compared with itself, which would always report
        // a duplicate, and visits each pair once: three rows would give the pairs 0-1, 0-2 and
        // 1-2. For the last row the inner loop has nothing to do.
        for (std::size_t b = a + 1; b < std::size(ASSET_ROWS); ++b) {
            // string_view compares the characters, not the pointers, so two separate literals with
            // the same text are caught. The match is exact and respects case, just like the key
            // lookup in the asset map. Only names are compared: two rows may share a file, which
            // gives one picture two names or two sizes.
            if (ASSET_ROWS[a].name == ASSET_ROWS[b].name) return false;
        }
    }
    return true;
}
// Without this check a repeated name would go unnoticed: makeLanguageTable assigns through
// images[name], so the later row would silently replace the earlier one, along with its file and
// size. With it the build stops instead. It covers the names only. A file path that does not exist
// still compiles, and so does a misspelt name in a caller, for which findAsset returns null at run
// time.
static_assert(namesAreUnique(), "two assets share a name");

}  // namespace

// The array is private to this source, so other code reaches the rows through this function. Take
// the row {"progressions_lt", ..., 250, 75}: it becomes the asset "progressions_lt" with size 250
// x 75, and loading the language for a content width of 480 gives scale 1.5 and a scaledSize of
// 375 x 112.5. The file column has to be read from the row and not built from the name, since the
// two can differ: "lessons_lt" is stored in "img/title/lessions_lt.png".
std::span<const AssetRow> imageAssetRows() {
    // The array converts to a span that takes its length from the array type, and no row is
    // copied. The array has static storage and its names and files are views of string literals,
    // so the span and the views in it stay valid for the whole run. Because the rows are
    // compile-time constants, they are also ready for code that runs while other globals are still
    // being initialised.
    return ASSET_ROWS;
}

}  // namespace data
