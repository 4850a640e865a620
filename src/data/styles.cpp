/*
 * Holds the looks of the app's widgets as one constexpr table that maps a style name to a variant
 * of image button, image, text or text button settings. Small constexpr helpers fill in the frames
 * that many rows share, while text buttons are spelled out field by field. A compile-time check
 * rejects repeated names. At run time the table is read-only: STYLES hands out a view of all of it
 * and findStyle a pointer to one entry's style, which findStyleOf in the header narrows to the
 * wanted kind.
 */
#include "data/styles.h"

#include <algorithm>
#include <iterator>

namespace data {

namespace {

// A button without a drawn pressed look darkens and shrinks a little while held.
constexpr Color PRESSED_TINT{0.75, 0.75, 0.75};
// Multiplies both axes of the normal scale, so the shape keeps its proportions. At scale 1, which
// the tinted rows of the table use, the pressed frame gets 0.92, 8 percent smaller each way.
constexpr double PRESSED_SHRINK = 0.92;

// Outlines of the text buttons: a darker shade of each fill.
constexpr Color PLUM_EDGE{0.34, 0.16, 0.32};
constexpr Color SKY_EDGE{0.15, 0.42, 0.53};
constexpr Color LEAF_EDGE{0.38, 0.55, 0.15};
// Lettering for the light green and yellow fills, where cream or white would have little contrast.
// visitClub switches to it when pressed, because its fill turns from blue to yellow at that
// moment.
constexpr Color DARK_LABEL{0.2, 0.17, 0.08};

// A button whose pressed look is an image of its own. Also the menu entries, anchored by anchorX.
constexpr ImageButtonStyle pushButton(std::string_view bitmap, std::string_view pressedBitmap,
                                      double scale = 1, double anchorX = 0.5) {
    ImageButtonStyle style;
    // Designated initialisers have to follow the declaration order of ButtonFrame, so an added
    // alpha or tint goes after scale. What is not named keeps its default: offset {0, 0}, alpha 1
    // and no tint here, and no disabled frame in the style as a whole.
    style.normal = {.bitmap = bitmap, .scale = {scale, scale}};
    // A frame's own default scale is 1, so the scale is repeated. Without it backButton would ask
    // for 0.8 when released and 1 while held.
    style.pressed = {.bitmap = pressedBitmap, .scale = {scale, scale}};
    // anchorX is the fourth parameter, so a row that wants it has to write the scale as well. The
    // menu labels pass 1, 0, meaning scale 1 and anchor 0; a lone 0 in third place would be taken
    // as a scale of 0.
    style.anchorX = anchorX;
    return style;
}

// Builds both looks from a single bitmap, for artwork that has no pressed image. The normal frame
// carries no tint; the pressed one is the same picture with PRESSED_TINT and a reduced scale, so a
// scale of 0.5 would give frames of 0.5 and 0.46.
constexpr ImageButtonStyle tintedButton(std::string_view bitmap, double scale = 1) {
    ImageButtonStyle style;
    style.normal = {.bitmap = bitmap, .scale = {scale, scale}};
    style.pressed = {
        .bitmap = bitmap, .scale = {scale * PRESSED_SHRINK, scale * PRESSED_SHRINK}, .tint = PRESSED_TINT};
    return style;
}

// The pressed look of a check box is its checked state.
constexpr ImageButtonStyle checkbox(std::string_view bitmap, std::string_view checkedBitmap,
                                    double scale = 1) {
    // The frames are those of a push button, and isCheckbox is the one difference. anchorX is not
    // offered here and stays 0.5, so optionCheckbox, anchored at 1, has to be written out in the
    // table as a full ImageButtonStyle.
    ImageButtonStyle style = pushButton(bitmap, checkedBitmap, scale);
    style.isCheckbox = true;
    return style;
}

constexpr ImageButtonStyle historyButton(std::string_view bitmap) {
    // One frame serves as both the pressed and the disabled look, so an edit here changes the two
    // together. Against the normal frame the scale goes from 1.38 to 1.25, about 9 percent
    // smaller, alpha from 0.6 to 0.5 and the tint from white to half grey.
    const ButtonFrame dimmed{
        .bitmap = bitmap, .scale = {1.25, 1.25}, .alpha = 0.5, .tint = Color{0.5, 0.5, 0.5}};
    ImageButtonStyle style;
    // The tint is set to white rather than left empty, so unlike in the other helpers the normal
    // frame's optional holds a value. Code that tests for a tint finds one in all three frames.
    style.normal = {.bitmap = bitmap, .scale = {1.38, 1.38}, .alpha = 0.6, .tint = Color{1, 1, 1}};
    style.pressed = dimmed;
    style.disabled = dimmed;
    return style;
}

// For pictures that need nothing but an asset name. The other members are optionals and stay
// empty, which keeps "not set" distinct from a value such as 0 or 1. The strum arrows need a scale
// too and so spell out ImageStyle in their rows.
constexpr ImageStyle image(std::string_view asset) {
    return ImageStyle{.asset = asset};
}

// The type on the right of a row picks the variant's alternative, and findStyleOf can fetch the
// style only as that type. A name is a key of its own and need not match a bitmap: backButton and
// dialogBackButton use the same two pictures at scales 0.8 and 0.6. In ButtonColors the released
// colour comes first, the pressed one second. Names and bitmaps are views of string literals,
// which live as long as the program; a view of shorter-lived text would not do here.
constexpr NamedStyle STYLE_TABLE[] = {
    {"default", std::monostate{}},

    // Options screen rows.
    {"optionShadow", TextStyle{.fill = Color{0.1, 0.1, 0.1}, .font = "script", .size = 24, .anchorX = 0}},
    {"optionLabel", TextStyle{.fill = CREAM, .font = "script", .size = 24, .anchorX = 0}},
    {"optionCheckbox", ImageButtonStyle{.normal = {.bitmap = "unchecked", .scale = {1.2, 1.2}},
                                        .pressed = {.bitmap = "checked", .scale = {1.2, 1.2}},
                                        .anchorX = 1,
                                        .isCheckbox = true}},

    // Chord and scale history.
    {"history_back_button", historyButton("rev_button")},
    {"history_forward_button", historyButton("fwd_button")},

    // Menu labels (left-anchored beside their dots), dots and the symbols drawn on the dots.
    {"about_lt", pushButton("about_lt", "about_lt_pressed", 1, 0)},
    {"news_lt", pushButton("news_lt", "news_lt_pressed", 1, 0)},
    {"videos_lt", pushButton("videos_lt", "videos_lt_pressed", 1, 0)},
    {"lessons_lt", pushButton("lessons_lt", "lessons_lt_pressed", 1, 0)},
    {"tools_lt", pushButton("tools_lt", "tools_lt_pressed", 1, 0)},
    {"options_lt", pushButton("options_lt", "options_lt_pressed", 1, 0)},
    {"tuner_lt", pushButton("tuner_lt", "tuner_lt_pressed", 1, 0)},
    {"strumming_lt", pushButton("strumming_lt", "strumming_lt_pressed", 1, 0)},
    {"chords_lt", pushButton("chords_lt", "chords_lt_pressed", 1, 0)},
    {"finder_lt", pushButton("finder_lt", "finder_lt_pressed", 1, 0)},
    {"metronome_lt", pushButton("metronome_lt", "metronome_lt_pressed", 1, 0)},
    {"songs_lt", pushButton("songs_lt", "songs_lt_pressed", 1, 0)},
    {"progressions_lt", pushButton("progressions_lt", "progressions_lt_pressed", 1, 0)},
    {"scales_lt", pushButton("scales_lt", "scales_lt_pressed", 1, 0)},
    {"progress_lt", pushButton("progress_lt", "progress_lt_pressed", 1, 0)},
    {"new_pink_dot", pushButton("new_pink_dot", "new_pink_dot_pressed")},
    {"new_yellow_dot", pushButton("new_yellow_dot", "new_yellow_dot_pressed")},
    {"new_blue_dot", pushButton("new_blue_dot", "new_blue_dot_pressed")},
    {"about_sym", image("about_sym")},
    {"news_sym", image("news_sym")},
    {"videos_sym", image("videos_sym")},
    {"lessons_sym", image("lessons_sym")},
    {"tools_sym", image("tools_sym")},
    {"options_sym", image("options_sym")},
    {"tuner_sym", image("tuner_sym")},
    {"strumming_sym", image("strumming_sym")},
    {"chords_sym", image("chords_sym")},
    {"progressions_sym", image("progressions_sym")},
    {"scales_sym", image("scales_sym")},
    {"metronome_sym", image("metronome_sym")},
    {"songs_sym", image("songs_sym")},

    // Header and footer buttons. The help button is the teacher's face.
    {"backButton", pushButton("about_back_button", "about_back_button_pressed", 0.8)},
    {"helpButton", pushButton("help_button", "help_button_pressed")},
    {"dialogBackButton", pushButton("about_back_button", "about_back_button_pressed", 0.6)},
    {"infoButton", pushButton("info_button", "info_button_pressed", 0.9)},
    {"chooseChord", pushButton("chords_button", "chords_button_pressed")},
    {"chooseScale", pushButton("scales_button", "scales_button_pressed")},
    {"chooseStrum", pushButton("strum_button", "strum_button_pressed")},
    {"closePicker", pushButton("close_picker_button", "close_picker_button_pressed")},

    // Practice controls. Checked repeat and ping-pong light up; checked sound and click mean "silent".
    {"playButton", pushButton("play_button", "play_button_pressed")},
    {"pauseButton", pushButton("pause_button", "pause_button_pressed")},
    {"repeatButton", checkbox("replay_button", "replay_button_on")},
    {"earButton", checkbox("ear_button", "ear_button_on")},
    {"resetButton", pushButton("reset_button", "reset_button_pressed")},
    {"pingPongButton", checkbox("ping_pong_button", "ping_pong_button_on")},
    {"soundToggle", checkbox("chord_icon", "chord_icon_off")},
    {"clickToggle", checkbox("metronome_icon", "metronome_icon_off")},
    {"ts14Button", tintedButton("ts14_button")},
    {"ts24Button", tintedButton("ts24_button")},
    {"ts34Button", tintedButton("ts34_button")},
    {"ts44Button", tintedButton("ts44_button")},
    // Down strokes are blue and larger than the lighter white up strokes; both light up red.
    {"strumDown", ImageStyle{.asset = "strum_blue", .xScale = 0.5}},
    {"strumDownHL", ImageStyle{.asset = "strum_red", .xScale = 0.5}},
    {"strumUp", ImageStyle{.asset = "strum_white_up", .xScale = 0.35}},
    {"strumUpHL", ImageStyle{.asset = "strum_red_up", .xScale = 0.35}},

    // Video screens: round buttons with lettering captions under them.
    {"videoQBtn", pushButton("videoQBtn", "videoQBtn_pressed")},
    {"videoPlayBtn", pushButton("videoPlayBtn", "videoPlayBtn_pressed")},
    {"videoFavouriteBtn", pushButton("videoFavouriteBtn", "videoFavouriteBtn_pressed")},
    {"searchBtn", image("searchBtn")},
    {"favouriteVidBtn", image("favouriteVidBtn")},
    {"latestvidBtn", image("latestvidBtn")},
    {"clubsCaption", image("clubsCaption")},
    {"facebookCaption", image("facebookCaption")},
    {"websitesCaption", image("websitesCaption")},
    {"podcastsCaption", image("podcastsCaption")},
    {"youtubeCaption", image("youtubeCaption")},
    {"shopsCaption", image("shopsCaption")},
    {"eventsCaption", image("eventsCaption")},
    {"ukeblogBtn", image("ukeblogBtn")},
    {"s_playBtn", image("s_playBtn")},
    {"popularvidBtn", image("popularvidBtn")},
    {"song_tBtn", image("song_tBtn")},
    {"artistBtn", image("artistBtn")},
    {"favouriteButton", checkbox("favourite_button", "favourite_button_on")},

    // About and news.
    {"feedback", pushButton("feedback_button", "feedback_button_pressed")},
    {"morehelp", pushButton("morehelp_button", "morehelp_button_pressed")},
    {"privacy", pushButton("privacy_button", "privacy_button_pressed")},
    {"community", pushButton("community_button", "community_button_pressed")},
    {"externalLinkCream", tintedButton("external_link_cream")},
    {"facebookIcon", tintedButton("facebookIcon")},
    {"instagramIcon", tintedButton("instagramIcon")},
    {"snapchatIcon", tintedButton("snapchatIcon")},
    {"twitterIcon", tintedButton("twitterIcon")},
    {"youtubeIcon", tintedButton("youtubeIcon")},

    // Club directory text buttons.
    {"countrySelect", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                      .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                      .labelColor = ButtonColors{CREAM, COLOR.white},
                                      .font = "button",
                                      .fontSize = 16,
                                      .shape = "roundedRect",
                                      .cornerRadius = 10,
                                      .width = 250,
                                      .height = 40,
                                      .strokeWidth = 2}},
    {"visitClub", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerHL, COLOR.headerHL},
                                  .strokeColor = ButtonColors{SKY_EDGE, LEAF_EDGE},
                                  .labelColor = ButtonColors{COLOR.white, DARK_LABEL},
                                  .font = "button",
                                  .fontSize = 14,
                                  .shape = "roundedRect",
                                  .cornerRadius = 7,
                                  .width = 64,
                                  .height = 28,
                                  .strokeWidth = 2}},
    {"submitClubDetails", TextButtonStyle{.fillColor = ButtonColors{COLOR.headerBar, COLOR.headerHL},
                                          .strokeColor = ButtonColors{LEAF_EDGE, LEAF_EDGE},
                                          .labelColor = ButtonColors{DARK_LABEL, COLOR.black},
                                          .font = "button",
                                          .fontSize = 18,
                                          .shape = "roundedRect",
                                          .cornerRadius = 11,
                                          .width = 170,
                                          .height = 44,
                                          .strokeWidth = 2}},

    // Chord library: the small capo control beside the board.
    {"capoButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                   .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                   .labelColor = ButtonColors{CREAM, COLOR.white},
                                   .font = "button",
                                   .fontSize = 12,
                                   .shape = "roundedRect",
                                   .cornerRadius = 8,
                                   .width = 56,
                                   .height = 28,
                                   .strokeWidth = 2}},
    // Chord library: the fret window and stretch of the voicing filter, and the clear button.
    {"voicingButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                      .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                      .labelColor = ButtonColors{CREAM, COLOR.white},
                                      .font = "button",
                                      .fontSize = 12,
                                      .shape = "roundedRect",
                                      .cornerRadius = 8,
                                      .width = 72,
                                      .height = 28,
                                      .strokeWidth = 2}},
    {"tuningButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                     .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                     .labelColor = ButtonColors{CREAM, COLOR.white},
                                     .font = "button",
                                     .fontSize = 15,
                                     .shape = "roundedRect",
                                     .cornerRadius = 10,
                                     .width = 250,
                                     .height = 38,
                                     .strokeWidth = 2}},
    // Metronome: the settings buttons, two to a row.
    {"metronomeButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                        .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                        .labelColor = ButtonColors{CREAM, COLOR.white},
                                        .font = "button",
                                        .fontSize = 13,
                                        .shape = "roundedRect",
                                        .cornerRadius = 10,
                                        .width = 140,
                                        .height = 36,
                                        .strokeWidth = 2}},
    // Songs: the rows of the song list and the song screen's buttons.
    {"songRow", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                .labelColor = ButtonColors{CREAM, COLOR.white},
                                .font = "button",
                                .fontSize = 13,
                                .shape = "roundedRect",
                                .cornerRadius = 10,
                                .width = 290,
                                .height = 36,
                                .strokeWidth = 2}},
    {"songControl", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                    .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                    .labelColor = ButtonColors{CREAM, COLOR.white},
                                    .font = "button",
                                    .fontSize = 15,
                                    .shape = "roundedRect",
                                    .cornerRadius = 10,
                                    .width = 32,
                                    .height = 32,
                                    .strokeWidth = 2}},
    {"songSmallControl", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                         .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                         .labelColor = ButtonColors{CREAM, COLOR.white},
                                         .font = "button",
                                         .fontSize = 10,
                                         .shape = "roundedRect",
                                         .cornerRadius = 10,
                                         .width = 44,
                                         .height = 32,
                                         .strokeWidth = 2}},
    {"songWideControl", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                        .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                        .labelColor = ButtonColors{CREAM, COLOR.white},
                                        .font = "button",
                                        .fontSize = 10,
                                        .shape = "roundedRect",
                                        .cornerRadius = 10,
                                        .width = 130,
                                        .height = 32,
                                        .strokeWidth = 2}},
    {"listenButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                     .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                     .labelColor = ButtonColors{CREAM, COLOR.white},
                                     .font = "button",
                                     .fontSize = 13,
                                     .shape = "roundedRect",
                                     .cornerRadius = 10,
                                     .width = 76,
                                     .height = 36,
                                     .strokeWidth = 2}},
    // A slot of the pattern editor: eight fit across the narrowest screen.
    {"strumSlotButton", TextButtonStyle{.fillColor = ButtonColors{COLOR.footerBar, COLOR.footerHL},
                                        .strokeColor = ButtonColors{PLUM_EDGE, SKY_EDGE},
                                        .labelColor = ButtonColors{CREAM, COLOR.white},
                                        .font = "button",
                                        .fontSize = 16,
                                        .shape = "roundedRect",
                                        .cornerRadius = 8,
                                        .width = 36,
                                        .height = 44,
                                        .strokeWidth = 2}},
};

