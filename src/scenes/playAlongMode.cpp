/*
 * Listens to one take of playing along and scores each strum against the chord due. toggle() arms
 * it, start() opens the microphone and prepares the expected notes, barOne() fixes where the beat
 * grid begins and creates the score, and from then on onFrame() passes samples through stream_ to
 * heard(). Until barOne() has run, strums wait in early_ and the take cannot reach its own end.
 * endTake() is the common way out: it closes the microphone and, when asked, fills the summary and
 * its card. Strum times are milliseconds counted from the opening of the microphone.
 */
#include "scenes/playAlongMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "classes/tempo/TempoWidget.h"
#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/latencyPreferences.h"
#include "modules/shell/practiceSessions.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_imageButton.h"
#include "platform/Audio.h"
#include "platform/Group.h"
#include "platform/Microphone.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double LINE_SIZE = 14;      // units
constexpr double LINE_HEIGHT = 26;    // units, the pill round one line
constexpr double LINE_WIDTH = 0.64;   // of the screen's width: between the side columns' buttons
constexpr double CARD_WIDTH = 0.86;   // of the screen's width
constexpr double CARD_GAP = 40;       // design units from the line's top to the card's
constexpr double PAD = 14;            // design units inside the card
constexpr double TITLE_SIZE = 20;     // design units
constexpr double TEXT_SIZE = 14;      // design units
constexpr double CHART_HEIGHT = 96;   // design units, early half above the line and late below
constexpr double CHART_MS = 100;      // an offset this large fills its half of the chart
constexpr double BAR_WIDTH = 8;       // design units at most
constexpr double TICK_RATE = 48'000;  // the metronome's frames a second without an audio stream
constexpr const char* NO_MICROPHONE = "No microphone to listen with";
constexpr const char* TOO_QUIET = "Too quiet — move closer";
constexpr platform::Color PANEL{0.184, 0.290, 0.314, 0.95};  // the darker teal of the pages
constexpr platform::Color CREAM{250.0 / 255, 235.0 / 255, 215.0 / 255, 1};
constexpr platform::Color LEAF{0.6, 0.812, 0.267, 1};     // a strum right
constexpr platform::Color AMBER{0.969, 0.635, 0.157, 1};  // a strum wrong
constexpr platform::Color RULE{250.0 / 255, 235.0 / 255, 215.0 / 255, 0.6};

// A role that data::FONT lacks gives an empty name instead of an error.
std::string fontOf(const char* role) {
    const auto found = data::FONT.find(role);
    return found != data::FONT.end() ? found->second : std::string{};
}

// Null without an engine as well as without a microphone service. endTake() also runs from the
// destructor, so callers test the result.
platform::Microphone* microphone() {
    platform::Engine* engine = platform::Engine::current();
    return engine != nullptr ? engine->service<platform::Microphone>() : nullptr;
}

// Drops the sign, because the caller puts the direction in words: -19.6 gives "20 ms".
std::string wholeMs(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", std::abs(ms));
    return text;
}

// "20 ms late", "5 ms early", "on the beat".
std::string timingWords(double ms) {
    // Anything under half a millisecond would print as 0 ms with a direction, so -0.3 reads "on
    // the beat".
    if (std::abs(ms) < 0.5) return "on the beat";
    return wholeMs(ms) + (ms < 0 ? " early" : " late");
}

std::shared_ptr<platform::Text> addText(platform::Group& group, const std::string& text, double size,
                                        double width, const char* font = "button") {
    auto shown = group.insert(
        std::make_shared<platform::Text>(platform::TextOptions{.text = text,
                                                               .font = fontOf(font),
                                                               .fontSize = size,
                                                               .width = width,
                                                               .align = platform::TextAlign::Center}));
    // Anchored at the middle of its top edge, so y is the top of the text; buildSummary() stacks
    // its rows on that.
    shown->setAnchor(0.5, 0);
    shown->setFillColor(CREAM);
    return shown;
}

}  // namespace

