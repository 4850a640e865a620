/*
 * Turns the ticks of a timed screen into queued metronome clicks, and edits the settings behind
 * those clicks through rows of buttons. TimedClick keeps the checked settings together with one
 * bar of the click grid worked out from them, and reads both for each tick it queues; the count-in
 * length comes from begin, so that call has to precede the first tick. MeterRows works on its own
 * copy of the settings and reports changes through a callback. Nothing here joins the two classes
 * or saves a change by itself: the owner passes the new settings on to set and store.
 */
#include "scenes/timedClick.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02.h"
#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Preferences.h"
#include "platform/Shapes.h"
#include "scenes/beatDots.h"
#include "scenes/metronome.h"
#include "utils/chrome/globals.h"

namespace {

using ukecode::Accent;

constexpr const char* PREFS = "app";
constexpr double DOT_SPACING = 24;  // design units
constexpr double DOT_RADIUS = 8;
constexpr double COLUMN_X = 78;  // design units from the middle to each column of buttons

platform::Preferences* preferences() {
    return platform::engine().service<platform::Preferences>();
}

// The list is treated as a ring: after the last entry comes the first, and a value missing from
// the list also leads to the first. The list must not be empty, because front() is taken in both
// of those cases.
template <typename T>
T after(const std::vector<T>& all, const T& now) {
    auto it = std::find(all.begin(), all.end(), now);
    return it == all.end() || it + 1 == all.end() ? all.front() : *(it + 1);
}

std::string subdivisionLabel(ukecode::Subdivision s) {
    switch (s) {
        case ukecode::Subdivision::None:
            return "No subdivision";
        case ukecode::Subdivision::Eighths:
            return "Eighths";
        case ukecode::Subdivision::Triplets:
            return "Triplets";
        case ukecode::Subdivision::Sixteenths:
            return "Sixteenths";
    }
    return "";
}

}  // namespace

// ---------------------------------------------------------------- the click

ukecode::MetronomeSettings TimedClick::load() {
    ukecode::MetronomeSettings s;
    s.countInBars = 1;  // the timed screens have always counted in one bar of four
    const platform::Preferences* prefs = preferences();
    if (prefs == nullptr) return ukecode::completed(s);
    // Each key is parsed by itself, so unreadable text leaves just that field at its default. The
    // meter has to come first, since the grouping is parsed against it.
    if (auto meter = ukecode::parseMeter(prefs->getString(PREFS, "timedMeter").value_or("4/4")))
        s.meter = *meter;
    if (auto g = ukecode::parseGrouping(prefs->getString(PREFS, "timedGrouping").value_or(""), s.meter))
        s.grouping = *g;
    // One letter stands for each accent, as store writes them. An unknown letter is skipped, which
    // moves the later accents one place forward.
    for (char c : prefs->getString(PREFS, "timedAccents").value_or("")) {
        if (auto a = ukecode::parseAccent(std::string(1, c))) s.accents.push_back(*a);
    }
    if (auto sub = ukecode::parseSubdivision(prefs->getString(PREFS, "timedSubdivision").value_or("none")))
        s.subdivision = *sub;
    s.swing = static_cast<int>(prefs->getNumber(PREFS, "timedSwing").value_or(ukecode::MIN_SWING));
    s.countInBars = static_cast<int>(prefs->getNumber(PREFS, "timedCountIn").value_or(1));
    // Values that do not fit together (a file edited by hand) fall back to the defaults, keeping
    // the meter when it is good.
    if (ukecode::checkSettings(s)) {
        // One misfit discards grouping, accents, subdivision and swing together, as there is no
        // telling which of them is the wrong one.
        ukecode::MetronomeSettings fallback;
        fallback.meter = s.meter;
        fallback.countInBars = 1;
        s = fallback;
    }
    return ukecode::completed(s);
}

