/*
 * Checks which addresses and files Browser agrees to open, how it starts the system's opener, and
 * that SystemControls keeps the requests made to it. In recorded mode nothing is launched, and the
 * tests compare the list of opened items. The one system-mode test puts a script of its own first
 * on PATH and waits for the file that script writes.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SystemControls.h"

using namespace platform;
using namespace std::chrono_literals;

TEST(BrowserTest, OnlyHttpAndHttpsAddressesAreOpened) {
    TempFolder temp;
    setLogQuiet(true);
    ASSERT_TRUE(setLogFile((temp / "run.log").string()));
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched in any letter case and a host must follow it. A leading dash could be
    // taken for an option by the opener, and spaces and line breaks are refused anywhere in the
    // address.
    const Case cases[] = {
        {"https://strumora.example/privacy-policy/", true},
        {"HTTP://strumora.example", true},
        {"https://www.youtube.com/watch?v=abc&list=x", true},
        {"ftp://strumora.example/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://strumora.example", false},
        {"https://", false},
        {"https:///no-host", false},
        {"https://strumora.example/a b", false},
        {"https://strumora.example/\n--option", false},
        {"", false},
    };
    Browser browser(LaunchMode::Recorded);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(browser.openUrl(c.url), c.opened) << c.url;
        if (c.opened) expected.push_back(c.url);
    }
    // Compares the whole list, so a refused address that was still recorded would fail here, as
    // would a changed order.
    EXPECT_EQ(browser.opened(), expected);
    ASSERT_TRUE(setLogFile(""));
    setLogQuiet(false);
    EXPECT_NE(readFile(temp / "run.log")->find("Refused to open address: javascript:alert(1)"),
              std::string::npos);
}

TEST(BrowserTest, LocalFilesAreOpenedByAbsolutePathWhenTheyExist) {
    TempFolder temp;
    setLogQuiet(true);
    ASSERT_TRUE(writeFileAtomic(temp / "playVideo.html", "<html></html>"));
    Browser browser(LaunchMode::Recorded);
    EXPECT_TRUE(browser.openFile(temp / "playVideo.html"));
    EXPECT_FALSE(browser.openFile(temp / "missing.html"));
    // A folder exists too, but only a file may be opened.
    EXPECT_FALSE(browser.openFile(temp.path()));
    setLogQuiet(false);
    EXPECT_EQ(browser.opened(), std::vector<std::string>{(temp / "playVideo.html").string()});
}

TEST(BrowserTest, SystemModeStartsTheOpenerWithTheAddressAsOneArgument) {
    // A stand-in xdg-open on PATH writes down the arguments it was given.
    TempFolder temp;
    const auto record = temp / "arguments.txt";
    // It writes them beside the record and renames that into place, so the record, once there, is whole.
    ASSERT_TRUE(writeFileAtomic(temp / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" +
                                                       record.string() + ".part' && mv '" + record.string() +
                                                       ".part' '" + record.string() + "'\n"));
    // Without the execute bit the search along PATH would pass over the script and could find the
    // real opener.
    std::filesystem::permissions(temp / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (temp.path().string() + ":" + oldPath).c_str(), 1);
    Browser browser(LaunchMode::System);
    // The address holds characters that a shell would act on: & and ; would split the command and
    // $( ) would run one. They must arrive unchanged.
    const bool opened = browser.openUrl("https://strumora.example/?a=1&b=$(touch%20x);c");
    ::setenv("PATH", oldPath.c_str(), 1);
    // Checked only after PATH is restored, so a failure here cannot leave the changed PATH to
    // later tests.
    ASSERT_TRUE(opened);

    // The opener runs detached: wait (bounded) until its whole record is there.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // The script writes the argument count and then each argument, each followed by a bar. The
    // leading 1 proves that the address was not split.
    EXPECT_EQ(readFile(record).value_or("<never written>"),
              "1|https://strumora.example/?a=1&b=$(touch%20x);c|");
}

TEST(SystemControlsTest, RequestsAreRecordedAndExitReachesItsHandler) {
    SystemControls controls(LaunchMode::Recorded);
    controls.setKeepScreenAwake(true);
    controls.hideStatusBar();
    controls.deferSystemGestures();
    EXPECT_TRUE(controls.screenKeptAwake());
    EXPECT_TRUE(controls.statusBarHidden());
    EXPECT_TRUE(controls.systemGesturesDeferred());

    int exits = 0;
    controls.setExitHandler([&] { ++exits; });
    EXPECT_FALSE(controls.exitRequested());
    // The request both sets the flag and calls the handler, once and before it returns, so exits
    // can be checked straight away.
    controls.requestExit();
    EXPECT_TRUE(controls.exitRequested());
    EXPECT_EQ(exits, 1);
}