PlayAlongMode::PlayAlongMode(platform::Group& view, TempoWidget& tempo, Place place,
                             std::function<void()> endScreen)
    : view_(view), tempo_(tempo), endScreen_(std::move(endScreen)), x_(place.x), lineTop_(place.lineTop) {
    std::vector<wtf_02::WidgetSpec> specs = {{.type = "imageButton",
                                              .id = BUTTON_ID,
                                              .style = "earButton",
                                              .x = place.buttonX,
                                              .y = place.buttonY}};
    wtf_02::addWidgetList(view, specs,
                          [this](const platform::TouchEvent&) {
                              toggle();
                              return true;
                          },
                          {.keepReferences = true});
    // Read back from the spec, which is why the list is added with keepReferences. Later uses test
    // the pointer first.
    button_ = specs[0].reference<wtf_02::ImageButton>();
    const double x = place.x, lineTop = place.lineTop;
    const double width = LINE_WIDTH * layout::W;
    line_ = view.insert(std::make_shared<platform::Group>());
    line_->setId("playAlongLine");
    line_->setPosition(x, lineTop);
    line_->setVisible(false);
    // A radius of half the height gives the one-line pill fully round ends.
    lineBack_ = line_->insert(std::make_shared<platform::RoundedRect>(width, LINE_HEIGHT, LINE_HEIGHT / 2));
    lineBack_->setAnchor(0.5, 0);
    lineBack_->setFillColor(PANEL);
    lineText_ = line_->insert(
        std::make_shared<platform::Text>(platform::TextOptions{.font = fontOf("button"),
                                                               .fontSize = LINE_SIZE,
                                                               .width = width - 16,
                                                               .align = platform::TextAlign::Center}));
    lineText_->setId("playAlongText");
    lineText_->setAnchor(0.5, 0);
    lineText_->setFillColor(CREAM);
}

PlayAlongMode::~PlayAlongMode() {
    // The frame listener captures this, so it must be removed before the object goes. No summary
    // is built, and the screen is not called back.
    endTake(false);
}

// Arming opens nothing yet; the microphone waits for start(). Disarming does not call endScreen_,
// so it ends the listening only and leaves the playing to the screen.
void PlayAlongMode::toggle() {
    shown_.armed = !shown_.armed;
    if (button_) button_->setPressed(shown_.armed);
    if (!shown_.armed) {
        endTake(false);
        closeSummary();
        showLine("");
        return;
    }
    showLine("Press play to play along");
}

// The pill grows with wrapped text and keeps it centred: a text 16 high stays in the pill of 26,
// one 34 high makes it 44, and both start 5 below its top. An empty text hides the whole line.
void PlayAlongMode::showLine(const std::string& text) {
    shown_.line = text;
    line_->setVisible(!text.empty());
    lineText_->setText(text);
    const double height = std::max(LINE_HEIGHT, lineText_->height() + 10);
    lineBack_->setSize(lineBack_->width(), height);
    lineText_->setY((height - lineText_->height()) / 2);
}

// Loops over the chords, so with three of them index 4 gives the second. The test for empty also
// avoids a remainder by zero.
ukecode::ExpectedChord PlayAlongMode::expectedOf(std::size_t chord) const {
    return expected_.empty() ? ukecode::ExpectedChord{} : expected_[chord % expected_.size()];
}