// Writes the six keys load reads, in one call. The tempo is left out, and without a preference
// service nothing is stored.
void TimedClick::store(const ukecode::MetronomeSettings& settings) {
    platform::Preferences* prefs = preferences();
    if (prefs == nullptr) return;
    std::string accents;
    for (Accent a : settings.accents) accents += ukecode::accentLetter(a);
    (void)prefs->setValues(PREFS,
                           {{"timedMeter", ukecode::meterName(settings.meter)},
                            {"timedGrouping", ukecode::groupingName(settings.grouping)},
                            {"timedAccents", accents},
                            {"timedSubdivision", std::string(ukecode::subdivisionName(settings.subdivision))},
                            {"timedSwing", settings.swing},
                            {"timedCountIn", settings.countInBars}});
}

TimedClick::TimedClick(platform::Audio* audio, MetronomeSounds sounds) : audio_(audio), sounds_(sounds) {
    (void)set(load());
}

// Works on a copy and assigns the members after the check, so a refusal leaves the previous
// settings and grid in force. The tempo is clamped first, so that one out of range is not a reason
// to refuse.
bool TimedClick::set(const ukecode::MetronomeSettings& settings) {
    ukecode::MetronomeSettings s = ukecode::completed(settings);
    s.bpm = std::clamp(s.bpm, ukecode::MIN_BPM, ukecode::MAX_BPM);
    if (ukecode::checkSettings(s)) return false;
    settings_ = s;
    // The grid must change together with the settings: queue takes the beat count from settings_
    // and looks that beat up in bar_.
    bar_ = ukecode::clickGrid(settings_, 1);
    return true;
}

platform::Audio* TimedClick::liveAudio() const {
    // The engine's services go before its scenes: a click outliving the audio leaves it alone.
    platform::Engine* engine = platform::Engine::current();
    // The stored pointer is compared with the engine's current service and not dereferenced here,
    // so the test also works when the audio is already gone.
    if (audio_ == nullptr || engine == nullptr || engine->service<platform::Audio>() != audio_)
        return nullptr;
    return audio_;
}

void TimedClick::queue(const TickAhead& tick, int bpm, int group) const {
    platform::Audio* audio = liveAudio();
    // The click sound is required, while a missing accent sound is replaced by the click below. A
    // tempo of zero would divide by zero in framesPerNote.
    if (audio == nullptr || sounds_.click == nullptr || bpm <= 0) return;
    const int beats = settings_.meter.beats;
    const std::int64_t countIn = countInTicks_;
    const auto play = [&](const platform::Sound* sound, double volume, std::int64_t frame) {
        if (sound != nullptr) (void)audio->queue(sound, frame, volume, group);
    };
    // Ticks count from 0 at the start of the count-in. With two bars of four, ticks 0 to 7 belong
    // to it, and 0 and 4 are accented.
    if (tick.number < countIn) {
        // The count-in: the counted notes of its bars, the first of each accented.
        if (tick.number % beats == 0)
            play(sounds_.accent ? sounds_.accent : sounds_.click, 1.0, tick.frame);
        else
            play(sounds_.click, MetronomePlayer::NORMAL_VOLUME, tick.frame);
        return;
    }
    // This beat counts from 0 but the grid's from 1, hence the + 1 in the loop. After a count-in
    // of 4 in a meter of four, tick 9 gives (9 - 4) % 4 = 1 and plays the clicks of beat 2.
    const auto beat = static_cast<int>((tick.number - countIn) % beats);
    // Output frames in one counted note: at 48000 frames a second and 120 bpm, 60 * 48000 / 120 =
    // 24000.
    const double framesPerNote = 60.0 * audio->frameRate() / bpm;
    for (const ukecode::Click& click : bar_) {
        if (click.beat != beat + 1) continue;
        // The click's position is measured from the start of the bar, so subtracting the beat
        // leaves its distance from this tick. A click at 1.5 notes on beat index 1 falls 0.5 *
        // 24000 = 12000 frames after the tick. Each is rounded from the tick's own frame, so
        // rounding errors do not add up.
        const std::int64_t frame = tick.frame + std::llround((click.notes - beat) * framesPerNote);
        // Clicks between the beats have a single volume; their accent matters only when it is
        // Mute.
        if (click.sub > 0) {
            if (click.accent != Accent::Mute) play(sounds_.click, MetronomePlayer::SUB_VOLUME, frame);
            continue;
        }
        switch (click.accent) {
            case Accent::Accent:
                play(sounds_.accent ? sounds_.accent : sounds_.click, 1.0, frame);
                break;
            case Accent::Normal:
                play(sounds_.click, MetronomePlayer::NORMAL_VOLUME, frame);
                break;
            case Accent::Soft:
                play(sounds_.click, MetronomePlayer::SOFT_VOLUME, frame);
                break;
            case Accent::Mute:
                break;
        }
    }
}

