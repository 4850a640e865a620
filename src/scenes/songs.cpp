// The Songs tool: the song list (sorted by title, imported songs marked) and the song screen: the
// sheet with its sections, the chords over their syllables wrapped to the screen's width, a strip
// of the chords' diagrams for the instrument's tuning and capo, transposition, the capo suggestion
// applied with one tap and a larger or smaller text. A tap on a chord (in the strip or the sheet)
// strums its shape; holding it shows every fingering of it. Transpose, capo and text size are stored per
// song (text size for all) in the preference store; opening a song puts its capo on the instrument
// and leaving it brings the previous one back.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cli/SongSheet.h"
#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/analytics.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/songStore.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/AppEvents.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/FilePicker.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/SystemControls.h"
#include "platform/SystemOpener.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/TextField.h"
#include "scenes/buttonActions.h"
#include "scenes/metronomePlayer.h"
#include "scenes/scenes.h"
#include "scenes/songsDiagram.h"
#include "ukecode/theory/CustomTuning.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/SongChords.h"
#include "ukecode/theory/SongList.h"
#include "ukecode/theory/StringNumbers.h"
#include "ukecode/theory/Tunings.h"
#include "ukecode/theory/Uke.h"
#include "utils/chrome/globals.h"

namespace {

// One category holds the settings for all songs ("textSize", "click") beside one entry for each
// song, keyed by songKey_.
constexpr const char* PREFS = "songs";
constexpr double SEARCH_Y = 92;      // design units below the top inset: the search field
constexpr double LIST_TOP = 116;     // design units below the top inset
constexpr double ROW_SPACING = 44;   // design units between the list's rows
constexpr double CONTROLS_TOP = 92;  // design units: the song screen's row of buttons
constexpr double SHEET_TOP = 124;    // design units: the sheet below the buttons
constexpr double FOOT_SPACE = 56;    // design units below the sheet: the autoscroll's row
constexpr double MARGIN = 14;        // design units at each side of the sheet
// The preference stores the index into this table, not the size, so inserting or reordering
// entries changes the text size of players who have already chosen one. Index 1, size 14, is the
// default.
constexpr double TEXT_SIZES[] = {12, 14, 16, 19, 22};
constexpr double FALLBACK_BPM = 90;  // the autoscroll's pace for a song without {tempo}
constexpr double HOLD_MS = 500;      // a press this long on a chord shows its fingerings
constexpr double STRUM_GAP_MS = 16;  // between the strings of a strum, as the boards strum
constexpr double DIAGRAM_GAP = 4;    // design units between the strip's diagrams
constexpr platform::Color CREAM{0xFB / 255.0, 0xF3 / 255.0, 0xE9 / 255.0, 1};
constexpr platform::Color CHORD{0xF5 / 255.0, 0xC8 / 255.0, 0x4C / 255.0, 1};
constexpr platform::Color SOFT{0xC9 / 255.0, 0xD8 / 255.0, 0xDC / 255.0, 1};
constexpr platform::Color BAR{0x48 / 255.0, 0xA6 / 255.0, 0xCA / 255.0, 1};

// Can be null when the engine has no preference service, so the callers test it and go on with
// defaults.
platform::Preferences* preferences() {
    return platform::engine().service<platform::Preferences>();
}

std::string font(const char* role) {
    if (auto found = data::FONT.find(role); found != data::FONT.end()) return found->second;
    return wtf_02::normalFont();
}

// One scene with two states, told apart by song_: empty shows the list and the search field,
// filled shows the sheet and its controls. openSong and closeSong are the two ways across. Every
// change of key, capo or text size ends in drawSheet, which throws the old sheet away and lays out
// a new one from song_, so no drawn object has to be updated in place.
class SongsScene : public platform::Scene {
public:
    // The order matters: the controls come before the click label that is written on one of them,
    // and the search field before buildList, which reads its text.
    void create(const platform::SceneEvent&) override {
        returnTo = "toolsMenu";
        addBackdrop(view(), "fretboard_back", BackdropPlacement::Centre);
        header_ = addHeaderWithBox(view(), {.text = "Songs"});
        const auto onTouch = [this](const platform::TouchEvent& event) { return touched(event); };
        addHeaderButtons(view(), {.back = "toolsMenu"}, onTouch);
        // Kept because showRows builds new rows long after create has returned, and they need the
        // same handler.
        onTouch_ = onTouch;

        const double ds = layout::DISPLAY_SCALE;
        const double x = layout::CX, y = layout::TOP + CONTROLS_TOP * ds;
        // The song controls start hidden, since the scene opens on the list; openSong shows them
        // and closeSong hides them again.
        auto button = [&](const char* id, double dx, std::string label) {
            return wtf_02::WidgetSpec{.type = "textButton",
                                      .id = id,
                                      .style = "songControl",
                                      .x = x + dx * ds,
                                      .y = y,
                                      .hidden = true,
                                      .label = std::move(label)};
        };
        // The order of this list is relied on later: controls_ is addressed by position, with 2
        // for the capo button, 6 for the autoscroll and 8 for the click. Insert a new button at
        // the end, or adjust those indices and the style lines below.
        std::vector<wtf_02::WidgetSpec> specs = {
            button("transposeDown", -138, "-"), button("transposeUp", -102, "+"),
            button("capoSuggestion", 0, ""),    button("smaller", 102, "a"),
            button("larger", 138, "A"),
        };
        specs[2].style = "songWideControl";
        // The autoscroll: slower, start or pause, faster, at the foot of the screen.
        const double footY = layout::TOP + layout::H - 30 * ds;
        for (auto [id, dx, label] :
             {std::tuple{"scrollSlower", -92.0, "-"}, std::tuple{"autoscroll", 0.0, "Scroll"},
              std::tuple{"scrollFaster", 92.0, "+"}}) {
            specs.push_back(button(id, dx, label));
            specs.back().y = footY;
        }
        specs[6].style = "songWideControl";
        // The metronome clicking along while the sheet scrolls, on or off for every song.
        specs.push_back(button("click", 136, ""));
        specs.back().y = footY;
        specs.back().style = "songSmallControl";
        // The printed sheet, into the documents folder.
        specs.push_back(button("export", -136, "PDF"));
        specs.back().y = footY;
        specs.back().style = "songSmallControl";
        wtf_02::addWidgetList(view(), specs, onTouch, {.keepReferences = true});
        // Filled in the order of specs, which makes a position in controls_ the same as one in
        // specs.
        for (const wtf_02::WidgetSpec& spec : specs)
            controls_.push_back(spec.reference<wtf_02::TextButton>());
        MetronomeSounds sounds;
        if (auto click = MISC_SAMPLES.find("progressionBeat"); click != MISC_SAMPLES.end())
            sounds.click = click->second;
        if (auto accent = MISC_SAMPLES.find("metronomeAccent"); accent != MISC_SAMPLES.end())
            sounds.accent = accent->second;
        metronome_ = std::make_unique<MetronomePlayer>(platform::engine().service<platform::Audio>(), sounds);
        // Has to come after controls_ is filled; before that the call would find no button and
        // leave the label empty.
        showClickLabel();
        // Where the page has a file chooser of its own (a browser), songs are imported with it.
        const bool picker = platform::canPickFiles();
        if (picker) {
            wtf_02::WidgetSpec import{.type = "textButton",
                                      .id = "importSongs",
                                      .style = "songSmallControl",
                                      .x = layout::CX + 124 * ds,
                                      .y = layout::TOP + SEARCH_Y * ds,
                                      .label = "Import"};
            wtf_02::addWidgetList(view(), {import}, onTouch, {.keepReferences = true});
            importButton_ = import.reference<wtf_02::TextButton>();
        }
        // The field makes room for the import button on its right alone: half of 236 plus the
        // shift of 27 is 145, the same as half of 290, so the left edge stays where it is in both
        // layouts.
        search_ = view().insert(platform::TextField::create({
            .id = "songSearch",
            .x = layout::CX - (picker ? 27 * ds : 0),
            .y = layout::TOP + SEARCH_Y * ds,
            .width = (picker ? 236 : 290) * ds,
            .height = 30 * ds,
            .placeholder = "Search titles, artists, words",
            .returnKeyLabel = "search",
            .listener =
                [this](const platform::TextFieldEvent& event) {
                    // The list is filtered at every edit as well as on submit; the other phases
                    // leave the text as it was and need no new rows.
                    if (event.phase == platform::TextFieldPhase::Editing ||
                        event.phase == platform::TextFieldPhase::Submitted)
                        showRows(event.text);
                },
        }));
        buildList();
        importListener_ = platform::appEvents().addListener([this](std::string_view name) {
            if (name == "songsImported") buildList();
        });
    }

