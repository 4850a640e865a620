#include "platform/Log.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"

using namespace platform;

TEST(LogTest, LinesGoToTheLogFileUnlessDiscarded) {
    TempFolder temp;
    const auto file = temp / "run.log";
    setLogQuiet(true);
    ASSERT_TRUE(setLogFile(file.string()));
    log("-- ---- LOG OUTPUT FOR Strumora STARTS HERE!!!");
    setLogDiscarded(true);
    EXPECT_TRUE(logDiscarded());
    log("ERROR - widget play not found in group");
    setLogDiscarded(false);
    log("### START_APP - LAST ONE!");
    ASSERT_TRUE(setLogFile(""));
    log("after the file was closed");
    setLogQuiet(false);

    EXPECT_EQ(readFile(file), "-- ---- LOG OUTPUT FOR Strumora STARTS HERE!!!\n### START_APP - LAST ONE!\n");
    EXPECT_FALSE(setLogFile((temp / "missing" / "run.log").string()));
}

TEST(LogTest, EachLineIsWrittenEscapedCutAndWithoutPasswords) {
    struct Case {
        const char* what;
        std::string line;
        std::string logged;
    };
    const std::string longTitle(1 << 20, 'x');
    std::string accents;
    for (int i = 0; i < 600; ++i) accents += "\xC3\xA9";  // é, two bytes each
    const Case cases[] = {
        {"plain text", "### START_APP - LAST ONE!", "### START_APP - LAST ONE!"},
        {"line breaks", "Title\r\nFAKE LINE\n", "Title\\r\\nFAKE LINE\\n"},
        {"terminal escapes", "\x1B]0;owned\x07\x1B[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"NUL, tab and DEL", std::string("a\0b\tc\x7F", 6), "a\\x00b\\tc\\x7f"},
        {"C1 controls in UTF-8",
         "\xC2\x9B"
         "31m\xC2\x85",
         "\\u009b31m\\u0085"},
        {"UTF-8 letters stay", "Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xB8",
         "Caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xB8"},
        {"bytes that are not UTF-8", "\xFF\xC0\xAF\xED\xA0\x80\xE2\x82",
         "\\xff\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82"},
        {"a megabyte line", longTitle, std::string(MAX_LOG_LINE_BYTES, 'x') + " [1047576 more bytes]"},
        {"cut between characters", accents, accents.substr(0, 1000) + " [200 more bytes]"},
        {"a password in an address", "Invalid address: http://user:pass@host.example/a@b?c=d@e",
         "Invalid address: http://host.example/a@b?c=d@e"},
        {"two addresses, an @ of the last user part",
         "from https://a@b@one.example:8080 to ftp://me@two.example, mail me@three.example",
         "from https://one.example:8080 to ftp://two.example, mail me@three.example"},
        {"no scheme before ://", "://user:pass@host", "://user:pass@host"},
    };
    TempFolder temp;
    const auto file = temp / "run.log";
    setLogQuiet(true);
    ASSERT_TRUE(setLogFile(file.string()));
    std::string expected;
    for (const Case& c : cases) {
        EXPECT_EQ(loggable(c.line), c.logged) << c.what;
        log(c.line);
        expected += c.logged + "\n";
    }
    ASSERT_TRUE(setLogFile(""));
    setLogQuiet(false);
    EXPECT_EQ(readFile(file), expected);
}

TEST(LogTest, AnAddressLosesItsUserInformationWhateverItHolds) {
    struct Case {
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"http://user:pass@host.example/path", "http://host.example/path"},
        {"http://us er:pa ss@bad host/x", "http://bad host/x"},
        {"https://a@b@host:81?q=x@y#f@g", "https://host:81?q=x@y#f@g"},
        {"user:pass@host.example", "host.example"},
        {"https://host.example/@name", "https://host.example/@name"},
        {"/tmp/strumora/playVideo.html", "/tmp/strumora/playVideo.html"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(addressWithoutUserInfo(c.address), c.shown) << c.address;
}
