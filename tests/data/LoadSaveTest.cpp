/*
 * Runs the table and text helpers of loadsave against real files in a temporary directory. The
 * fixture points the data root, the resource root and the log file into that directory before a
 * test body runs. Tests then save through loadsave, read back through it or straight from disk,
 * and search the log for what was reported. Bad names and bad contents are expected to give false
 * or an empty result, and only an unknown folder value throws.
 */
#include "utils/helpers/loadsave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"

namespace fs = std::filesystem;
using loadsave::Folder;
using platform::Json;

namespace {

class LoadSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "strumora-loadsave-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer. If
        // it fails, the test body is skipped but TearDown still runs, with root_ empty and so no
        // directory to delete.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "resources" / "data");
        platform::setDataRoot(root_ / "data");
        platform::setResourceRoot(root_ / "resources");
        platform::setLogQuiet(true);
        ASSERT_TRUE(platform::setLogFile((root_ / "log.txt").string()));
    }

    void TearDown() override {
        (void)platform::setLogFile("");
        platform::setLogQuiet(false);
        platform::resetDataRootToDefault();
        // With an error code, remove_all reports a file system error through it and does not
        // throw, so a failed cleanup does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Returns the whole log so far, or an empty string if the file cannot be opened. The log is
    // still in use at that point, so a line must already be on disk to be found.
    std::string logText() const {
        std::ifstream in(root_ / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Goes around loadsave, which refuses to write to the resource folder. The parent folder must
    // exist, and a failed write shows up only when the file is read.
    static void writePlainFile(const fs::path& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }

    fs::path root_;
};

TEST_F(LoadSave, TableRoundTripsInEveryWritableFolder) {
    const Json record = {{"titleViews", 3}, {"messageIDs", {{"7", 1}}}, {"name", "Ünïcode ✓"}};
    for (Folder folder : {Folder::Documents, Folder::Caches, Folder::Temporary}) {
        ASSERT_TRUE(loadsave::saveTable(record, "appdata.json", folder));
        auto loaded = loadsave::loadTable("appdata.json", folder);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, record);
    }
    EXPECT_TRUE(fs::exists(root_ / "data" / "documents" / "appdata.json"));
}

TEST_F(LoadSave, SaveStringReplacesTheFileWithTheTextUnchanged) {
    ASSERT_TRUE(loadsave::saveString("a much longer first version\n", "body.txt"));
    // The second text is shorter, so any tail of the first would show if the file were not
    // truncated. The "\r\n" shows that line ends are not translated.
    ASSERT_TRUE(loadsave::saveString("short\r\n", "body.txt"));
    auto text = platform::readFile(platform::pathFor("body.txt", Folder::Documents));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "short\r\n");
}

TEST_F(LoadSave, ErrorPageDoesNotDecodeAndIsLogged) {
    const std::string page = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head></html>\n";
    ASSERT_TRUE(loadsave::saveString(page, "SMR_APP_DATA.json"));
    EXPECT_FALSE(loadsave::loadTable("SMR_APP_DATA.json").has_value());

    const std::string log = logText();
    // The log line must read "Decode failed at ", then digits, then ": " and a message. The loop
    // moves end past the digits, so end equal to digits means that no position was given.
    const auto at = log.find("Decode failed at ");
    ASSERT_NE(at, std::string::npos) << log;
    std::size_t digits = at + std::string("Decode failed at ").size();
    std::size_t end = digits;
    while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
    EXPECT_GT(end, digits) << "no position in: " << log;
    EXPECT_EQ(log.substr(end, 2), ": ") << log;
    // The newline has to come later than the two characters of ": ", which leaves at least one
    // character of message. A last line without a newline passes too, as npos is the largest
    // value.
    EXPECT_GT(log.find('\n', end), end + 2) << "no message in: " << log;
}

TEST_F(LoadSave, TruncatedAndEmptyFilesDoNotDecode) {
    // An empty file counts as undecodable, not as an empty table.
    for (const char* contents : {"{\"Progressions\": [", ""}) {
        ASSERT_TRUE(loadsave::saveString(contents, "cut.json"));
        EXPECT_FALSE(loadsave::loadTable("cut.json").has_value()) << "'" << contents << "'";
    }
}

TEST_F(LoadSave, MissingFileGivesNothingWithoutALogLine) {
    EXPECT_FALSE(loadsave::loadTable("favouriteVideos.json").has_value());
    EXPECT_EQ(logText().find("Decode failed"), std::string::npos);
}

TEST_F(LoadSave, ResourceFolderIsReadOnly) {
    writePlainFile(root_ / "resources" / "data" / "SMR_CLUB_DATA.json", R"({"Clubs": []})");
    auto shipped = loadsave::loadTable("data/SMR_CLUB_DATA.json", Folder::Resource);
    ASSERT_TRUE(shipped.has_value());
    EXPECT_TRUE((*shipped)["Clubs"].is_array());

    EXPECT_FALSE(loadsave::saveTable(Json::object(), "data/SMR_CLUB_DATA.json", Folder::Resource));
    EXPECT_FALSE(loadsave::saveString("new", "fresh.json", Folder::Resource));
    // Compares the whole loaded value with the one from before, since a false result alone would
    // not show that the shipped file was left untouched.
    EXPECT_EQ(loadsave::loadTable("data/SMR_CLUB_DATA.json", Folder::Resource), shipped);
    EXPECT_FALSE(fs::exists(root_ / "resources" / "fresh.json"));
}

TEST_F(LoadSave, UnwritableNamesFail) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"no/such/folder/x.json", "missing parent folder"},
        {"../outside.json", "climbs out of the documents folder"},
        {"a/../../outside.json", "climbs out through a subfolder"},
        {"", "no name"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(loadsave::saveString("{}", c.name)) << c.why;
        EXPECT_FALSE(loadsave::loadTable(c.name).has_value()) << c.why;
    }
    // Both climbing names would resolve to this one path, because the documents folder lies
    // directly under data.
    EXPECT_FALSE(fs::exists(root_ / "data" / "outside.json"));
}

TEST_F(LoadSave, UnknownFolderIsAProgrammingError) {
    const auto bogus = static_cast<Folder>(42);
    // Turns the outcome of a call into text, so one comparison checks both the exception type and
    // its message. An exception of another type is not caught here and fails the test.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { (void)loadsave::saveString("x", "x.json", bogus); }),
              "Attempted to save a table to an invalid location");
    EXPECT_EQ(message([&] { (void)loadsave::saveTable(Json::object(), "x.json", bogus); }),
              "Attempted to save a table to an invalid location");
    EXPECT_EQ(message([&] { (void)loadsave::loadTable("x.json", bogus); }),
              "Attempted to load a table from an invalid location");
}

}  // namespace