bool PlayAlongMode::start(Take take) {
    // Not armed returns false; a take already running returns true and goes on unchanged, with the
    // new take ignored.
    if (!shown_.armed || listening()) return listening();
    closeSummary();
    platform::Microphone* mic = microphone();
    // A failure here disarms the button before anything of the take is stored, so nothing has to
    // be undone.
    if (mic == nullptr || !mic->open()) {
        shown_.armed = false;
        if (button_) button_->setPressed(false);
        showLine(NO_MICROPHONE);
        return false;
    }
    take_ = std::move(take);
    if (take_.chords.empty()) take_.chords.push_back({});
    take_.ticksPerChord = std::max(1, take_.ticksPerChord);
    take_.spans = std::max(1, take_.spans);

    // What each chord sounds string by string; a chord of the same name and voicing is the same one.
    ukecode::Uke& uke = *MY_UKE;
    // expected_, plan_.chords and take_.chords share one index, so each pass of the loop below
    // must add exactly one entry to the first two.
    expected_.clear();
    // The beat length is copied here and holds for the whole take; onFrame() compares it with the
    // widget's to notice a change of tempo.
    plan_ = {.beatMs = tempo_.delay,
             .beatsPerBar = take_.ticksPerChord,
             .countIn = 0,  // the grid starts at bar 1's beat (barOne)
             .clicks = tempo_.playClick};
    platform::Audio* audio = platform::engine().service<platform::Audio>();
    // Without a stored latency for this output device the take runs with 0, so strums are placed
    // uncorrected.
    plan_.latencyMs = storedLatencyMs(audio != nullptr ? audio->outputDeviceName() : "").value_or(0);
    plan_.chords.clear();
    for (std::size_t i = 0; i < take_.chords.size(); ++i) {
        const Chord& chord = take_.chords[i];
        ukecode::ExpectedChord expected{.root = chord.root, .type = chord.type};
        const ukecode::FretsByColumn byString = uke.fretsByString(chord.frets);
        int lowest = -1;
        for (int s = 1; s <= ukecode::NUM_STRINGS; ++s) {
            // Strings count from 1 and the array from 0. An unplayed string (negative fret) ends
            // up as -1 in expected.midi, which later means that nothing is expected of it.
            const int fret = byString[static_cast<std::size_t>(s - 1)];
            const ukecode::NoteWithOctave note = fret < 0 ? ukecode::NoteWithOctave{} : uke.getNote(s, fret);
            const int midi = note.name.empty() ? -1 : ukecode::midiOf(note.name, note.octave);
            expected.midi[static_cast<std::size_t>(s - 1)] = midi;
            // Searches for the minimum because string order need not be pitch order: 67, 60, 64,
            // 69 gives 60, and 60 % 12 makes the root 0.
            if (midi >= 0 && (lowest < 0 || midi < lowest)) lowest = midi;
        }
        // A shape without a name: its lowest note stands for the chord, only the strings count.
        if (chord.name.empty()) expected.root = lowest < 0 ? 0 : lowest % 12;
        expected_.push_back(expected);
        // The search stops before chord i, so when nothing matches, the result points at i and the
        // chord gets its own index. C, F, C in the same voicings gives 0, 1, 0; another voicing of
        // C would get a new index.
        const auto same = std::find_if(
            take_.chords.begin(), take_.chords.begin() + static_cast<std::ptrdiff_t>(i),
            [&](const Chord& other) { return other.name == chord.name && other.frets == chord.frets; });
        plan_.chords.push_back(static_cast<int>(same - take_.chords.begin()));
    }

    rate_ = mic->sampleRate();
    stream_ = std::make_unique<ukecode::StrumStream>(ukecode::StrumAnalysisOptions{.sampleRate = rate_});
    // Each strum is read against the chord due where it lands; before bar 1, the first.
    stream_->setExpectedAt([this](std::size_t onset) {
        // The callback gets a sample count, while the score works in milliseconds: at 48000
        // samples a second, onset 24000 is 500 ms.
        if (!score_) return expectedOf(0);
        const auto placed = score_->place(static_cast<double>(onset) * 1000 / rate_);
        return expectedOf(placed ? static_cast<std::size_t>(placed->chord) : 0);
    });
    // barOne() does nothing while a score exists, and early_ would replay strums of the previous
    // take, so both are emptied before listening begins.
    score_.reset();
    early_.clear();
    taken_.clear();
    shown_.listening = true;
    shown_.summary.reset();
    shown_.strums.clear();
    shown_.dueNames.clear();
    for (const Chord& chord : take_.chords) shown_.dueNames.push_back(chord.name);
    platform::Engine& engine = platform::engine();
    openedAt_ = engine.now();
    // A nonzero listener id is what listening() tests, so the take counts as running from here on.
    frameListener_ = engine.addFrameListener([this](double now) { onFrame(now); });
    showLine("Listening — count in, then play along");
    return true;
}