    // The listener captures this, so it has to be removed before the scene is gone, or the next
    // import event would call into a destroyed object.
    ~SongsScene() override { platform::appEvents().removeListener(importListener_); }

    void show(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will) ANALYTIC("songs");
    }

    // Leaving the screen closes the song too, because the capo sits on an instrument shared with
    // other screens, and the frame listener and the kept-awake screen would otherwise outlast the
    // visit.
    void hide(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Will) closeSong();
    }

    // The back key steps back as the header's back does: the fingerings shown over the sheet are
    // closed first, then the song, back to the list; only from the list does it leave the tool.
    bool backKey() override {
        if (fingerings_) {
            closeFingerings();
            return true;
        }
        if (!song_) return false;
        closeSong();
        return true;
    }

private:
    std::function<bool(const platform::TouchEvent&)> onTouch_;
    HeaderWithBox header_;
    std::shared_ptr<platform::ScrollView> list_, sheet_;
    std::shared_ptr<platform::TextField> search_;
    std::shared_ptr<wtf_02::TextButton> importButton_;
    std::vector<std::shared_ptr<wtf_02::TextButton>> controls_;
    // The whole list, whatever the search shows. The ids of the rows carry places in it, so a
    // reload must be followed by new rows, as buildList does.
    std::vector<ukecode::SongListEntry> entries_;
    // The song as parsed, at its written pitch. Transposition and capo are applied to a copy at
    // each drawing, so repeated steps do not pile up rounding or respelling in the original.
    std::optional<ukecode::Song> song_;
    // The file and the song's place in it, such as "file#0" for the first song, since one file may
    // hold several songs with settings of their own.
    std::string songKey_;
    // Semitones from the written key, kept within -11 to 11.
    int transpose_ = 0;
    int capo_ = 0;
    // The instrument's capo from before the song was opened. It is empty while no song is open,
    // which lets openSong tell whether it still has to be remembered.
    std::optional<int> capoBefore_;
    // What the last drawSheet worked out; a tap on the capo button applies exactly this, so the
    // label and the action agree.
    ukecode::CapoSuggestion suggestion_;
    platform::AppEvents::ListenerId importListener_ = 0;
    bool scrolling_ = false;
    // Whether the screen was already kept awake when the scrolling began, so that stopping does
    // not switch off somebody else's request.
    bool awakeBefore_ = false;
    double speedFactor_ = 1;
    // The time of the last scroll step in milliseconds, empty until the first frame after a start.
    std::optional<double> lastFrame_;
    platform::Engine::ListenerId frameListener_ = 0;
    // The shapes that strum looks up by chord name. drawSheet replaces them, because tuning, capo
    // and transposition all change them, and strum may append chords that have no place in the
    // strip.
    std::vector<ukecode::SongChordDiagram> diagrams_;
    // One timer serves every chord on the screen. It is pending only while a press may still turn
    // into a hold.
    platform::TimerHandle holdTimer_;
    std::shared_ptr<platform::Group> fingerings_;
    // The audio queue group of the strums; 0 means that none has been requested yet.
    int strumGroup_ = 0;
    std::unique_ptr<MetronomePlayer> metronome_;

    std::shared_ptr<platform::ScrollView> makePage(const char* id, double top, double bottomSpace = 0) {
        platform::ScrollViewOptions options;
        options.id = id;
        options.top = top;
        options.width = layout::W;
        // top is a screen coordinate, so layout::TOP comes off before it is taken from the height.
        // With a top 124 units below layout::TOP and 56 units at the foot, the page is the layout
        // height less 180 units.
        options.height = layout::H - (top - layout::TOP) - bottomSpace;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.showScrollBar = true;
        return view().insert(platform::ScrollView::create(std::move(options)));
    }

    // Reads the files again and keeps the search: the text in the field is applied to the new
    // list, so an import or a deletion does not reset what the player sees.
    void buildList() {
        entries_ = ukecode::buildSongList(song_store::loadSongFiles());
        showRows(search_ ? search_->text() : "");
    }

    // The rows of the songs that the search finds, each with the id "song" and its place in the
    // whole list.
    void showRows(const std::string& query) {
        const double ds = layout::DISPLAY_SCALE;
        // The page is replaced whole, so the rows and their listeners go with it and the new list
        // starts at its top.
        if (list_) view().remove(*list_);
        list_ = makePage("songList", layout::TOP + LIST_TOP * ds);
        // The rows can be rebuilt while a song is open, for instance when an import finishes, and
        // the new list must then stay behind the sheet.
        list_->setVisible(!song_);
        std::vector<wtf_02::WidgetSpec> rows;
        int shown = 0;
        // Two counters run here: i is the place in entries_ and goes into the id, shown is the row
        // on the screen. If a search leaves the entries at 4 and 9, they get the ids "song5" and
        // "song10" and sit 22 and 66 units down.
        for (const std::size_t i : ukecode::searchSongList(entries_, query)) {
            const ukecode::SongListEntry& entry = entries_[i];
            std::string label = entry.title;
            if (!entry.artist.empty()) label += "  \u2013  " + entry.artist;
            if (entry.imported) label += "  \u2022";
            rows.push_back({.type = "textButton",
                            .id = "song" + std::to_string(i + 1),
                            .style = "songRow",
                            .x = layout::CX,
                            .y = (shown + 0.5) * ROW_SPACING * ds,
                            .label = label});
            // An imported song can be deleted, after a confirmation.
            if (entry.imported)
                rows.push_back({.type = "textButton",
                                .id = "delete" + std::to_string(i + 1),
                                .style = "songControl",
                                .x = layout::CX + 122 * ds,
                                .y = (shown + 0.5) * ROW_SPACING * ds,
                                .label = "x"});
            ++shown;
        }
        wtf_02::addWidgetList(*list_, rows, onTouch_, {.parentView = list_});
        list_->setScrollHeight(list_->contentHeight() + ROW_SPACING * ds);
    }

    bool touched(const platform::TouchEvent& event) {
        const auto transpose = [this](int by) {
            // An octave gives the same chord names again, so eleven semitones either way reach
            // every key. The new value is stored before the sheet is drawn from it.
            transpose_ = std::clamp(transpose_ + by, -11, 11);
            store();
            drawSheet();
        };
        const auto scrollSpeed = [this](double by) {
            // The two steps, 0.8 and 1.25, are each other's inverse, so slower and then faster
            // gives the old speed back unless a limit was hit. The sheet is not redrawn: the next
            // scroll step picks the factor up, and only the clicks have to be retimed.
            speedFactor_ = std::clamp(speedFactor_ * by, 0.25, 4.0);
            followWithClicks();
        };
        const auto textSize = [this](int by) {
            const int steps = static_cast<int>(std::size(TEXT_SIZES));
            // At either end of the table the index stays put, so a further tap stores and draws
            // the same size again.
            const int size = std::clamp(textSizeIndex() + by, 0, steps - 1);
            if (auto* prefs = preferences(); prefs && !prefs->set(PREFS, "textSize", size))
                platform::log("songs: the text size could not be stored");
            drawSheet();
        };
        const ButtonActions actions(
            {{"transposeDown", [transpose] { transpose(-1); }},
             {"transposeUp", [transpose] { transpose(+1); }},
             {"capoSuggestion",
              [this] {
                  // When the button shows the capo already in force, the suggestion equals it, and
                  // a tap leaves the capo as it is.
                  capo_ = suggestion_.capo;
                  applyCapo();
                  store();
                  drawSheet();
              }},
             {"autoscroll", [this] { setScrolling(!scrolling_); }},
             {"scrollSlower", [scrollSpeed] { scrollSpeed(0.8); }},
             {"scrollFaster", [scrollSpeed] { scrollSpeed(1.25); }},
             {"click",
              [this] {
                  // The setting has no copy in the scene. Label and metronome both ask clickAlong
                  // afterwards, so they follow what the store holds.
                  if (auto* prefs = preferences(); prefs && !prefs->set(PREFS, "click", !clickAlong()))
                      platform::log("songs: the click setting could not be stored");
                  showClickLabel();
                  followWithClicks();
              }},
             {"importSongs", [] { platform::pickFiles(); }},
             {"export", [this] { exportSheet(); }},
             {"smaller", [textSize] { textSize(-1); }},
             {"larger", [textSize] { textSize(+1); }}},
            {// Back closes an open song first.
             .onBack =
                 [this] {
                     if (!song_) return ButtonActions::Back::Leave;
                     closeSong();
                     return ButtonActions::Back::Stay;
                 },
             // The list's rows and their delete buttons are numbered in their ids, from 1.
             .otherwise =
                 [this](const platform::TouchEvent&, const std::string& id) {
                     // The number follows the word: "delete12" is cut after six letters and means
                     // entry 11. The size check refuses a number past the end, and also 0, which
                     // wraps round to a huge index.
                     if (id.starts_with("delete")) {
                         const std::size_t index = std::stoul(id.substr(6)) - 1;
                         if (index < entries_.size()) confirmDelete(entries_[index]);
                     } else if (id.starts_with("song")) {
                         const std::size_t index = std::stoul(id.substr(4)) - 1;
                         if (index < entries_.size()) openSong(entries_[index]);
                     }
                 }});
        return actions(event);
    }

    void confirmDelete(const ukecode::SongListEntry& entry) {
        // Copied because the answer comes later, when entries_ may have been rebuilt and the
        // reference would point at nothing.
        const std::string file = entry.file, title = entry.title;
        showNativeAlert("Delete song", "Delete \"" + title + "\" from your songs? This cannot be undone.",
                        {"Delete", "Cancel"}, [this, file, title](int button) {
                            // The buttons count from 1 in the order given, so 1 is "Delete"; every
                            // other answer leaves the file alone.
                            if (button != 1) return;
                            if (!song_store::deleteImportedSong(file))
                                platform::log("songs: " + title + " could not be deleted");
                            // Runs after a failed deletion too, so the list shows what is really
                            // on the disk.
                            buildList();
                        });
    }

    // The stored number is clamped, so a value left from a longer table still gives a valid index;
    // without a stored value the answer is 1.
    int textSizeIndex() const {
        const auto* prefs = preferences();
        const double stored = prefs ? prefs->getNumber(PREFS, "textSize").value_or(1) : 1;
        return std::clamp(static_cast<int>(stored), 0, static_cast<int>(std::size(TEXT_SIZES)) - 1);
    }

    // Everything that can fail comes first: a file that cannot be read goes on as empty text, and
    // an error from prepareSongText returns before any member is touched, leaving the list on
    // show. The stored settings then override the song's own, the capo goes on the instrument, and
    // drawSheet comes last because it needs all of them.
    void openSong(const ukecode::SongListEntry& entry) {
        const std::optional<std::string> bytes = platform::readFile(entry.file);
        const ukecode::SongText text = ukecode::prepareSongText(bytes.value_or(""), entry.file);
        if (!text.error.empty()) {
            platform::log("songs: " + text.error);
            return;
        }
        const ukecode::ParsedSongs parsed = ukecode::parseChordPro(text.text);
        // The file may have changed since the list was built, so a place past its end opens the
        // last song: place 3 in a file that now holds two songs gives the second. This needs the
        // parser to return at least one song.
        song_ = parsed.songs[std::min(static_cast<std::size_t>(entry.index), parsed.songs.size() - 1)];
        songKey_ = entry.file + "#" + std::to_string(entry.index);
        transpose_ = 0;
        // The capo from the sheet is the starting value, and a stored entry replaces it below. An
        // entry without a "capo" keeps this value, as it is passed as the default.
        capo_ = std::min(song_->capo, ukecode::MAX_CAPO);
        if (const auto* prefs = preferences()) {
            if (const platform::Json* stored = prefs->get(PREFS, songKey_); stored && stored->is_object()) {
                transpose_ = std::clamp(stored->value("transpose", 0), -11, 11);
                capo_ = std::clamp(stored->value("capo", capo_), 0, ukecode::MAX_CAPO);
            }
        }
        // Must run before applyCapo, which overwrites the instrument's capo. A value already
        // remembered is kept, otherwise opening a second song without closing the first would
        // remember the first song's capo as the player's.
        if (MY_UKE && !capoBefore_) capoBefore_ = MY_UKE->getCapo();
        applyCapo();
        list_->setVisible(false);
        search_->setVisible(false);
        if (importButton_) importButton_->setVisible(false);
        header_.setTitle(song_->title.empty() ? "Song" : song_->title);
        for (const auto& control : controls_) control->setVisible(true);
        drawSheet();
    }

    // Anything other than a stored true counts as off: no preference service, no entry or a value
    // of another type.
    bool clickAlong() const {
        const auto* prefs = preferences();
        const platform::Json* stored = prefs ? prefs->get(PREFS, "click") : nullptr;
        return stored && stored->is_boolean() && stored->get<bool>();
    }

    void showClickLabel() {
        // The size check allows a call before the buttons exist.
        if (controls_.size() > 8) controls_[8]->setLabel(clickAlong() ? "Click on" : "Click");
    }

    // What the metronome plays along with the scrolling: the song's meter (4/4 for one we do not
    // offer) at the pace the sheet scrolls, eighths in compound time.
    ukecode::MetronomeSettings clickSettings() const {
        const ukecode::SongPace pace = ukecode::songPace(*song_, FALLBACK_BPM);
        ukecode::MetronomeSettings settings;
        settings.meter = ukecode::parseMeter(song_->time).value_or(ukecode::Meter{4, 4});
        // The clicks follow the scroll speed: a pace of 90 at 1.25 times the speed is 112.5 and
        // rounds to 113. Extreme speeds stop at the metronome's limits, so from there on the sheet
        // and the clicks drift apart.
        settings.bpm = std::clamp(static_cast<int>(std::lround(pace.metronomeBpm * speedFactor_)),
                                  ukecode::MIN_BPM, ukecode::MAX_BPM);
        return settings;
    }

    // Starts, retimes or stops the clicks as the scrolling, its speed and the setting are.
    void followWithClicks() {
        // Can be called after any change, as it compares the wanted state with the present one. A
        // metronome already playing at the right tempo is left alone, so its beat is not
        // disturbed. Only the tempo is compared, since the meter belongs to the song and closing a
        // song stops the clicks.
        if (!metronome_) return;
        if (!scrolling_ || !song_ || !clickAlong()) {
            metronome_->stop();
        } else if (metronome_->playing()) {
            if (metronome_->settings().bpm != clickSettings().bpm) metronome_->change(clickSettings());
        } else {
            metronome_->start(clickSettings());
        }
    }

    // Scrolls the sheet by itself at the song's pace (speedFactor_ times it), from where it is to its
    // end; the screen is kept awake meanwhile.
    void setScrolling(bool on) {
        // A call for the state already in force changes nothing but still refreshes the label and
        // the clicks, which is why drawSheet and closeSong can pass false without asking first.
        auto& engine = platform::engine();
        auto* controls = engine.service<platform::SystemControls>();
        if (on && !scrolling_ && sheet_) {
            scrolling_ = true;
            // Has to be read before the next line sets it, or stopping would leave the screen
            // awake for good.
            awakeBefore_ = controls && controls->screenKeptAwake();
            if (controls) controls->setKeepScreenAwake(true);
            // Without this the whole pause would count as elapsed time and the sheet would jump
            // ahead on resuming.
            lastFrame_.reset();
            frameListener_ = engine.addFrameListener([this](double now) { scrollStep(now); });
        } else if (!on && scrolling_) {
            scrolling_ = false;
            engine.removeFrameListener(frameListener_);
            if (controls) controls->setKeepScreenAwake(awakeBefore_);
        }
        if (controls_.size() > 6) controls_[6]->setLabel(scrolling_ ? "Pause" : "Scroll");
        followWithClicks();
    }

    void scrollStep(double now) {
        if (!sheet_ || !song_) return setScrolling(false);
        // Frame times are in milliseconds. The first frame after a start has nothing to measure
        // from and moves the sheet by nothing.
        const double elapsed = lastFrame_ ? (now - *lastFrame_) / 1000 : 0;
        lastFrame_ = now;
        const double travel = sheet_->scrollHeight() - sheet_->viewHeight();
        const double seconds = ukecode::songSeconds(*song_, FALLBACK_BPM);
        // A sheet that fits its page has no travel, so a start is undone at the first frame.
        if (travel <= 0 || seconds <= 0) return setScrolling(false);
        // The content moves up, so its y runs from 0 down to -travel. With 1200 units to travel in
        // 240 seconds, the sheet moves 5 units a second, or 0.08 in a frame of 16 ms. Each step
        // begins at the actual position, so when the player drags the sheet the scrolling carries
        // on from there.
        const double y = sheet_->contentPosition().y - travel / seconds * speedFactor_ * elapsed;
        // The target is held at the end of the sheet, while the check below uses the unclamped y
        // to notice that the end was reached.
        sheet_->scrollToPosition({.y = std::max(y, -travel), .time = 0});
        if (y <= -travel) setScrolling(false);
    }

    // The sheet as shown (transposed, shapes for the capo) printed to the documents folder: a PDF,
    // or, in a browser (no cairo), the SVG sheet offered as a download. The player is told where it
    // went, or why not.
    void exportSheet() {
        if (!song_) return;
        // The same call as in drawSheet, so the printed chords match those on the screen.
        const ukecode::Song shown = ukecode::songForCapo(*song_, transpose_, capo_);
        // The outer list has one entry for each song to print, and here there is just one.
        const std::vector<std::vector<ukecode::SongChordDiagram>> diagrams = {ukecode::songChordDiagrams(
            shown, tuning(), capo_, MY_UKE ? MY_UKE->getVoicingFilter() : std::nullopt)};
        const std::string title = shown.title.empty() ? "Song" : shown.title;
        std::string error;
#ifdef STRUMORA_CLI_PDF
        const std::filesystem::path path = song_store::exportedSheetPath(title, ".pdf");
        const std::optional<std::string> bytes =
            cli::sheetPdf(cli::layOutSheet({shown}, diagrams, cli::A4_PAGE, true), cli::A4_PAGE, error);
#else
        const std::filesystem::path path = song_store::exportedSheetPath(title, ".svg");
        const std::optional<std::string> bytes =
            cli::sheetSvg(cli::layOutSheet({shown}, diagrams, cli::A4_PAGE, false).front(), cli::A4_PAGE);
#endif
        // A failed write fills the same error text as a failed rendering, so the check below
        // handles both with one message.
        if (bytes && !platform::writeFileAtomic(path, *bytes))
            error = "it could not be written to " + path.string() + " (is the disk full or read-only?)";
        if (!bytes || !error.empty()) {
            platform::log("songs: " + title + " was not exported: " + error);
            showNativeAlert("Export failed",
                            "The sheet of \"" + title + "\" was not exported: " + error + ".", {"OK"});
            return;
        }
        platform::log("songs: exported " + title + " to " + path.string());
#ifdef STRUMORA_CLI_PDF
        showNativeAlert("Sheet exported", "\"" + title + "\" is saved as " + path.string(), {"OK"});
#else
        // A browser's page files are out of the player's reach: the sheet is offered as a download,
        // which the browser saves to its downloads folder.
        const std::string fileName = path.filename().string();
        if (platform::offerDownload(path.string(), fileName, "image/svg+xml"))
            showNativeAlert("Sheet exported", "\"" + title + "\" is downloaded as " + fileName + ".", {"OK"});
        else
            showNativeAlert("Export failed", "The sheet of \"" + title + "\" could not be downloaded.",
                            {"OK"});
#endif
    }

    void closeSong() {
        // Called from the back button, the back key and hide, so it has to do nothing when the
        // song is already closed.
        if (!song_) return;
        setScrolling(false);
        // A press still held would otherwise open the fingerings over the list after its time is
        // up.
        platform::engine().timers().cancel(holdTimer_);
        holdTimer_ = {};
        closeFingerings();
        song_.reset();
        if (MY_UKE && capoBefore_ && !MY_UKE->setCapo(*capoBefore_)) platform::log("songs: the capo stays");
        // Dropped even when the capo could not be put back, so the next song remembers the
        // instrument as it is then.
        capoBefore_.reset();
        if (sheet_) view().remove(*sheet_);
        sheet_.reset();
        for (const auto& control : controls_) control->setVisible(false);
        header_.setTitle("Songs");
        list_->setVisible(true);
        search_->setVisible(true);
        if (importButton_) importButton_->setVisible(true);
    }

    void applyCapo() {
        if (MY_UKE && !MY_UKE->setCapo(capo_))
            platform::log("songs: capo " + std::to_string(capo_) + " not set");
    }

    void store() {
        // Both values go in as one object, so a change of either writes the pair.
        if (auto* prefs = preferences();
            prefs && !prefs->set(PREFS, songKey_, platform::Json{{"transpose", transpose_}, {"capo", capo_}}))
            platform::log("songs: the song's transpose and capo could not be stored");
    }

    // The chord functions take the tuning as text, either a known name or the open strings written
    // out. An empty name from the instrument means that the tuning has none, and the strings are
    // then read one by one.
    std::string tuning() const {
        if (!MY_UKE) return std::string(ukecode::STANDARD_TUNING.name);
        if (const std::string_view name = MY_UKE->getTuningName(); !name.empty()) return std::string(name);
        // The player's own tuning, as its four open strings.
        ukecode::OpenStrings strings;
        for (int string = 1; string <= ukecode::NUM_STRINGS; ++string) {
            const ukecode::NoteWithOctave note = MY_UKE->getOpenNote(string);
            ukecode::ofString(strings, string) = {note.name, note.octave};
        }
        return ukecode::openStringsText(strings);
    }

    // Anchored at its top left corner, so callers can lay out down the page by adding line heights
    // to y. The item is returned for those that give it an id or a listener.
    std::shared_ptr<platform::Text> addText(platform::Group& into, const std::string& text, const char* role,
                                            double size, platform::Color colour, double x, double y) {
        auto item = into.make<platform::Text>(text, font(role), size);
        item->setFillColor(colour);
        item->setAnchor(0, 0);
        item->setPosition(x, y);
        return item;
    }

    // The strip uses the display scale and the page of fingerings a larger one; everything else
    // about the diagrams is the same in both.
    song_diagram::Style diagramStyle(double scale = layout::DISPLAY_SCALE) const {
        return {.scale = scale,
                .leftHanded = MY_UKE && MY_UKE->leftHandModeActive,
                .nameFont = font("bold"),
                .markFont = font("normal"),
                .name = CHORD,
                .lines = CREAM,
                .dots = CHORD};
    }

    // A chord in the strip or the sheet: a tap strums its shape, a press held for HOLD_MS shows
    // every fingering of it. A drag that scrolls the sheet cancels the touch, and with it both.
    void listenForChord(platform::DisplayObject& item, const std::string& name) {
        item.setTouchListener([this, name](const platform::TouchEvent& event) {
            auto& timers = platform::engine().timers();
            switch (event.phase) {
                case platform::TouchPhase::Began:
                    // A second finger can begin on another chord while the first is down. Since
                    // the timer is shared, the newer press takes over and the older hold is
                    // dropped.
                    timers.cancel(holdTimer_);
                    holdTimer_ = timers.after(HOLD_MS, [this, name] {
                        // Cleared before the fingerings open, so that the release that follows
                        // finds no pending timer and does not strum as well.
                        holdTimer_ = {};
                        showFingerings(name);
                    });
                    break;
                case platform::TouchPhase::Moved:
                    break;
                case platform::TouchPhase::Ended:
                    // The result of cancel tells a tap from a hold: it succeeds while the timer is
                    // still pending, which means that the finger came up within HOLD_MS.
                    if (timers.cancel(holdTimer_)) strum(name);
                    holdTimer_ = {};
                    break;
                case platform::TouchPhase::Cancelled:
                    timers.cancel(holdTimer_);
                    holdTimer_ = {};
                    break;
            }
            return true;
        });
    }

    // The chord's shape strummed down from the first string, each note placed by output frame.
    void strum(const std::string& name) {
        auto diagram = std::find_if(diagrams_.begin(), diagrams_.end(),
                                    [&](const ukecode::SongChordDiagram& d) { return d.name == name; });
        if (diagram == diagrams_.end()) {
            // A chord of a grid alone is not in the strip: its diagram is searched as the strip's are.
            ukecode::Song one;
            // songChordDiagrams takes a song, so the chord is wrapped in one with a single
            // section, line and segment, and the first diagram is the answer. It is kept in
            // diagrams_, so the next tap finds it there.
            one.sections.emplace_back().lines.emplace_back().segments.push_back({.chord = name});
            diagrams_.push_back(ukecode::songChordDiagrams(
                one, tuning(), capo_, MY_UKE ? MY_UKE->getVoicingFilter() : std::nullopt)[0]);
            // push_back may move the elements, so the iterator from the search is no longer valid
            // and is taken anew.
            diagram = diagrams_.end() - 1;
        }
        auto* audio = platform::engine().service<platform::Audio>();
        // A chord without a fingering has no frets and stays silent.
        if (!diagram->frets || !MY_UKE || audio == nullptr) return;
        // Created at the first strum and then reused. Emptying the group just below drops the
        // notes of an earlier strum that are still waiting, so quick taps do not overlap.
        if (strumGroup_ == 0) strumGroup_ = audio->newQueueGroup();
        (void)audio->cancelQueued(strumGroup_);
        // The lead puts the first note at a frame the output has not reached yet; a note placed at
        // the current frame could come too late, and the spacing of the strum would suffer.
        const std::int64_t start = audio->streamFrame() + audio->leadFrames();
        // At 48000 frames a second, 16 ms is 768 frames, so four sounding strings start at 0, 768,
        // 1536 and 2304.
        const double framesApart = STRUM_GAP_MS / 1000 * audio->frameRate();
        int played = 0;
        for (int string = 1; string <= ukecode::NUM_STRINGS; ++string) {
            const int fret = ukecode::ofColumn(*diagram->frets, string);
            // A negative fret marks a string that is not played. It is skipped before played goes
            // up, so the next string follows at the usual gap and no hole is heard.
            if (fret < 0) continue;
            // The instrument's tables are by column; a column and its string swap in left-hand mode.
            const ukecode::NoteWithOctave note = MY_UKE->getAltNoteName(MY_UKE->columnToString(string), fret);
            const auto sample = NOTE_SAMPLES.find(std::string(note.name) + std::to_string(note.octave));
            if (note.name.empty() || sample == NOTE_SAMPLES.end()) continue;
            (void)audio->queue(sample->second, start + std::llround(played++ * framesApart), 1, strumGroup_);
        }
    }

    // Every fingering of the chord over the sheet, in rows of diagrams; a tap closes it.
    void showFingerings(const std::string& name) {
        // Removes a page that may still be open, since fingerings_ can hold only one and the old
        // group would stay in the view with nothing pointing to it.
        closeFingerings();
        const double ds = layout::DISPLAY_SCALE;
        const std::vector<ukecode::FretsByColumn> shapes = ukecode::songChordFingerings(
            name, tuning(), capo_, MY_UKE ? MY_UKE->getVoicingFilter() : std::nullopt);
        fingerings_ = view().make<platform::Group>();
        fingerings_->setId("fingerings");
        const platform::Engine::ScreenEdges edges = platform::engine().screenEdges();
        // Spans the real screen edges, which may lie outside the layout area, so no strip of the
        // sheet shows or takes touches beside the page.
        auto shade = fingerings_->make<platform::Rect>(edges.right - edges.left, edges.bottom - edges.top);
        shade->setFillColor({0.05, 0.07, 0.09, 0.96});
        shade->setAnchor(0, 0);
        shade->setPosition(edges.left, edges.top);
        const auto close = [this](const platform::TouchEvent& event) {
            if (event.phase == platform::TouchPhase::Ended) closeFingerings();
            return true;
        };
        shade->setTouchListener(close);
        // The page begins 16 units above the middle of the control row, at 76 units, so it covers
        // the buttons while the header stays above the text.
        const double top = layout::TOP + CONTROLS_TOP * ds - 16 * ds;
        std::string heading =
            name + ": " + std::to_string(shapes.size()) + (shapes.size() == 1 ? " fingering" : " fingerings");
        if (shapes.empty()) heading = name + ": no fingering on this instrument";
        addText(*fingerings_, heading, "bold", 16 * ds, CHORD, MARGIN * ds, top)->setId("fingeringsTitle");
        addText(*fingerings_, "Tap to close", "normal", 11 * ds, SOFT, MARGIN * ds, top + 20 * ds);
        platform::ScrollViewOptions options;
        options.id = "fingeringList";
        options.top = top + 40 * ds;
        options.width = layout::W;
        options.height = layout::TOP + layout::H - options.top;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.listener = [close](const platform::TouchEvent& event) {
            // The end of a scrolling drag is an Ended touch too. Only a finger that moved less
            // than 8 units in both directions counts as a tap, otherwise scrolling through the
            // shapes would close them.
            if (std::abs(event.y - event.yStart) < 8 && std::abs(event.x - event.xStart) < 8) close(event);
        };
        auto list = fingerings_->insert(platform::ScrollView::create(std::move(options)));
        const double scale = 1.3 * ds, cell = (song_diagram::WIDTH + DIAGRAM_GAP) * scale;
        // At least one to a row, so that a very narrow screen does not lead to a division by zero
        // below.
        const int perRow = std::max(1, static_cast<int>((layout::W - 2 * MARGIN * ds) / cell));
        const song_diagram::Style style = diagramStyle(scale);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            auto diagram = list->insert(song_diagram::make(ukecode::shapeText(shapes[i]), shapes[i], style));
            diagram->setId("fingering" + std::to_string(i + 1));
            // The index fills the rows from the left: with 4 to a row, index 5 goes to column 1 of
            // row 1, both counted from 0.
            diagram->setPosition(MARGIN * ds + static_cast<double>(static_cast<int>(i) % perRow) * cell,
                                 static_cast<double>(static_cast<int>(i) / perRow) *
                                     (song_diagram::HEIGHT + DIAGRAM_GAP) * scale);
        }
        // Some space past the last row, so it can be scrolled clear of the lower edge.
        list->setScrollHeight(list->contentHeight() + 20 * ds);
    }

    // Harmless when nothing is open, so the callers need not ask first.
    void closeFingerings() {
        if (fingerings_) view().remove(*fingerings_);
        fingerings_.reset();
    }

    // A grid line as rows of bars: a rule at each bar line and the bar's chords and beat marks
    // spread evenly inside it, as many bars to a row as fit. Returns the y below it.
    double drawGrid(platform::Group& page, const std::string& line, double x0, double available, double y,
                    double size, int& chordNumber) {
        const double ds = layout::DISPLAY_SCALE;
        const std::vector<std::vector<std::string>> bars = ukecode::gridBars(line);
        const std::string bold = font("bold"), words = font("normal");
        // The widest bar sets the width for all of them, which keeps the bar lines of the rows
        // below one another.
        double need = 0;
        for (const auto& bar : bars) {
            double sum = size * 0.6;  // as the bar is drawn: from 0.6 of the size in, 0.4 apart
            for (const std::string& token : bar)
                sum +=
                    platform::measureTextWidth(token, ukecode::looksLikeChord(token) ? bold : words, size) +
                    size * 0.4;
            need = std::max(need, sum);
        }
        const int count = static_cast<int>(bars.size());
        // With 300 units available and 70 needed, four bars go in a row. A bar wider than the
        // sheet still gets a row of its own, and a line with fewer bars than would fit spreads
        // them over the full width. The inner limits cover a line without bars, where both the
        // need and the count are 0.
        const int perRow =
            std::clamp(static_cast<int>(available / std::max(need, 1.0)), 1, std::max(count, 1));
        const double cell = available / perRow, rowHeight = size * 1.8;
        for (int i = 0; i < count; ++i) {
            const double x = x0 + (i % perRow) * cell, top = y + (i / perRow) * rowHeight;
            auto rule = [&](double at) {
                auto item = page.make<platform::Rect>(1.2 * ds, rowHeight - size * 0.3);
                item->setFillColor(SOFT);
                item->setAnchor(0, 0);
                item->setPosition(at, top);
            };
            rule(x);
            // A bar's right edge is drawn by the next bar's left rule, so only the last bar of a
            // row or of the line needs its own. It is set back by its thickness to stay inside the
            // cell.
            if (i % perRow == perRow - 1 || i == count - 1) rule(x + cell - 1.2 * ds);
            const auto& bar = bars[static_cast<std::size_t>(i)];
            // The text begins 0.6 of the size in and 0.4 is left at the end, together one size. A
            // cell of 100 units at size 14 with four tokens gives slots of 21.5.
            const double slot = (cell - size) / static_cast<double>(std::max<std::size_t>(bar.size(), 1));
            double pen = x + size * 0.6;
            for (std::size_t t = 0; t < bar.size(); ++t) {
                const bool chord = ukecode::looksLikeChord(bar[t]);
                // At its beat's place, or past the token before when that one is wider.
                const double at = std::max(x + size * 0.6 + static_cast<double>(t) * slot, pen);
                auto text = addText(page, bar[t], chord ? "bold" : "normal", size, chord ? CHORD : SOFT, at,
                                    top + size * 0.15);
                pen = at + text->width() + size * 0.4;
                if (!chord) continue;
                // The counter belongs to the whole sheet and is passed by reference, so chords in
                // grids and in lyrics share one numbering and no id appears twice.
                text->setId("chord" + std::to_string(++chordNumber));
                listenForChord(*text, bar[t]);
            }
        }
        // The number of rows is rounded up: five bars at four to a row give (5 + 3) / 4 = 2.
        return y + ((count + perRow - 1) / perRow) * rowHeight + size * 0.3;
    }

    void drawSheet() {
        if (!song_) return;
        // The new sheet begins at its top and may have another length, so a scroll in progress
        // cannot carry on. The fingerings go as well, because they were found for the old capo and
        // key.
        setScrolling(false);
        closeFingerings();
        const double ds = layout::DISPLAY_SCALE;
        if (sheet_) view().remove(*sheet_);
        sheet_ = makePage("songSheet", layout::TOP + SHEET_TOP * ds, FOOT_SPACE * ds);
        const ukecode::Song shown = ukecode::songForCapo(*song_, transpose_, capo_);
        // Asked about the song as written, not the copy for the present capo. A capo raises the
        // sound above the written chords, so a song written for capo 2 and transposed by +1 sounds
        // three semitones up, and 3 is passed.
        suggestion_ = ukecode::suggestCapo(*song_, tuning(), transpose_ + song_->capo);
        controls_[2]->setLabel(suggestion_.capo == capo_
                                   ? (capo_ ? "Capo " + std::to_string(capo_) : "No capo")
                                   : ukecode::capoSuggestionText(suggestion_));

        const double size = TEXT_SIZES[textSizeIndex()] * ds;
        const double left = MARGIN * ds, width = layout::W - 2 * MARGIN * ds;
        const std::string words = font("normal"), bold = font("bold");
        // The layout measures every word, space and chord, and a song repeats most of them (its
        // choruses whole): each width is measured once per drawing of the sheet.
        std::unordered_map<std::string, double> widths;
        // The cache is keyed by the text alone, so it holds for one font and one size. That is why
        // it lives only for this drawing: a change of text size starts with an empty one.
        const auto measure = [&](std::string_view text) {
            const auto [at, added] = widths.try_emplace(std::string(text), 0.0);
            if (added) at->second = platform::measureTextWidth(text, words, size);
            return at->second;
        };
        double y = 0;
        platform::Group& page = sheet_->content();
        std::string facts = shown.key.empty() ? "" : "Key " + shown.key;
        // Each fact puts the gap in front of itself only when something precedes it, so any of the
        // three can be missing. Minus comes with the number, plus has to be added.
        if (transpose_)
            facts += (facts.empty() ? "" : "   ") + std::string("Transposed ") + (transpose_ > 0 ? "+" : "") +
                     std::to_string(transpose_);
        if (capo_) facts += (facts.empty() ? "" : "   ") + std::string("Capo ") + std::to_string(capo_);
        if (!facts.empty()) {
            addText(page, facts, "normal", 12 * ds, SOFT, left, y)->setId("songFacts");
            y += 18 * ds;
        }
        // The chord strip: each chord's diagram for the tuning and capo, in rows across the sheet.
        diagrams_ = ukecode::songChordDiagrams(shown, tuning(), capo_,
                                               MY_UKE ? MY_UKE->getVoicingFilter() : std::nullopt);
        auto strip = page.make<platform::Group>();
        strip->setId("chordStrip");
        strip->setPosition(left, y);
        const double cell = (song_diagram::WIDTH + DIAGRAM_GAP) * ds;
        // The last diagram in a row needs no gap after it, so one gap is added to the width. Five
        // diagrams of 50 with gaps of 4 fit in 266 units: 270 / 54 is 5, while 266 / 54 would give
        // 4.
        const int perRow = std::max(1, static_cast<int>((width + DIAGRAM_GAP * ds) / cell));
        const song_diagram::Style style = diagramStyle();
        for (std::size_t i = 0; i < diagrams_.size(); ++i) {
            auto diagram = strip->insert(song_diagram::make(diagrams_[i].name, diagrams_[i].frets, style));
            diagram->setId("stripChord" + std::to_string(i + 1));
            const int column = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
            diagram->setPosition(column * cell, row * (song_diagram::HEIGHT + DIAGRAM_GAP) * ds);
            // The whole cell takes the touch, not only the lines and dots drawn in it.
            auto area = diagram->insert(
                0, std::make_shared<platform::Rect>(song_diagram::WIDTH * ds, song_diagram::HEIGHT * ds));
            area->setAnchor(0, 0);
            area->setAlpha(0);
            // The area is invisible at alpha 0 and has to ask for touches explicitly.
            area->setHitTestable(true);
            listenForChord(*area, diagrams_[i].name);
        }
        // Rounded up so that a part-filled last row has its height counted; a song without chords
        // gives 0 rows.
        const int rows = static_cast<int>((diagrams_.size() + static_cast<std::size_t>(perRow) - 1) /
                                          static_cast<std::size_t>(perRow));
        y += rows * (song_diagram::HEIGHT + DIAGRAM_GAP) * ds + 8 * ds;

        // These run through all the sections, so the ids stay unique over the sheet.
        int chordNumber = 0, commentNumber = 0, tabNumber = 0;
        for (const ukecode::SongSection& section : shown.sections) {
            const bool chorus = section.kind == ukecode::SectionKind::Chorus;
            std::string label = section.label;
            if (label.empty() && section.kind != ukecode::SectionKind::None) {
                label = std::string(ukecode::sectionKindName(section.kind));
                // Turns "chorus" into "Chorus" by shifting one letter, which needs a kind name
                // that begins with a lower-case ASCII letter.
                label[0] = static_cast<char>(label[0] - 'a' + 'A');
            }
            if (!label.empty()) {
                addText(page, label, "bold", size * 0.85, SOFT, left, y);
                y += size * 1.3;
            }
            // Taken below the label, so the bar beside a chorus spans its lines and not its
            // heading.
            const double top = y;
            const double indent = left + (chorus ? 10 * ds : 0);
            // A tab block's columns must line up: one monospaced size for the block, smaller when
            // its widest line would not fit the screen.
            double tabSize = size * 0.85;
            for (const ukecode::SongLine& line : section.lines)
                if (line.kind == ukecode::SongLineKind::Tab) {
                    const double wide = platform::measureTextWidth(line.text, font("mono"), tabSize);
                    // Text width grows in proportion to its size, so a line of 400 units with 300
                    // available shrinks the block to three quarters. Later lines are measured at
                    // the reduced size, so after the loop the widest one fits.
                    if (wide > width - (indent - left)) tabSize *= (width - (indent - left)) / wide;
                }
            for (const ukecode::SongLine& line : section.lines) {
                if (line.kind == ukecode::SongLineKind::Lyrics) {
                    for (const ukecode::SongLineRow& row : ukecode::layOutLyrics(
                             line.segments, width - (indent - left), measure(" "), measure)) {
                        // A row without chords gets no empty line above it, which keeps plain
                        // verses compact.
                        if (!row.chords.empty()) {
                            for (const ukecode::PlacedSongChord& chord : row.chords) {
                                auto text =
                                    addText(page, chord.name, chord.annotation ? "normal" : "bold", size,
                                            chord.annotation ? SOFT : CHORD, indent + chord.x, y);
                                // An annotation is a remark placed like a chord. It has no shape
                                // to play, so it gets neither a number nor a listener.
                                if (chord.annotation) continue;
                                text->setId("chord" + std::to_string(++chordNumber));
                                listenForChord(*text, chord.name);
                            }
                            y += size * 1.2;
                        }
                        addText(page, row.text, "normal", size, CREAM, indent, y);
                        y += size * 1.35;
                    }
                } else if (line.kind == ukecode::SongLineKind::Comment) {
                    auto text =
                        page.make<platform::Text>(platform::TextOptions{.text = line.text,
                                                                        .font = font("italic"),
                                                                        .fontSize = size * 0.9,
                                                                        .width = width - (indent - left)});
                    text->setId("comment" + std::to_string(++commentNumber));
                    text->setFillColor(SOFT);
                    text->setAnchor(0, 0);
                    text->setPosition(indent, y);
                    // The comment wraps to the width given above, so its height is known only from
                    // the finished text.
                    y += text->height() + size * 0.35;
                } else if (line.kind == ukecode::SongLineKind::Tab) {
                    addText(page, line.text, "mono", tabSize, CREAM, indent, y)
                        ->setId("tab" + std::to_string(++tabNumber));
                    y += tabSize * 1.25;
                } else {
                    // The remaining kind is a grid, which may fill several rows, so it reports
                    // where the next line goes.
                    y = drawGrid(page, line.text, indent, width - (indent - left), y, size, chordNumber);
                }
            }
            // Drawn after the lines, when their height is known; a chorus without lines gets no
            // bar.
            if (chorus && y > top) {
                auto bar = page.make<platform::Rect>(3 * ds, y - top);
                bar->setFillColor(BAR);
                bar->setAnchor(0, 0);
                bar->setPosition(left, top);
            }
            y += size * 0.6;
        }
        // The extra space lets the last line rise well clear of the foot, and the autoscroll runs
        // through it too.
        sheet_->setScrollHeight(y + 60 * ds);
    }
};

}  // namespace

// The one way in from outside, since the class is local to this source.
std::unique_ptr<platform::Scene> makeSongsScene() {
    return std::make_unique<SongsScene>();
}
