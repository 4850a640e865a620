// Imported songs are checked, converted and stored one file per song; a failed import stores
// nothing; the song list reads the shipped and the imported songs.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "modules/shell/commandLine.h"
#include "modules/shell/songStore.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

class SongStore : public ::testing::Test {
protected:
    fs::path root;
    fs::path resourcesBefore;

    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("song-store-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "resources" / "songs");
        platform::setDataRoot(root / "data");
        resourcesBefore = platform::folderPath(platform::Folder::Resource);
        platform::setResourceRoot(root / "resources");
        write(root / "resources" / "songs" / "shipped.cho", "{title: Shipped}\n[C]la\n");
    }
    void TearDown() override {
        platform::resetDataRootToDefault();
        platform::setResourceRoot(resourcesBefore);
        fs::remove_all(root);
    }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path source(const std::string& name, const std::string& bytes) {
        const fs::path path = root / name;
        write(path, bytes);
        return path;
    }
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(song_store::importedSongsFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SongStore, ImportsStoreOneCheckedFilePerSong) {
    const auto first =
        song_store::importSongFile(source("a.cho", "{title: Red River / Valley}\n[A]From this"));
    EXPECT_TRUE(first.stored);
    EXPECT_EQ(first.message, "Imported 'Red River / Valley' as Red-River-Valley.cho");
    EXPECT_EQ(platform::readFile(first.storedAs), "{title: Red River / Valley}\n[A]From this");
    // The same text again is not stored twice; another song of the same title gets a number.
    EXPECT_TRUE(
        song_store::importSongFile(source("b.cho", "{title: Red River / Valley}\n[A]From this")).stored);
    EXPECT_TRUE(song_store::importSongFile(source("c.chopro", "{title: Red River Valley}\n[D]Other")).stored);
    // Chords over words are converted, named after the file.
    const auto plain = song_store::importSongFile(source("Down Low.txt", "G     C\nDown low\n"));
    EXPECT_TRUE(plain.stored);
    EXPECT_EQ(platform::readFile(plain.storedAs), "{title: Down Low}\n[G]Down l[C]ow\n");
    EXPECT_EQ(storedNames(),
              (std::vector<std::string>{"Down-Low.cho", "Red-River-Valley-2.cho", "Red-River-Valley.cho"}));
}

TEST_F(SongStore, AFailedImportStoresNothing) {
    struct Case {
        fs::path file;
        const char* message;
    };
    const Case cases[] = {
        {source("pic.cho", std::string("\x89PNG\0\0\0", 7)),
         "pic.cho: the file is not text (it holds binary bytes); nothing was imported"},
        {source("words.txt", "only words\nhere\n"), "words.txt: no lines look like a song"},
        {source("big.cho", std::string(1024 * 1024 + 1, 'x')), "the file is over 1 MiB"},
        {root / "missing.cho", "missing.cho: cannot be read"},
    };
    for (const Case& c : cases) {
        const auto result = song_store::importSongFile(c.file);
        EXPECT_FALSE(result.stored);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    EXPECT_TRUE(storedNames().empty());
    // Latin-1 is converted, with a note.
    const auto latin = song_store::importSongFile(source("cafe.cho", "{title: Caf\xE9}\n[C]la\n"));
    EXPECT_TRUE(latin.stored);
    EXPECT_NE(latin.message.find("cafe.cho: the file is not UTF-8; read as Latin-1 and converted"),
              std::string::npos);
    EXPECT_EQ(platform::readFile(latin.storedAs), "{title: Caf\xC3\xA9}\n[C]la\n");
}

TEST_F(SongStore, TheListReadsShippedAndImportedSongs) {
    ASSERT_TRUE(song_store::importSongFile(source("x.cho", "{title: Mine}\n[G]mine")).stored);
    write(song_store::importedSongsFolder() / "broken.cho", std::string("\0\0\0", 3));
    write(song_store::importedSongsFolder() / "notes.md", "[C]not a song file");
    const std::vector<ukecode::SongListEntry> list = ukecode::buildSongList(song_store::loadSongFiles());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, "Mine");
    EXPECT_TRUE(list[0].imported);
    EXPECT_EQ(list[1].title, "Shipped");
    EXPECT_FALSE(list[1].imported);
    // Only imported songs may be deleted.
    EXPECT_FALSE(song_store::deleteImportedSong(list[1].file));
    EXPECT_TRUE(fs::exists(list[1].file));
    EXPECT_TRUE(song_store::deleteImportedSong(list[0].file));
    EXPECT_FALSE(fs::exists(list[0].file));
}

TEST(ShellCommandLineImport, ImportTakesAFile) {
    const char* argv[] = {"strumora", "--import", "a.cho", "--headless", "--import", "b.txt"};
    const ShellCommandLine line = parseShellCommandLine(6, argv);
    EXPECT_EQ(line.imports, (std::vector<std::string>{"a.cho", "b.txt"}));
    EXPECT_EQ(line.engineArguments, (std::vector<std::string>{"strumora", "--headless"}));
    const char* missing[] = {"strumora", "--import"};
    EXPECT_EQ(parseShellCommandLine(2, missing).error,
              "option --import needs a song file (ChordPro or chords over words)");
}

}  // namespace