double PlayAlongMode::micMsOfFrame(std::int64_t frame) const {
    // When the tick is heard, on the clock the microphone's samples are counted on from opening.
    platform::Audio* audio = platform::engine().service<platform::Audio>();
    // Without queued sound there is no output clock to ask, so the frame is converted at the
    // nominal rate: 96000 becomes 2000 ms.
    const double heardAt = tempo_.queuesSound() && audio != nullptr
                               ? audio->clockTimeOfFrame(frame)
                               : static_cast<double>(frame) * 1000 / TICK_RATE;
    // A tick heard at 5200 with the microphone opened at 3000 lies at 2200 on the microphone's
    // timeline.
    return heardAt - openedAt_;
}

void PlayAlongMode::barOne(std::int64_t frame) {
    // Only the first call of a take counts; later ticks must not move the grid under strums
    // already scored.
    if (!listening() || score_) return;
    plan_.startMs = micMsOfFrame(frame);
    score_ = std::make_unique<ukecode::PlayAlongScore>(plan_);
    // With the start at 2000 ms, a latency of 100, 4 spans of 4 ticks and a beat of 500 ms, the
    // take ends at 2000 + 100 + 8000 + 400 = 10500 ms.
    endMs_ = plan_.startMs + plan_.latencyMs +
             static_cast<double>(take_.spans * take_.ticksPerChord) * plan_.beatMs + END_READ_MS;
    std::vector<ukecode::StrumReading> early;
    // The waiting strums are replayed only after score_ is set; without it heard() would put them
    // straight back into early_.
    early.swap(early_);
    for (const ukecode::StrumReading& reading : early) heard(reading);
}

void PlayAlongMode::onFrame(double) {
    platform::Microphone* mic = microphone();
    if (mic == nullptr || !stream_) return;
    taken_.clear();
    mic->take(taken_);
    // Tested after take(), because the microphone may close by itself after open() succeeded.
    if (!mic->isOpen()) {
        // Refused after it opened (a browser whose user said no): the button goes off too.
        endTake(false);
        shown_.armed = false;
        if (button_) button_->setPressed(false);
        showLine(NO_MICROPHONE);
        // The take has already ended, so a stop() made by the screen in this call returns early
        // and the reason stays on the line.
        if (endScreen_) endScreen_();
        return;
    }
    for (const ukecode::StrumReading& reading : stream_->add(taken_)) heard(reading);
    if (!score_) return;
    // Time is measured by the samples read, not by the frame clock, so audio still waiting is
    // judged before the take can end.
    const double heardMs = static_cast<double>(stream_->heard()) * 1000 / rate_;
    // The grid holds one tempo: a change of tempo, like the last bar's end, ends the take.
    if (heardMs >= endMs_ || std::abs(tempo_.delay - plan_.beatMs) > 1e-6) {
        // This call normally comes back through stop(), which frees stream_ and score_. Nothing
        // below may use them without a new test.
        if (endScreen_) endScreen_();
        if (listening()) stop();  // a screen that did not stop us
    }
}

void PlayAlongMode::heard(const ukecode::StrumReading& reading) {
    if (reading.tooQuiet) {
        // Nothing to judge: not scored, but the player is told.
        showLine(TOO_QUIET);
        return;
    }
    if (!score_) {
        // Kept, not dropped: a strum near bar 1 can be read before barOne() has told where the
        // grid starts.
        early_.push_back(reading);
        return;
    }
    const double ms = static_cast<double>(reading.onset) * 1000 / rate_;
    const std::optional<ukecode::PlacedStrum> placed = score_->place(ms);
    if (!placed) return;  // the count-in
    const Chord& due = take_.chords[static_cast<std::size_t>(placed->chord) % take_.chords.size()];
    // A copy, because the verdict for a shape without a name is replaced below.
    ukecode::StrumReading judged = reading;
    if (due.name.empty()) {
        // Only the strings count for a shape without a name.
        judged.chordMatches = std::all_of(judged.strings.begin(), judged.strings.end(), [](const auto& s) {
            // Strings that expect nothing cannot spoil the result; each of the others must be Ok.
            return s.expectedMidi < 0 || s.verdict == ukecode::StringVerdict::Ok;
        });
        judged.match = judged.chordMatches;
    }
    // place() above gave the chord due and the offset for the words; add() decides whether the
    // strum counts. On a refusal the line keeps its last message.
    if (!score_->add(ms, judged)) return;  // our click
    ukecode::Uke& uke = *MY_UKE;
    std::array<std::string_view, ukecode::NUM_STRINGS> stringNames;
    for (int s = 1; s <= ukecode::NUM_STRINGS; ++s)
        stringNames[static_cast<std::size_t>(s - 1)] = uke.getOpenNote(s).name;
    // A negative root means no chord was recognised, so the name stays empty. Roots count from 0
    // in the reading and go into makeChordSymbol one higher, so 0 is passed as 1.
    const std::string heardName =
        judged.heard.root < 0
            ? ""
            : uke.makeChordSymbol(judged.heard.root + 1, uke.intervalTypeToNumber(judged.heard.type));
    showLine(
        ukecode::strumMessage(judged, due.name.empty() ? "Your strum" : due.name, stringNames, heardName) +
        " · " + timingWords(placed->offsetMs));
}