// Ignores the settings, the accents and the count-in: the plain click at full volume, exactly on
// the tick's frame.
void TimedClick::queueTick(const TickAhead& tick, int group) const {
    if (platform::Audio* audio = liveAudio(); audio != nullptr && sounds_.click != nullptr)
        (void)audio->queue(sounds_.click, tick.frame, 1.0, group);
}

// ---------------------------------------------------------------- the rows

MeterRows::MeterRows(platform::Group& parent, ukecode::MetronomeSettings settings, Options options)
    : options_(std::move(options)), settings_(std::move(settings)) {
    const double ds = layout::DISPLAY_SCALE;
    group_ = parent.make<platform::Group>();
    group_->setId("meterRows");
    dots_ = group_->make<platform::Group>();
    dots_->setId("accentDots");
    dots_->setPosition(layout::CX, options_.top);
    // The column distance is in design units and needs scaling; top and gap arrive in output units
    // and are used as they are.
    const double left = layout::CX - COLUMN_X * ds, right = layout::CX + COLUMN_X * ds;
    const double gap = options_.gap;
    auto button = [&](const char* id, double x, double y) {
        return wtf_02::WidgetSpec{.type = "textButton", .id = id, .style = "metronomeButton", .x = x, .y = y};
    };
    // The order is fixed: the references are read back by index below, and the touch handler picks
    // the action by these ids.
    std::vector<wtf_02::WidgetSpec> specs = {
        button("meter", left, options_.top + gap),
        button("grouping", right, options_.top + gap),
        button("subdivision", left, options_.top + 2 * gap),
        button("swing", right, options_.top + 2 * gap),
        button("countIn", layout::CX, options_.top + 3 * gap),
    };
    wtf_02::addWidgetList(*group_, specs,
                          [this](const platform::TouchEvent& event) {
                              const wtf_02::WidgetSpec* spec = wtf_02::widgetOf(event.target);
                              if (spec == nullptr) return true;
                              if (spec->id == "meter") nextMeter();
                              if (spec->id == "grouping") nextGrouping();
                              if (spec->id == "subdivision") nextSubdivision();
                              if (spec->id == "swing") nextSwing();
                              if (spec->id == "countIn") nextCountIn();
                              return true;
                          },
                          {.keepReferences = true});
    meter_ = specs[0].reference<wtf_02::TextButton>();
    grouping_ = specs[1].reference<wtf_02::TextButton>();
    subdivision_ = specs[2].reference<wtf_02::TextButton>();
    swing_ = specs[3].reference<wtf_02::TextButton>();
    countIn_ = specs[4].reference<wtf_02::TextButton>();
    // The buttons and dots must exist before refresh, which labels the former and paints the
    // latter.
    buildDots();
    refresh();
}

MeterRows::~MeterRows() {
    if (group_) group_->removeSelf();
}

