/*
 * Follows scripts from text to effect. parseScript turns text into commands or one error that
 * names the line, and a ScriptRunner plays the commands against a Harness engine, where they take
 * effect as h.advance moves the virtual clock after start. The outcome is read from the engine's
 * exit code and quit request. Around that, the option tests cover how a command line becomes
 * AppOptions and how bad input ends runApp and appMain with status 2. The last test checks the
 * names given to desktop keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Display.h"
#include "platform/Script.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/Keys.h"

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(ScriptParsing, ReadsEveryCommand) {
    // Mixes in what must not become a command: a comment, a blank line and a carriage return
    // before a newline. Eight lines therefore give six commands.
    const auto r = parseScript(
        "# a comment\n"
        "tap play\n"
        "\n"
        "touch moved 10.5 -3\r\n"
        "key back up\n"
        "wait 333\n"
        "screenshot out/first shot.png\n"
        "quit\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 6u);
    EXPECT_EQ(r.commands[0].id, "play");
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_EQ(r.commands[1].touchPhase, TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(r.commands[1].x, 10.5);
    EXPECT_DOUBLE_EQ(r.commands[1].y, -3);
    EXPECT_EQ(r.commands[2].keyName, "back");
    EXPECT_EQ(r.commands[2].keyPhase, KeyPhase::Up);
    EXPECT_DOUBLE_EQ(r.commands[3].ms, 333);
    // The file name is the rest of the line, so the space in it survives.
    EXPECT_EQ(r.commands[4].file, "out/first shot.png");
    EXPECT_EQ(r.commands[5].kind, ScriptCommand::Kind::Quit);
}

TEST(ScriptParsing, RejectsBadLinesWithTheirNumber) {
    // Besides unknown words and missing or surplus arguments, the wait cases hold forms that a C
    // number parser would accept in full (+5, 0x10, nan) or in part (5ms, 1e), and well-formed
    // numbers that are too large.
    const char* bad[] = {"jump",
                         "tap",
                         "tap a b",
                         "touch began 1",
                         "touch pressed 1 2",
                         "touch began x 2",
                         "key back",
                         "key back sideways",
                         "wait",
                         "wait -5",
                         "wait soon",
                         "wait +5",
                         "wait 0x10",
                         "wait 5ms",
                         "wait 1e",
                         "wait nan",
                         "wait 1e308",
                         "wait 3600001",
                         "screenshot",
                         "quit now"};
    for (const char* line : bad) {
        const auto r = parseScript(std::string("wait 1\n") + line + "\n");
        EXPECT_FALSE(r.ok()) << line;
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(r.error.rfind("line 2: ", 0), 0u) << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptRunning, TapsWaitsAndQuitsOnTheVirtualClock) {
    Harness h;
    std::vector<std::string> log;
    auto button = h.engine().stage().root().make<Rect>(50, 50);
    button->setId("play");
    button->setPosition(100, 100);
    button->setTouchListener([&](const TouchEvent& e) {
        log.push_back(std::string(e.phaseName()) + "@" + std::to_string(static_cast<int>(h.now())));
        return true;
    });
    // The waits add up: the taps fall at 100 and at 100 + 233 = 333 ms. A tap begins and ends
    // within the same millisecond.
    auto parsed = parseScript("wait 100\ntap play\nwait 233\nkey back down\ntap play\nquit\n");
    ScriptRunner runner(h.engine(), parsed.commands);
    runner.start();
    h.advance(1000);
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitCode(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"began@100", "ended@100", "began@333", "ended@333"}));
}

TEST(ScriptRunning, TappingAnIdThatIsNotShownFails) {
    Harness h;
    auto hidden = h.engine().stage().root().make<Rect>(50, 50);
    hidden->setId("play");
    // The rectangle is in the tree with the right id, so only its visibility makes the tap fail.
    // The exit code of 1 is the failure, as a script that reaches quit ends with 0.
    hidden->setVisible(false);
    ScriptRunner runner(h.engine(), parseScript("tap play\nquit\n").commands);
    runner.start();
    h.advance(100);
    EXPECT_EQ(h.engine().exitCode(), 1);
}

TEST(ScriptRunning, AScreenshotThatCannotBeWrittenFails) {
    // The two paths fail at different points: on Linux /dev/full opens but refuses the data, while
    // the missing folder prevents opening at all.
    for (const char* file : {"/dev/full", "/no-such-folder/shot.png"}) {
        Harness h;
        ScriptRunner runner(h.engine(), parseScript(std::string("screenshot ") + file + "\nquit\n").commands);
        runner.start();
        h.advance(100);
        EXPECT_EQ(h.engine().exitCode(), 1) << file;
    }
}

std::vector<const char*> argv(std::initializer_list<const char*> args) {
    // The first entry takes the place of the program name, as in main, so the options start at
    // index 1.
    std::vector<const char*> v{"strumora"};
    v.insert(v.end(), args);
    return v;
}

TEST(AppOptions, ParsesTheCommandLine) {
    // Values come both as a separate argument and after an equals sign.
    auto a = argv({"--headless", "--device", "iphonex", "--data-dir=/tmp/d", "--script", "s.txt", "--log",
                   "l.txt", "--audio-log", "a.txt"});
    const auto r = parseAppOptions(static_cast<int>(a.size()), a.data());
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.device, "iphonex");
    EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(r.options.script, std::filesystem::path("s.txt"));
    EXPECT_EQ(r.options.logFile, "l.txt");
    EXPECT_EQ(r.options.audioLogFile, "a.txt");
    EXPECT_FALSE(r.showHelp);
}

TEST(AppOptions, BadCommandLinesGiveAMessageAndStatusTwo) {
    // In order: an unknown option, a missing value, an unknown device, an empty value and an
    // argument that belongs to no option.
    const std::vector<std::vector<const char*>> bad{argv({"--frobnicate"}), argv({"--device"}),
                                                    argv({"--device", "nokia"}), argv({"--log="}),
                                                    argv({"stray"})};
    for (const auto& a : bad) {
        const auto r = parseAppOptions(static_cast<int>(a.size()), a.data());
        EXPECT_NE(r.error, "") << a.back();
        EXPECT_EQ(appMain(static_cast<int>(a.size()), a.data(), {}), 2) << a.back();
    }
}

TEST(AppOptions, ABadScriptLineStopsTheRunWithStatusTwo) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("strumora-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "bad.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // runApp reads it.
    std::ofstream(script) << "wait 10\nfly away\n";
    AppOptions o;
    o.headless = true;
    o.script = script;
    o.dataDir = dir / "data";
    bool started = false;
    EXPECT_EQ(runApp(o, [&](Engine&) { started = true; }), 2);
    EXPECT_FALSE(started);
    o.script = dir / "missing.txt";
    EXPECT_EQ(runApp(o, {}), 2);
    std::filesystem::remove_all(dir);
}

TEST(DesktopKeys, StandForTheHardwareKeys) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // Several keys may share one name. Plus and equals both raise the volume, so it works without
    // Shift on layouts where they are the same key.
    const Case cases[] = {{SDLK_ESCAPE, "back"},         {SDLK_BACKSPACE, "deleteBack"},
                          {SDLK_PLUS, "volumeUp"},       {SDLK_EQUALS, "volumeUp"},
                          {SDLK_PAGEUP, "volumeUp"},     {SDLK_MINUS, "volumeDown"},
                          {SDLK_PAGEDOWN, "volumeDown"}, {SDLK_a, "a"},
                          {SDLK_RETURN, "enter"},        {SDLK_F5, "f5"}};
    for (const Case& c : cases) EXPECT_EQ(sdl::keyNameFor(c.key), c.name) << c.name;
}

}  // namespace
