/*
 * Registers and opens a single scene that shows each kind of display object, with a pulsing sun, a
 * stepping dot and a button that counts taps. The scene's factory makes one shared DemoState;
 * build fills it while creating the display, and the show handler then starts the tween and timer
 * loops that use it. The dot strip and badge are first drawn into PNG files in the temporary
 * folder and then loaded back as images.
 */
#include "app/Demo.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Snapshot.h"

namespace app {

namespace {

using namespace platform;

// Components run from 0 to 1, so each byte is divided by 255: 0x49 is 73, which gives about 0.286.
constexpr Color TEAL{0x49 / 255.0, 0x6C / 255.0, 0x73 / 255.0, 1};
constexpr Color DARK_TEAL{0x2F / 255.0, 0x4A / 255.0, 0x50 / 255.0, 1};
constexpr Color CREAM{0xFA / 255.0, 0xEB / 255.0, 0xD7 / 255.0, 1};
constexpr Color LEAF{0x99 / 255.0, 0xCF / 255.0, 0x44 / 255.0, 1};
constexpr Color SUN{0xF5 / 255.0, 0xDE / 255.0, 0x5B / 255.0, 1};
constexpr Color PLUM{0x8A / 255.0, 0x4B / 255.0, 0x85 / 255.0, 1};
constexpr Color ROSEWOOD{0x4A / 255.0, 0x2A / 255.0, 0x1A / 255.0, 1};
constexpr Color NICKEL{0xD7 / 255.0, 0xDB / 255.0, 0xDE / 255.0, 1};
constexpr Color DOT_BLUE{0x2F / 255.0, 0x7F / 255.0, 0xD8 / 255.0, 1};
constexpr Color DOT_RING{0x1C / 255.0, 0x4F / 255.0, 0x8C / 255.0, 1};
constexpr Color PINK{0xF0 / 255.0, 0x6B / 255.0, 0xA8 / 255.0, 1};

constexpr int SHEET_CELL = 50;  // pixels
constexpr int SHEET_CELLS = 20;
// At two steps a second, the twenty frames of the strip take 10 seconds to come round.
constexpr double TICK_MS = 500;

// The first font file that exists, else the fallback.
std::string firstFont(std::initializer_list<const char*> files, const std::string& fallback) {
    for (const char* f : files) {
        if (std::filesystem::exists(f)) return f;
    }
    return fallback;
}

std::string scriptFont() {
    return firstFont({"/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"}, systemFontBold());
}

std::string roundedFont() {
    return firstFont({"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}, systemFontBold());
}

// Saves the group as name.png and its @2x and @4x variants into the temporary folder; returns the
// base file.
std::string saveWithVariants(const Group& art, int width, int height, const std::string& name) {
    const auto base = folderPath(Folder::Temporary) / (name + ".png");
    for (int factor : {1, 2, 4}) {
        // Factor 1 keeps the plain name and factor 2 gives "@2x". Pixel size and drawing scale
        // grow together, so the 200x250 strip becomes 400x500 with the same layout, just sharper.
        const std::string suffix = factor == 1 ? "" : "@" + std::to_string(factor) + "x";
        (void)renderToPng(art, width * factor, height * factor, factor,
                          withImageSuffix(base.string(), suffix));
    }
    return base.string();
}

// A 200x250 strip of twenty numbered dots, four to a row, like the fretboard's dot strips.
std::string makeDotSheet() {
    Group strip;
    for (int i = 0; i < SHEET_CELLS; ++i) {
        // Column is i % 4 and row is i / 4 in whole numbers: i = 6 lands in column 2, row 1,
        // centred at (125, 75). The strip's size and the sheet's cell count rely on this layout of
        // four columns and five rows.
        const double cx = (i % 4) * SHEET_CELL + SHEET_CELL / 2.0,
                     cy = (i / 4) * SHEET_CELL + SHEET_CELL / 2.0;
        // Radius 22 plus the stroke of 3 is at most 25, half a cell, so a dot never spills into
        // the neighbouring frame.
        auto dot = strip.make<Circle>(22);
        dot->setPosition(cx, cy);
        dot->setFillColor(DOT_BLUE);
        dot->setStrokeColor(DOT_RING);
        dot->setStrokeWidth(3);
        auto label = strip.make<Text>(std::to_string(i + 1), systemFontBold(), 20);
        label->setPosition(cx, cy);
    }
    return saveWithVariants(strip, 4 * SHEET_CELL, 5 * SHEET_CELL, "demo_dots");
}

// A round badge with a note glyph (drawn from the fallback font when the main one lacks it).
std::string makeBadge() {
    Group badge;
    auto disc = badge.make<Circle>(30);
    disc->setPosition(32, 32);
    disc->setFillColor(PINK);
    disc->setStrokeColor(CREAM);
    disc->setStrokeWidth(3);
    auto note = badge.make<Text>("\u266A", systemFontBold(), 34);
    note->setPosition(32, 33);
    return saveWithVariants(badge, 64, 64, "demo_badge");
}

// The pointers are null until build has run, so pulse and tick must not start before it. The
// scene's handlers, the button's listener and the pending timer share ownership.
struct DemoState {
    std::shared_ptr<SheetImage> cyclingDot;
    std::shared_ptr<Text> clock;
    std::shared_ptr<Text> counter;
    std::shared_ptr<Circle> sun;
    int taps = 0;
};

// Runs for as long as the sun exists: each tween's completion starts the opposite one, so a full
// swell and shrink takes 1600 ms. The callback holds the sun weakly, so it does not keep it alive
// by itself.
void pulse(const std::shared_ptr<Circle>& sun, bool grow) {
    std::weak_ptr<Circle> weak = sun;
    engine().tweens().to(sun, {.time = 800,
                               .alpha = grow ? 1.0 : 0.7,
                               .xScale = grow ? 1.15 : 1.0,
                               .yScale = grow ? 1.15 : 1.0,
                               .onComplete = [weak, grow] {
                                   if (auto s = weak.lock()) pulse(s, !grow);
                               }});
}

void tick(const std::shared_ptr<DemoState>& state, const std::weak_ptr<const void>& guard) {
    // Frames count from 1: frame 19 goes to 20, and 20 % 20 + 1 goes back to 1.
    state->cyclingDot->setFrame(state->cyclingDot->frame() % SHEET_CELLS + 1);
    state->clock->setText("timer: frame " + std::to_string(state->cyclingDot->frame()));
    // Each call arms the next, passing the same guard on to every new timer. The guard is weak, so
    // a waiting timer does not keep the guarded object alive.
    engine().timers().after(
        TICK_MS, [state, guard] { tick(state, guard); }, guard);
}

void build(Scene& scene, const std::shared_ptr<DemoState>& state) {
    Group& view = scene.view();
    const double w = engine().content().width, h = engine().content().height;
    // Both files must be written before the sheet and the badge image below are made from them.
    const std::string sheetFile = makeDotSheet();
    const std::string badgeFile = makeBadge();

    auto back = view.make<Rect>(w, h);
    back->setAnchor(0, 0);
    back->setFillColor(TEAL);

    auto header = view.make<RoundedRect>(w - 20, 60, 15);
    header->setPosition(w / 2, 42);
    header->setFillColor(LEAF);
    header->setStrokeColor({0.45, 0.62, 0.2, 1});
    header->setStrokeWidth(2);

    auto title = view.make<Text>("Strumora", scriptFont(), 40);
    title->setPosition(w / 2 - 10, 42);
    title->setFillColor(CREAM);

    auto sun = view.make<Circle>(22);
    sun->setPosition(w - 42, 42);
    sun->setFillColor(SUN);
    sun->setStrokeColor({0.85, 0.6, 0.2, 1});
    sun->setStrokeWidth(2);
    state->sun = sun;

    // The neck: a group of a rounded board, fret wires, strings and finger dots.
    auto neck = view.make<Group>();
    // Children are placed relative to the group, with x = 0 on the neck's centre line and y = 0 at
    // its top edge, so moving the group moves the whole neck.
    neck->setId("neck");
    neck->setPosition(w * 0.3, 110);
    auto board = neck->make<RoundedRect>(150, 300, 10);
    board->setAnchor(0.5, 0);
    board->setFillColor(ROSEWOOD);
    // Wires lie 55 apart, from y = 20 to 295, inside the board's 300. The first is twice as thick,
    // as the nut.
    for (int f = 0; f <= 5; ++f) {
        auto fret = neck->make<Line>(-75, 20 + f * 55, 75, 20 + f * 55);
        fret->setStrokeColor(NICKEL);
        fret->setStrokeWidth(f == 0 ? 6 : 3);
    }
    for (int s = 0; s < 4; ++s) {
        auto string = neck->make<Line>(-54 + s * 36, 10, -54 + s * 36, 295);
        string->setStrokeColor({0.95, 0.95, 0.95, 0.9});
        string->setStrokeWidth(2);
    }
    auto sheet = ImageSheet::grid(sheetFile, SHEET_CELL, SHEET_CELL, SHEET_CELLS);
    const int frets[] = {2, 2, 3, 1};
    for (int s = 0; s < 4; ++s) {
        auto dot = neck->make<SheetImage>(sheet, s + 1);
        // Taking 27 off puts the dot about midway between two wires: fret 2 gives 20 + 110 - 27 =
        // 103, between the wires at 75 and 130. The strings' x formula is repeated here and must
        // change with theirs.
        dot->setPosition(-54 + s * 36, 20 + frets[s] * 55 - 27);
        // A 50-unit cell shrinks to 35, just under the string spacing of 36, so dots on
        // neighbouring strings do not overlap.
        dot->setScale(0.7);
    }
    state->cyclingDot = neck->make<SheetImage>(sheet, 1);
    // The same formula one fret further on gives y = 323, below the end of the board at 300.
    state->cyclingDot->setPosition(0, 20 + 5 * 55 - 27 + 55);
    state->cyclingDot->setScale(0.8);

    auto badge = view.make<Image>(badgeFile);
    badge->setPosition(w * 0.78, 150);

    auto info = view.make<Text>(TextOptions{
        .text = "Every kind: group, image, sheet frame, text, rect, rounded rect, circle and line. "
                "The sun pulses by tween; a timer steps the dot below the neck.",
        .font = systemFont(),
        .fontSize = 13,
        .width = w * 0.4,
        .align = TextAlign::Left});
    info->setAnchor(0, 0);
    info->setPosition(w * 0.58, 195);
    info->setFillColor(CREAM);

    state->clock = view.make<Text>("timer: frame 1", systemFont(), 14);
    state->clock->setAnchor(0, 0);
    state->clock->setPosition(w * 0.58, 370);
    state->clock->setFillColor(SUN);

    auto button = view.make<RoundedRect>(180, 48, 12);
    button->setId("demoButton");
    button->setPosition(w / 2, h - 120);
    button->setFillColor(PLUM);
    button->setStrokeColor({0.45, 0.22, 0.43, 1});
    button->setStrokeWidth(2);
    auto label = view.make<Text>("Tap me", roundedFont(), 20);
    label->setPosition(w / 2, h - 120);
    label->setFillColor(CREAM);
    state->counter = view.make<Text>("no taps yet", systemFont(), 14);
    state->counter->setPosition(w / 2, h - 80);
    state->counter->setFillColor(CREAM);
    // The button holds its listener, so capturing the button strongly would form a cycle that
    // keeps it alive.
    std::weak_ptr<RoundedRect> weakButton = button;
    button->setTouchListener([state, weakButton](const TouchEvent& e) {
        auto b = weakButton.lock();
        if (!b) return false;
        if (e.phase == TouchPhase::Began) b->setAlpha(0.7);
        // A cancelled touch restores the button too, or it would stay dimmed, but only an ended
        // one counts as a tap.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) b->setAlpha(1);
        if (e.phase == TouchPhase::Ended) {
            ++state->taps;
            state->counter->setText("tapped " + std::to_string(state->taps) +
                                    (state->taps == 1 ? " time" : " times"));
        }
        return true;
    });

    auto footer = view.make<Rect>(w, 40);
    // Anchored by its bottom left corner, the bar covers the last 40 units above h.
    footer->setAnchor(0, 1);
    footer->setPosition(0, h);
    footer->setFillColor(DARK_TEAL);
}

}  // namespace

void startDemo(Engine& engine) {
    engine.scenes().registerScene("scenes.demo", [] {
        auto scene = std::make_unique<Scene>();
        // Made inside the factory, so each newly created scene starts with its own state and a tap
        // count of zero.
        auto state = std::make_shared<DemoState>();
        scene->onCreate = [state](Scene& s, const SceneEvent&) { build(s, state); };
        scene->onShow = [state](Scene& s, const SceneEvent& e) {
            // Acts in one phase only; starting in the others too would run several timer chains
            // and step the dot too fast.
            if (e.phase != ScenePhase::Did) return;
            pulse(state->sun, true);
            tick(state, s.viewPtr());
        };
        return scene;
    });
    engine.scenes().gotoScene("scenes.demo", {.effect = SceneEffect::Fade, .time = 250});
}

}  // namespace app