// Replaces the dots with one for each counted note but leaves their painting to refresh, which has
// to follow. The beat handed to cycleAccent counts from 1.
void MeterRows::buildDots() {
    dotShapes_ =
        beat_dots::build(*dots_, settings_.meter.beats,
                         {.radius = DOT_RADIUS, .spacing = DOT_SPACING, .areaHeight = 1.6 * DOT_SPACING},
                         [this](int beat) { cycleAccent(beat); });
}

void MeterRows::refresh() {
    meter_->setLabel("Meter " + ukecode::meterName(settings_.meter));
    grouping_->setLabel(ukecode::groupingName(settings_.grouping));
    subdivision_->setLabel(subdivisionLabel(settings_.subdivision));
    // Where swing has no effect the button reads "Straight" and goes inactive, whatever number the
    // settings hold.
    const bool swings = ukecode::swingApplies(settings_.meter, settings_.subdivision);
    swing_->setLabel(swings ? "Swing " + std::to_string(settings_.swing) + " %" : "Straight");
    swing_->setActive(swings);
    countIn_->setLabel(settings_.countInBars == 0   ? "No count-in"
                       : settings_.countInBars == 1 ? "Count-in: 1 bar"
                                                    : "Count-in: 2 bars");
    beat_dots::paint(dotShapes_, settings_.accents, DOT_RADIUS);
}

void MeterRows::show(const ukecode::MetronomeSettings& settings) {
    // Compared before settings_ is overwritten. Only a new meter needs new dots; other changes
    // just repaint them.
    const bool newMeter = settings.meter != settings_.meter;
    settings_ = settings;
    if (newMeter) buildDots();
    refresh();
}

void MeterRows::changed() {
    refresh();
    if (options_.changed) {
        // Called through a copy, so the running function object survives if the owner's reaction
        // replaces or destroys the options.
        auto changed = options_.changed;
        changed(settings_);
    }
}

// Starts from fresh settings and carries over only the tempo and the count-in, because grouping
// and accents belong to the old meter. Subdivision and swing go back to their defaults too.
void MeterRows::nextMeter() {
    ukecode::MetronomeSettings s;
    s.bpm = settings_.bpm;
    s.meter = after(ukecode::meters(), settings_.meter);
    s.countInBars = settings_.countInBars;
    settings_ = ukecode::completed(s);
    buildDots();
    changed();
}

void MeterRows::nextGrouping() {
    // With a single grouping to choose from, the ring returns the same one, yet the accents are
    // still reset.
    settings_.grouping = after(ukecode::groupings(settings_.meter), settings_.grouping);
    // A new grouping sets the accents it implies; the player changes them from there.
    settings_.accents = ukecode::defaultAccents(settings_.grouping);
    changed();
}

void MeterRows::nextSubdivision() {
    settings_.subdivision = after(ukecode::subdivisions(settings_.meter), settings_.subdivision);
    // A swing that no longer applies is dropped here, so it does not return with a later
    // subdivision.
    if (!ukecode::swingApplies(settings_.meter, settings_.subdivision)) settings_.swing = ukecode::MIN_SWING;
    changed();
}

void MeterRows::nextSwing() {
    if (!ukecode::swingApplies(settings_.meter, settings_.subdivision)) return;
    const std::vector<int> all(std::begin(MetronomeScene::SWINGS), std::end(MetronomeScene::SWINGS));
    // A stored swing that is not among the offered values moves to the first of them.
    settings_.swing = after(all, settings_.swing);
    changed();
}

void MeterRows::nextCountIn() {
    // Runs 0, 1, 2 and back to 0, the three cases refresh has labels for.
    settings_.countInBars = (settings_.countInBars + 1) % 3;
    changed();
}

void MeterRows::cycleAccent(int beat) {
    // The limit is the accent list itself, so a beat from outside cannot index past its end.
    if (beat < 1 || beat > static_cast<int>(settings_.accents.size())) return;
    Accent& accent = settings_.accents[static_cast<std::size_t>(beat - 1)];
    accent = ukecode::nextAccent(accent);
    changed();
}