// Compares each pair of entries once and stops at the first match: entries 0, 1 and 2 would give
// the pairs 0-1, 0-2 and 1-2. The work grows with the square of the table's length, but the
// static_assert below makes the compiler do it, so it costs nothing at run time.
constexpr bool namesAreUnique() {
    for (auto a = std::begin(STYLE_TABLE); a != std::end(STYLE_TABLE); ++a) {
        // Starting one past a keeps an entry from being compared with itself, which would always
        // match. When a is the last entry, b starts at the end and the inner loop does not run.
        for (auto b = a + 1; b != std::end(STYLE_TABLE); ++b) {
            // string_view compares the characters, not the addresses, so two separate literals
            // with the same text count as a repeat. Case matters: videoPlayBtn and videoplaybtn
            // would pass as two names.
            if (a->name == b->name) return false;
        }
    }
    return true;
}
// findStyle returns the first match, so a second entry of the same name could never be found by
// name. If the two were of different kinds, findStyleOf would return null for the kind that comes
// second.
static_assert(namesAreUnique(), "two styles share a name");

}  // namespace

// The table has internal linkage, so other files walk it through this view. The span copies no
// entries, takes its length from the array, and stays valid for the whole run because the table
// has static storage.
std::span<const NamedStyle> STYLES() {
    return STYLE_TABLE;
}

// Walks the table from the top until a name matches exactly, so a miss costs a full pass. Null
// means an unknown name, whereas "default" gives a valid pointer to a style that holds monostate.
// findStyleOf builds on this: asked for an ImageStyle named backButton, it gets a pointer from
// here, finds an ImageButtonStyle in it and returns null.
const Style* findStyle(std::string_view name) {
    auto found = std::find_if(std::begin(STYLE_TABLE), std::end(STYLE_TABLE),
                              [name](const NamedStyle& entry) { return entry.name == name; });
    // The end check has to come first, since the end iterator must not be dereferenced. The
    // address returned lies inside the table, so callers must not free it and may keep it without
    // copying the style.
    return found != std::end(STYLE_TABLE) ? &found->style : nullptr;
}

}  // namespace data
