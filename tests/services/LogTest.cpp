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
