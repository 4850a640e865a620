#include "scenes/chordCheck.h"

#include <algorithm>
#include <cmath>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/shell/appGlobals.h"
#include "modules/shell/practiceSessions.h"
#include "platform/Group.h"
#include "platform/Microphone.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "scenes/practiceScreen.h"
#include "ukecode/fretboard/FretboardView.h"
#include "utils/chrome/globals.h"

namespace {

constexpr double LINE_SIZE = 14;        // units
constexpr double LINE_SMALLEST = 11;    // a longer line is made smaller down to this, then wraps
constexpr double LINE_PADDING = 5;      // units above and below the words
constexpr double LINE_HEIGHT = 26;      // units, the pill round one line
constexpr double RING_RADIUS = 19;      // design units, round a finger dot
constexpr double OPEN_RADIUS = 14;      // design units, on the nut
constexpr double NUT_SHARE = 0.47;      // of the way from the open row to the first fret's, the nut
constexpr double RING_WIDTH = 4;        // design units
constexpr double NOTE_SIZE = 13;        // design units
constexpr double NOTE_OFFSET = 27;      // design units right of the ring's centre
constexpr double TITLE_CLEARANCE = 16;  // design units from the title's middle to the line's highest top
constexpr const char* NO_MICROPHONE = "No microphone to listen with";
constexpr platform::Color PANEL{0.184, 0.290, 0.314, 0.95};  // the darker teal of the pages
constexpr platform::Color CREAM{250.0 / 255, 235.0 / 255, 215.0 / 255, 1};
constexpr platform::Color INK{0.184, 0.290, 0.314, 1};
constexpr platform::Color LEAF{0.6, 0.812, 0.267, 1};     // the expected note
constexpr platform::Color AMBER{0.969, 0.635, 0.157, 1};  // another note
constexpr platform::Color GREY{0.62, 0.66, 0.68, 0.9};    // nothing sounding

std::string fontOf(const char* role) {
    const auto found = data::FONT.find(role);
    return found != data::FONT.end() ? found->second : std::string{};
}

platform::Microphone* microphone() {
    platform::Engine* engine = platform::Engine::current();
    return engine != nullptr ? engine->service<platform::Microphone>() : nullptr;
}

}  // namespace

wtf_02::WidgetSpec ChordCheck::buttonSpec() {
    return {.type = "imageButton",
            .id = "ear",
            .style = "earButton",
            .x = BUTTONX(4, 5),
            .y = practice_screen::playRowY()};
}

double ChordCheck::highestTop(double titleLine) {
    return titleLine + TITLE_CLEARANCE * layout::DISPLAY_SCALE;
}

double ChordCheck::lineY(double subtitleLine) {
    return subtitleLine + LINE_GAP * layout::DISPLAY_SCALE;  // the line's top
}

ChordCheck::ChordCheck(platform::Group& view, ukecode::FretboardView& board, double x, double y,
                       double highestTop, double width)
    : board_(board) {
    line_ = view.insert(std::make_shared<platform::Group>());
    line_->setId("checkLine");
    line_->setPosition(x, y);
    lineTop_ = y;
    highestTop_ = highestTop;
    line_->setVisible(false);
    lineBack_ = line_->insert(std::make_shared<platform::RoundedRect>(width, LINE_HEIGHT, LINE_HEIGHT / 2));
    lineBack_->setAnchor(0.5, 0);
    lineBack_->setFillColor(PANEL);
    lineText_ = line_->insert(
        std::make_shared<platform::Text>(platform::TextOptions{.font = fontOf("button"),
                                                               .fontSize = LINE_SIZE,
                                                               .width = width - 16,
                                                               .align = platform::TextAlign::Center}));
    lineText_->setId("checkText");
    lineText_->setAnchor(0.5, 0);
    lineText_->setFillColor(CREAM);

    const double scale = board.displayScale();
    platform::Group& group = *board.getDisplayGroup();
    for (std::size_t c = 0; c < rings_.size(); ++c) {
        auto ring = group.insert(std::make_shared<platform::Circle>(RING_RADIUS * scale));
        ring->setId("checkRing" + std::to_string(c + 1));
        ring->setFillColor({0, 0, 0, 0});
        ring->setStrokeWidth(RING_WIDTH * scale);
        ring->setVisible(false);
        rings_[c] = ring;
        auto note = group.insert(std::make_shared<platform::Group>());
        note->setVisible(false);
        auto back = note->insert(std::make_shared<platform::RoundedRect>(30 * scale, 18 * scale, 9 * scale));
        back->setFillColor(AMBER);
        auto text = note->insert(std::make_shared<platform::Text>("", fontOf("button"), NOTE_SIZE * scale));
        text->setId("checkNote" + std::to_string(c + 1));
        text->setFillColor(INK);
        notes_[c] = note;
        noteTexts_[c] = text;
    }
}