void PlayAlongMode::stop() {
    endTake(true);
}

// Can be called at any time: the listener and the take are each tested, so a second call changes
// nothing.
void PlayAlongMode::endTake(bool summarise) {
    if (frameListener_ != 0) {
        // On destruction the engine may already be gone, so it is looked up with current() and
        // tested.
        if (auto* engine = platform::Engine::current()) engine->removeFrameListener(frameListener_);
        frameListener_ = 0;
        if (platform::Microphone* mic = microphone()) mic->close();
    }
    if (!shown_.listening) return;
    shown_.listening = false;
    stream_.reset();
    if (summarise && score_) {
        // Copied out because score_ is dropped at the end of this method, while the chart and
        // shown() still need the strums.
        shown_.strums = score_->strums();
        // The changes up to the last strum heard (a take stopped early has no more).
        shown_.summary = score_->summary();
        if (shown_.summary->strums > 0) {
            // Kept with the session as its score: the strums whose chord and strings were right.
            const auto right = std::count_if(shown_.strums.begin(), shown_.strums.end(),
                                             [](const ukecode::PlacedStrum& strum) { return strum.match; });
            practice_sessions::noteListeningResult(static_cast<int>(right), shown_.summary->strums);
            buildSummary();
            showLine("");
        } else {
            showLine("No strums heard");
        }
    } else if (summarise) {
        // Stopped before bar 1: there is no score to sum up.
        showLine("No strums heard");
    }
    score_.reset();
}

void PlayAlongMode::closeSummary() {
    if (card_) {
        // Removed from the view while card_ still points at it. shown_.summary stays, so the
        // figures outlive the card.
        view_.remove(*card_);
        card_.reset();
    }
    shown_.summaryShown = false;
}

