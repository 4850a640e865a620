/*
 * Checks the tables and settings behind data/appData.h: images and strings of a language, fonts,
 * audio samples and remote addresses. loadLanguage fills the shared ASSETS and LANGUAGE tables and
 * returns the scale, so a test loads first and then reads entries through findAsset. The loaded
 * tables, the server host and the web site outlive a single test, so each of the two fixtures puts
 * its own share back in TearDown. The sample table is only read and needs no fixture.
 */
#include "data/appData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "support/AssetNames.h"

namespace {

class WorkingTables : public ::testing::Test {
protected:
    void TearDown() override { data::resetWorkingTables(); }
};

// The scale is the content width divided by 320, so 360 gives 1.125 and 768 gives 2.4. Both sides
// of an image grow by the same factor, while size keeps the unscaled numbers of the row.
TEST_F(WorkingTables, AssetsAreScaledToTheContentWidth) {
    const struct {
        double contentWidth;
        double scale;
    } cases[] = {{320, 1}, {375, 375.0 / 320}, {360, 1.125}, {384, 1.2}, {768, 2.4}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(data::loadLanguage("default", c.contentWidth), c.scale);
        // The loop below goes from rows to assets only, so it would not notice an extra asset. The
        // equal counts cover that direction.
        ASSERT_EQ(data::ASSETS.size(), data::imageAssetRows().size());
        for (const data::AssetRow& row : data::imageAssetRows()) {
            const data::Asset* asset = data::findAsset(row.name);
            ASSERT_NE(asset, nullptr) << row.name;
            EXPECT_EQ(asset->name, row.file);
            EXPECT_EQ(asset->size, (data::Size{row.width, row.height})) << row.name;
            EXPECT_DOUBLE_EQ(asset->scale, c.scale) << row.name;
            EXPECT_DOUBLE_EQ(asset->scaledSize.width, row.width * c.scale) << row.name;
            EXPECT_DOUBLE_EQ(asset->scaledSize.height, row.height * c.scale) << row.name;
        }
    }
    data::loadLanguage("default", 375);
    // 375 / 320 is 1.171875, and 160 times that is 187.5: the scaled width keeps its fraction and
    // is not rounded.
    EXPECT_DOUBLE_EQ(data::findAsset("FingerIcon")->scaledSize.width, 187.5);
}

TEST_F(WorkingTables, ReloadingReplacesTheScaleAndTheTableOfLanguagesStaysUnscaled) {
    data::loadLanguage("default", 640);
    // The second load must start again from the unscaled sizes. Scaling what the 640 load left
    // behind would give 2 here, not 1.
    data::loadLanguage("default", 320);
    EXPECT_DOUBLE_EQ(data::findAsset("head")->scale, 1);
    const data::Asset& original = data::SMR_languages().content.at("default").images.at("head");
    EXPECT_DOUBLE_EQ(original.scaledSize.width, 0);
}

TEST_F(WorkingTables, UnusableWidthScalesByOne) {
    // NaN fails every ordered comparison and infinity is greater than zero, so a plain test for
    // width <= 0 would let both through.
    for (double width :
         {0.0, -320.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_DOUBLE_EQ(data::loadLanguage("default", width), 1) << width;
        EXPECT_DOUBLE_EQ(data::findAsset("FingerIcon")->scaledSize.width, 160);
    }
}

TEST_F(WorkingTables, DefaultLanguageFillsTheStringsAndOtherLanguagesCarryNone) {
    data::loadLanguage("default", 320);
    EXPECT_EQ(data::LANGUAGE.at("appTitle"), "Strumora");
    EXPECT_EQ(data::LANGUAGE.size(), 6u);

    const auto& languages = data::SMR_languages().content;
    EXPECT_EQ(languages.size(), 7u);
    for (const auto& [key, language] : languages) {
        EXPECT_EQ(language.flag, "flag.png") << key;
        if (key == "default") continue;
        EXPECT_TRUE(language.strings.empty()) << key;
        EXPECT_TRUE(language.images.empty()) << key;
    }
    // The default load above filled both tables, so finding them empty now shows that a load
    // replaces the old entries and does not merge into them.
    data::loadLanguage("french", 320);
    EXPECT_TRUE(data::LANGUAGE.empty());
    EXPECT_TRUE(data::ASSETS.empty());
    data::loadLanguage("klingon", 320);
    EXPECT_TRUE(data::ASSETS.empty());
}

// Every image the screens name must be in the table, or a screen shows a hole.
TEST_F(WorkingTables, EveryImageTheScreensNameIsAnAsset) {
    data::loadLanguage("default", 320);
    for (const std::string& name : test_assets::allAssetNames())
        EXPECT_NE(data::findAsset(name), nullptr) << name;
}

TEST_F(WorkingTables, FontTableHasEveryRole) {
    data::buildFontTable();
    for (const char* role : {"title", "button", "tableRow", "normal", "bold", "script", "scriptLight",
                             "scriptBold", "fallback", "fallbackBold"}) {
        // A missing role has to end the test here, because at() in the next line would throw for
        // it.
        ASSERT_TRUE(data::FONT.contains(role)) << role;
        EXPECT_TRUE(data::FONT.at(role).starts_with("fonts/")) << role;
    }
}

// The index counts semitones up from D3: C4 is 10 above it, A4 is 19 and E6 is 38, which makes 39
// notes with both ends. Keys write a sharp as "s", file names as "#".
TEST(SampleTable, NotesRunFromD3ToE6WithSharpsSpelledTwoWays) {
    const data::SampleTable& audio = data::SMR_audio();
    ASSERT_EQ(audio.notes.size(), 39u);
    const std::string ext(data::SAMPLE_EXTENSION);
    const struct {
        std::size_t index;
        const char* key;
        std::string file;
    } cases[] = {
        {0, "D3", "audio/D3" + ext},    {1, "Ds3", "audio/D#3" + ext},  {9, "B3", "audio/B3" + ext},
        {10, "C4", "audio/C4" + ext},   {11, "Cs4", "audio/C#4" + ext}, {19, "A4", "audio/A4" + ext},
        {20, "As4", "audio/A#4" + ext}, {23, "Cs5", "audio/C#5" + ext}, {33, "B5", "audio/B5" + ext},
        {37, "Ds6", "audio/D#6" + ext}, {38, "E6", "audio/E6" + ext},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audio.notes[c.index].key, c.key);
        EXPECT_EQ(audio.notes[c.index].file, c.file);
    }
    // A set drops repeats, so 39 entries in each mean that no two notes share a key or a file.
    std::set<std::string> keys, files;
    for (const auto& note : audio.notes) {
        keys.insert(note.key);
        files.insert(note.file);
    }
    EXPECT_EQ(keys.size(), 39u);
    EXPECT_EQ(files.size(), 39u);
    EXPECT_TRUE(audio.chords.empty());
    ASSERT_EQ(audio.misc.size(), 2u);
    EXPECT_EQ(audio.misc[0].key, "progressionBeat");
    EXPECT_EQ(audio.misc[0].file, "audio/stick" + ext);
    EXPECT_EQ(audio.misc[1].key, "metronomeAccent");
    EXPECT_EQ(audio.misc[1].file, "audio/stick_accent" + ext);
}

class RemoteAddresses : public ::testing::Test {
protected:
    // WithoutAHostEveryAddressIsEmpty reads the addresses before it sets a host, so one left over
    // from another test would break it.
    void TearDown() override {
        data::setServerHost("");
        data::setWebsite("");
    }
};

TEST_F(RemoteAddresses, WithoutAHostEveryAddressIsEmpty) {
    EXPECT_EQ(data::SMR_allAppDatatUrl(), "");
    EXPECT_EQ(data::SMR_videoChannelListUrl(), "");
    EXPECT_EQ(data::SMR_communityDatabaseUrl(), "");
    EXPECT_EQ(data::SMR_networkAvailableTest(), "");
    EXPECT_EQ(data::SMR_privacyPolicyUrl(), "");
    // Nothing remains of this host once blanks and slashes are taken off, so it has to count as no
    // host and must not yield a bare scheme with a path behind it.
    data::setServerHost("  /  ");
    EXPECT_EQ(data::SMR_allAppDatatUrl(), "");
}

TEST_F(RemoteAddresses, HostIsJoinedToTheFixedPaths) {
    // A host without a scheme gets https, and a given http is kept. Surrounding white space and
    // trailing slashes go, since the fixed paths begin with a slash of their own.
    const std::pair<const char*, const char*> hosts[] = {
        {"https://uke.example.org", "https://uke.example.org"},
        {"uke.example.org", "https://uke.example.org"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {" http://127.0.0.1:8080// \n", "http://127.0.0.1:8080"},
    };
    for (const auto& [host, base] : hosts) {
        data::setServerHost(host);
        EXPECT_EQ(data::SMR_allAppDatatUrl(), std::string(base) + "/app/resource/SMR_APP_DATA.json") << host;
    }
    data::setServerHost("https://uke.example.org");
    EXPECT_EQ(data::SMR_videoChannelListUrl(),
              "https://uke.example.org/app/resource/SMR_YOUTUBE_VIDEO_LIST.json");
    EXPECT_EQ(data::SMR_communityDatabaseUrl(), "https://uke.example.org/app/resource/SMR_CLUB_DATA.json");
    EXPECT_EQ(data::SMR_networkAvailableTest(), "https://uke.example.org/app/resource/network.json");
    EXPECT_EQ(data::SMR_privacyPolicyUrl(), "") << "the web site is a setting of its own";
    data::setWebsite("https://www.example.org/");
    EXPECT_EQ(data::SMR_privacyPolicyUrl(), "https://www.example.org/privacy-policy/");
}

}  // namespace