ChordCheck::~ChordCheck() {
    stop();
}

void ChordCheck::setChord(std::string name, int root, std::string_view type,
                          const ukecode::FretsByColumn& frets) {
    name_ = std::move(name);
    named_ = true;
    frets_ = frets;
    ukecode::Uke& uke = *MY_UKE;
    expected_ = {.root = root, .type = type};
    const ukecode::FretsByColumn byString = uke.fretsByString(frets);
    for (int s = 1; s <= ukecode::NUM_STRINGS; ++s) {
        const int fret = byString[static_cast<std::size_t>(s - 1)];
        const ukecode::NoteWithOctave note = fret < 0 ? ukecode::NoteWithOctave{} : uke.getNote(s, fret);
        expected_.midi[static_cast<std::size_t>(s - 1)] =
            note.name.empty() ? -1 : ukecode::midiOf(note.name, note.octave);
    }
    if (stream_) stream_->setExpected(expected_);
    clearVerdict();
}

void ChordCheck::setShape(const ukecode::FretsByColumn& frets) {
    // The lowest note stands for the chord: only the strings are judged.
    setChord("", 0, "M", frets);
    named_ = false;
    int lowest = -1;
    for (const int midi : expected_.midi)
        if (midi >= 0 && (lowest < 0 || midi < lowest)) lowest = midi;
    expected_.root = lowest < 0 ? 0 : lowest % 12;
    if (stream_) stream_->setExpected(expected_);
    clearVerdict();
}

bool ChordCheck::start() {
    if (isListening()) return true;
    platform::Microphone* mic = microphone();
    line_->setVisible(true);
    if (mic == nullptr || !mic->open()) {
        clearVerdict();
        shown_.line = NO_MICROPHONE;
        draw();
        return false;
    }
    rate_ = mic->sampleRate();
    stream_ = std::make_unique<ukecode::StrumStream>(ukecode::StrumAnalysisOptions{.sampleRate = rate_});
    stream_->setExpected(expected_);
    taken_.clear();
    platform::Engine& engine = platform::engine();
    openedAt_ = engine.now();
    shown_ = {.listening = true};
    clearVerdict();
    frameListener_ = engine.addFrameListener([this](double now) { onFrame(now); });
    return true;
}

void ChordCheck::stop() {
    const bool listening = frameListener_ != 0;
    if (listening) {
        if (auto* engine = platform::Engine::current()) engine->removeFrameListener(frameListener_);
        frameListener_ = 0;
        if (platform::Microphone* mic = microphone()) mic->close();
    }
    stream_.reset();
    shown_ = {};
    if (line_) {
        line_->setVisible(false);
        draw();
    }
}

void ChordCheck::onFrame(double now) {
    platform::Microphone* mic = microphone();
    if (mic == nullptr || !stream_) return;
    taken_.clear();
    mic->take(taken_);
    if (!mic->isOpen()) {
        // Refused after it opened (a browser whose user said no).
        platform::engine().removeFrameListener(frameListener_);
        frameListener_ = 0;
        stream_.reset();
        shown_ = {.line = NO_MICROPHONE};
        draw();
        if (onMicrophoneLost) onMicrophoneLost();
        return;
    }
    for (const ukecode::StrumReading& reading : stream_->add(taken_)) showReading(reading, now);
    placeLine();  // the board may have scrolled
}