// Needs shown_.summary to be set, since it is read without a test; endTake() fills it just before
// the call.
void PlayAlongMode::buildSummary() {
    closeSummary();
    const ukecode::PlayAlongSummary& summary = *shown_.summary;
    const double ds = layout::DISPLAY_SCALE;
    const double width = CARD_WIDTH * layout::W;
    const double inner = width - 2 * PAD * ds;
    card_ = view_.insert(std::make_shared<platform::Group>());
    card_->setId("playAlongSummary");
    card_->setPosition(x_, lineTop_ + CARD_GAP * ds);
    // The height of 100 is provisional: the real one is known only when the rows are stacked, and
    // is set at the end.
    auto back = card_->insert(std::make_shared<platform::RoundedRect>(width, 100, 14 * ds));
    back->setAnchor(0.5, 0);
    back->setFillColor({PANEL.r, PANEL.g, PANEL.b, 1});  // opaque: the board is busy underneath

    double y = PAD * ds;
    // Each row starts at y and moves y on by its own height plus a gap of 6, so wrapped text
    // pushes the rest down and the order of calls is the order on the card.
    auto add = [&](const std::string& text, double size, const char* id, const char* font = "button") {
        auto shown = addText(*card_, text, size * ds, inner, font);
        shown->setId(id);
        shown->setY(y);
        y += shown->height() + 6 * ds;
    };
    add("Your take", TITLE_SIZE, "playAlongTitle", "title");
    char figure[64];
    std::snprintf(figure, sizeof figure, "Chords right: %.0f %%", summary.chordsRightPct);
    add(figure, TEXT_SIZE, "playAlongChords");
    add("Timing: " + timingWords(summary.meanOffsetMs) + " on average, spread " + wholeMs(summary.sdOffsetMs),
        TEXT_SIZE, "playAlongTiming");

    // Each strum's timing in order: early rises above the line, late hangs below it.
    const double chartTop = y + 4 * ds;
    const double mid = chartTop + CHART_HEIGHT * ds / 2;
    const double half = CHART_HEIGHT * ds / 2;
    auto rule = card_->insert(std::make_shared<platform::Line>(-inner / 2, mid, inner / 2, mid));
    rule->setStrokeColor(RULE);
    rule->setStrokeWidth(1.5 * ds);
    auto label = [&](const char* text, double at) {
        auto shown = card_->insert(std::make_shared<platform::Text>(text, fontOf("button"), 10 * ds));
        shown->setAnchor(0, 0.5);
        shown->setFillColor(RULE);
        shown->setPosition(-inner / 2, at);
    };
    label("early", mid - half + 6 * ds);
    label("late", mid + half - 6 * ds);
    const auto n = static_cast<double>(shown_.strums.size());
    // The left 16 % is kept for the labels. With an inner width of 300 and 10 strums, each gets
    // 25.2.
    const double step = inner * 0.84 / std::max(1.0, n);
    const double left = -inner / 2 + inner * 0.16;
    for (std::size_t i = 0; i < shown_.strums.size(); ++i) {
        const ukecode::PlacedStrum& strum = shown_.strums[i];
        // With a scale of 1 each half is 48 high: 50 ms gives 24, 250 ms is capped at 48, and 0 ms
        // still shows as 2.
        const double length = std::max(2 * ds, std::min(1.0, std::abs(strum.offsetMs) / CHART_MS) * half);
        // Many strums make the bars thinner so that they stay apart: a step of 5 gives 3 instead
        // of 8.
        auto bar =
            card_->insert(std::make_shared<platform::Rect>(std::min(BAR_WIDTH * ds, step * 0.6), length));
        bar->setId("playAlongBar" + std::to_string(i + 1));
        // An early bar stands on the line by its bottom edge, a late one hangs from it by its top.
        bar->setAnchor(0.5, strum.offsetMs < 0 ? 1 : 0);
        bar->setPosition(left + (static_cast<double>(i) + 0.5) * step, mid);
        bar->setFillColor(strum.match ? LEAF : AMBER);
    }
    // The chart did not go through add(), so y is moved past it by hand.
    y = chartTop + CHART_HEIGHT * ds + 8 * ds;

    std::string missed;
    // Bars count from 1 and chords from 0: with three chords, bar 5 is index 1, shown as "bar 5 (G
    // 7)" if that chord has this name.
    for (const int bar : summary.missedChanges) {
        // The bar's chord: the plan loops over the chords.
        const std::size_t chord = static_cast<std::size_t>(bar - 1) % take_.chords.size();
        const std::string& name = take_.chords[chord].name;
        missed += (missed.empty() ? "" : ", ") + std::string("bar ") + std::to_string(bar) +
                  (name.empty() ? "" : " (" + name + ")");
    }
    add(missed.empty() ? "No chord change missed" : "Changes missed: " + missed, TEXT_SIZE,
        "playAlongMissed");
    add("Touch to close", 11, "playAlongClose");
    // Takes back the gap after the last row, so the bottom margin equals the top one: rows ending
    // at 200 leave y at 206 and give a height of 214 at scale 1.
    back->setSize(width, y + PAD * ds - 6 * ds);
    // card_ stays set after a touch has hidden the card, so closeSummary() can still remove it
    // from the view.
    card_->setTouchListener([this](const platform::TouchEvent& event) {
        // Hidden, not removed, while its own touch is being handled; the next take replaces it.
        if (event.phase == platform::TouchPhase::Ended && card_) {
            card_->setVisible(false);
            shown_.summaryShown = false;
        }
        return true;
    });
    shown_.summaryShown = true;
}