void ChordCheck::showReading(const ukecode::StrumReading& reading, double now) {
    ++shown_.strums;
    shown_.strumAt = openedAt_ + static_cast<double>(reading.onset) * 1000 / rate_;
    shown_.verdictAt = now;
    ukecode::Uke& uke = *MY_UKE;
    std::array<std::string_view, ukecode::NUM_STRINGS> stringNames;
    for (int s = 1; s <= ukecode::NUM_STRINGS; ++s)
        stringNames[static_cast<std::size_t>(s - 1)] = uke.getOpenNote(s).name;
    if (named_) {
        const std::string heard =
            reading.heard.root < 0
                ? ""
                : uke.makeChordSymbol(reading.heard.root + 1, uke.intervalTypeToNumber(reading.heard.type));
        shown_.line = ukecode::strumMessage(reading, name_, stringNames, heard);
    } else {
        // Only the strings count for a shape without a name: the line names the first fault.
        ukecode::StrumReading strings = reading;
        strings.chordMatches = true;
        shown_.line = ukecode::strumMessage(strings, "Your shape", stringNames);
    }
    // The practice log keeps the share of strums that were right as the session's score: the chord
    // and every string for a named chord, every string for a shape.
    if (!reading.tooQuiet) {
        bool right = named_ ? reading.match : true;
        if (!named_) {
            for (const ukecode::StringReading& string : reading.strings) {
                if (string.expectedMidi >= 0 && string.verdict != ukecode::StringVerdict::Ok) right = false;
            }
        }
        practice_sessions::noteListeningResult(right ? 1 : 0, 1);
    }
    for (int c = 1; c <= ukecode::NUM_STRINGS; ++c) {
        const auto column = static_cast<std::size_t>(c - 1);
        const ukecode::StringReading& string =
            reading.strings[static_cast<std::size_t>(uke.columnToString(c) - 1)];
        shown_.heard[column].clear();
        if (reading.tooQuiet || string.expectedMidi < 0) {
            shown_.rings[column] = Ring::Missing;
        } else if (string.verdict == ukecode::StringVerdict::Ok) {
            shown_.rings[column] = Ring::Ok;
        } else if (string.verdict == ukecode::StringVerdict::Wrong) {
            shown_.rings[column] = Ring::Wrong;
            shown_.heard[column] = ukecode::midiName(string.heardMidi);
        } else {
            shown_.rings[column] = Ring::Missing;
        }
    }
    draw();
}

void ChordCheck::placeLine() {
    // Under the header, unless that hides the rings on the nut: then just above them, over the
    // header's lower part if need be (a nut scrolled under the header has no rings to show).
    const double nut = board_.rowY(0) + NUT_SHARE * (board_.rowY(1) - board_.rowY(0));
    const double ringTop = board_.getDisplayGroup()
                               ->localToContent({0, nut - (OPEN_RADIUS + RING_WIDTH) * board_.displayScale()})
                               .y -
                           line_->parent()->localToContent({0, 0}).y;
    const double height = lineBack_->height();
    double top = lineTop_;
    if (ringTop < lineTop_ + height + 2 && ringTop - height - 2 >= highestTop_) top = ringTop - height - 2;
    line_->setY(top);
}

void ChordCheck::clearVerdict() {
    shown_.rings.fill(Ring::None);
    for (auto& heard : shown_.heard) heard.clear();
    if (shown_.listening)
        shown_.line = named_ ? "Listening — strum " + name_ : "Listening — strum your shape";
    draw();
}

void ChordCheck::draw() {
    // One line if it fits at a readable size; two otherwise, the pill growing round them.
    lineText_->setFontSize(LINE_SIZE);
    lineText_->setText(shown_.line);
    for (double size = LINE_SIZE - 0.5; lineText_->lines().size() > 1 && size >= LINE_SMALLEST; size -= 0.5)
        lineText_->setFontSize(size);
    const double height = std::max(LINE_HEIGHT, lineText_->height() + 2 * LINE_PADDING);
    lineBack_->setSize(lineBack_->width(), height);
    lineText_->setY((height - lineText_->height()) / 2);
    lineBack_->setVisible(!shown_.line.empty());
    placeLine();
    for (int c = 1; c <= ukecode::NUM_STRINGS; ++c) {
        const auto column = static_cast<std::size_t>(c - 1);
        const Ring ring = shown_.rings[column];
        // An open or unplayed string is ringed on the nut: the row above it lies under the header.
        const int fret = std::clamp(frets_[column], 0, board_.numFrets());
        const double x = board_.columnX(c);
        const double y =
            fret > 0 ? board_.rowY(fret) : board_.rowY(0) + NUT_SHARE * (board_.rowY(1) - board_.rowY(0));
        rings_[column]->setVisible(ring != Ring::None);
        rings_[column]->setPosition(x, y);
        rings_[column]->setRadius((fret > 0 ? RING_RADIUS : OPEN_RADIUS) * board_.displayScale());
        rings_[column]->setStrokeColor(ring == Ring::Ok ? LEAF : ring == Ring::Wrong ? AMBER : GREY);
        const bool note = ring == Ring::Wrong && !shown_.heard[column].empty();
        notes_[column]->setVisible(note);
        notes_[column]->setPosition(x + NOTE_OFFSET * board_.displayScale(), y);
        noteTexts_[column]->setText(shown_.heard[column]);
    }
}
