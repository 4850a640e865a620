// The Songs tool: the shipped songs listed by title, a song's sheet with its chords, transposition
// and capo remembered per song, the song's capo on the instrument only while it is open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ScreensApp.h"
#include "modules/shell/appGlobals.h"
#include "modules/wtf_02/wtf_02.h"
#include "platform/Text.h"
#include "platform/widgets/Alert.h"
#include "platform/widgets/ScrollView.h"
#include "ukecode/theory/Uke.h"

namespace {

class SongsScreen : public ::testing::Test {
protected:
    SongsScreen() {
        EXPECT_TRUE(app.startToTitle());
        EXPECT_TRUE(app.openFromTitle("tools_lt", "scenes.toolsMenu"));
        // The Songs entry is below the first page of the menu.
        for (int i = 0; i < 2; ++i) {
            app.harness().drag(180, 600, 180, 100, 400, 10);
            app.advance(800);
        }
        EXPECT_TRUE(app.tapTo("songs_lt", "scenes.songs"));
    }

    void tap(const char* id) {
        ASSERT_TRUE(app.harness().tap(id)) << id;
        app.advance(100);
    }
    std::string text(const char* id) {
        auto found = std::dynamic_pointer_cast<platform::Text>(app.harness().find(id));
        return found ? found->text() : "";
    }

    ScreensApp app;
};

TEST_F(SongsScreen, TheSheetTransposesAndRemembersPerSong) {
    // Sorted by title: Amazing Grace first, in G.
    tap("song1");
    EXPECT_EQ(text("songFacts"), "Key G");
    EXPECT_EQ(text("chord1"), "G");
    tap("transposeUp");
    EXPECT_EQ(text("chord1"), "Ab");  // a flat key
    EXPECT_EQ(text("songFacts"), "Key Ab   Transposed +1");
    tap("back");
    EXPECT_EQ(app.settledScene(), "scenes.songs");
    tap("song1");
    EXPECT_EQ(text("chord1"), "Ab");
}

// The strip draws each chord's shape; a tap on a chord strums it, a hold shows all its fingerings.
TEST_F(SongsScreen, ChordsAreDrawnStrummedAndHeldForTheirFingerings) {
    ASSERT_TRUE(MY_UKE);
    tap("song1");  // Amazing Grace: G first, 0232, one dot on strings 2, 3 and 4, string 1 open
    auto diagram = std::dynamic_pointer_cast<platform::Group>(app.harness().find("stripChord1"));
    ASSERT_TRUE(diagram);
    const auto nameOf = [](const std::shared_ptr<platform::Group>& group) {
        auto name = group ? std::dynamic_pointer_cast<platform::Text>(group->findById("name")) : nullptr;
        return name ? name->text() : "";
    };
    EXPECT_EQ(nameOf(diagram), "G");
    EXPECT_FALSE(diagram->findById("string1"));
    const auto dotX = [&](const char* id) { return diagram->findById(id)->contentBounds().center().x; };
    EXPECT_LT(dotX("string2"), dotX("string4"));

    // A tap strums the shape down from the G string, each note placed by frame.
    app.clearSounds();
    tap("stripChord1");
    app.advance(300);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"G4", "D4", "G4", "B4"}));
    app.clearSounds();
    tap("chord1");  // the same chord, in the sheet
    app.advance(300);
    EXPECT_EQ(app.soundNames().size(), 4u);

    // Held: every fingering, the shown one among them; a tap closes them, and nothing sounded.
    app.clearSounds();
    const platform::Point at = app.harness().find("stripChord1")->contentBounds().center();
    app.harness().touch(platform::TouchPhase::Began, at.x, at.y);
    app.advance(700);
    app.harness().touch(platform::TouchPhase::Ended, at.x, at.y);
    app.advance(100);
    EXPECT_TRUE(app.soundNames().empty());
    EXPECT_EQ(text("fingeringsTitle").substr(0, 3), "G: ");
    EXPECT_TRUE(app.harness().find("fingering4"));
    EXPECT_EQ(nameOf(app.harness().findAs<platform::Group>("fingering1")), "0232");
    tap("fingeringsTitle");
    EXPECT_FALSE(app.harness().find("fingerings"));

    // Left-handed, the strings are drawn the other way round.
    MY_UKE->setLeftHandMode(true);
    tap("transposeUp");
    tap("transposeDown");
    diagram = std::dynamic_pointer_cast<platform::Group>(app.harness().find("stripChord1"));
    ASSERT_TRUE(diagram);
    EXPECT_GT(dotX("string2"), dotX("string4"));
    MY_UKE->setLeftHandMode(false);
}

// The back key (Android's back, the browser's back gesture) steps back one thing at a time: the
// held chord's fingerings, then the song, then the tool.
TEST_F(SongsScreen, TheBackKeyClosesTheFingeringsThenTheSong) {
    tap("song1");
    const platform::Point at = app.harness().find("chord1")->contentBounds().center();
    app.harness().touch(platform::TouchPhase::Began, at.x, at.y);
    app.advance(700);
    app.harness().touch(platform::TouchPhase::Ended, at.x, at.y);
    app.advance(100);
    ASSERT_TRUE(app.harness().find("fingerings"));
    const auto back = [&] {
        app.harness().pressKey("back");
        app.advance(800);
    };
    back();
    EXPECT_FALSE(app.harness().find("fingerings"));
    EXPECT_TRUE(app.harness().find("songSheet"));
    EXPECT_EQ(app.settledScene(), "scenes.songs");
    back();
    EXPECT_FALSE(app.harness().find("songSheet"));
    EXPECT_TRUE(app.harness().find("song1"));
    EXPECT_EQ(app.settledScene(), "scenes.songs");
    back();
    EXPECT_EQ(app.settledScene(), "scenes.toolsMenu");
}

// Comments in italics, a tab block in one monospaced size that fits the screen, grids as bars.
TEST_F(SongsScreen, CommentsTabsAndGridsHaveTheirOwnLook) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "look.cho";
    std::ofstream(file) << "{title: Zz Look}\n{c: Slowly}\n{sot}\n"
                           "A|--0--2--3--5--7--8--10--12--10--8--7--5--3--2--0--2--3--5--7--|\n"
                           "E|--0--|\n{eot}\n{sog}\n"
                           "| C . . . | G . . . | Am . . . | F . . . | C . . . | G7 . . . |\n{eog}\n";
    ASSERT_TRUE(app.engine().injectFileDrop(file.string()));
    app.advance(100);
    ASSERT_TRUE(platform::alerts().answer(1));  // "Imported ..."
    app.advance(100);
    app.harness().drag(180, 600, 180, 100, 400, 10);
    app.advance(800);
    tap("song13");
    tap("larger");
    tap("larger");
    tap("larger");
    const auto textObject = [&](const char* id) { return app.harness().findAs<platform::Text>(id); };
    ASSERT_TRUE(textObject("comment1"));
    EXPECT_EQ(textObject("comment1")->font(), "fonts/DejaVuSans-Oblique.ttf");
    const double right = app.harness().find("songSheet")->contentBounds().xMax;
    for (const char* id : {"tab1", "tab2"}) {
        auto tab = textObject(id);
        ASSERT_TRUE(tab) << id;
        EXPECT_EQ(tab->font(), "fonts/DejaVuSansMono.ttf");
        EXPECT_EQ(tab->fontSize(), textObject("tab1")->fontSize()) << "the columns line up";
        EXPECT_LE(tab->contentBounds().xMax, right) << id;
    }
    // Six bars do not fit one row at this size: they wrap, each chord inside the screen and
    // right of the bar line before it; a grid chord is strummed by a tap like any other.
    std::set<double> rows;
    for (const char* id : {"chord1", "chord2", "chord3", "chord4", "chord5", "chord6"}) {
        auto chord = textObject(id);
        ASSERT_TRUE(chord) << id;
        EXPECT_LE(chord->contentBounds().xMax, right) << id;
        rows.insert(chord->contentBounds().yMin);
    }
    EXPECT_GT(rows.size(), 1u);
    EXPECT_EQ(textObject("chord6")->text(), "G7");
    app.clearSounds();
    tap("chord6");
    app.advance(300);
    EXPECT_EQ(app.soundNames(), (std::vector<std::string>{"G4", "D4", "F4", "B4"}));
}

// Export prints the sheet as shown to the documents folder and says where; a failed write says
// why and claims nothing.
TEST_F(SongsScreen, ExportWritesThePdfAndSaysWhere) {
    tap("song1");
    tap("transposeUp");
    tap("export");
    const std::filesystem::path pdf = app.documents("Amazing-Grace.pdf");
    const platform::AlertRecord* alert = platform::alerts().current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Sheet exported");
    EXPECT_NE(alert->message.find(pdf.string()), std::string::npos) << alert->message;
    EXPECT_EQ(readText(pdf).substr(0, 5), "%PDF-");
    ASSERT_TRUE(platform::alerts().answer(1));

    // A folder where the file goes makes the write fail; once it is gone, a second export works.
    std::filesystem::remove(pdf);
    std::filesystem::create_directory(pdf);  // a folder where the file goes: the write fails
    tap("export");
    alert = platform::alerts().current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Export failed");
    EXPECT_NE(alert->message.find("could not be written to " + pdf.string()), std::string::npos)
        << alert->message;
    ASSERT_TRUE(platform::alerts().answer(1));
    std::filesystem::remove(pdf);
    tap("export");
    EXPECT_EQ(readText(pdf).substr(0, 5), "%PDF-");
}

TEST_F(SongsScreen, TheCapoSuggestionIsAppliedAndTheOldCapoComesBack) {
    ASSERT_TRUE(MY_UKE);
    const int before = MY_UKE->getCapo();
    // When the Saints, in Bb, is the last of the twelve.
    app.harness().drag(180, 600, 180, 100, 400, 10);
    app.advance(800);
    tap("song12");
    EXPECT_EQ(text("chord1"), "Bb");
    tap("capoSuggestion");
    EXPECT_EQ(MY_UKE->getCapo(), 1);
    EXPECT_EQ(text("chord1"), "A");  // A shapes over capo 1 sound Bb
    tap("back");
    EXPECT_EQ(MY_UKE->getCapo(), before);
}

TEST_F(SongsScreen, ADroppedFileIsImportedAndListed) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "dropped.txt";
    std::ofstream(file) << "Zither Tune\n\nC        G\nAll night long\n";
    // The player is told what became of each file, in an alert that names the song or the file.
    const auto said = [&](const std::string& title, const std::string& message) {
        const platform::AlertRecord* alert = platform::alerts().current();
        EXPECT_TRUE(alert && alert->title == title && alert->message == message)
            << (alert ? alert->title + " / " + alert->message : "no alert");
        if (alert) {
            EXPECT_TRUE(platform::alerts().answer(1));
        }
        app.advance(100);
    };
    EXPECT_TRUE(app.engine().injectFileDrop(file.string()));
    app.advance(100);
    EXPECT_TRUE(app.logged("songs: Imported 'Zither Tune' as Zither-Tune.cho"));
    said("Imported \u201CZither Tune\u201D", "It is in your song list.");
    EXPECT_TRUE(app.engine().injectFileDrop(file.string()));
    app.advance(100);
    said("Already in your songs", "\u201CZither Tune\u201D is already in your song list.");
    // Sorted last, marked as imported.
    auto row = std::dynamic_pointer_cast<wtf_02::TextButton>(app.harness().find("song13"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->label(), "Zither Tune  \u2022");
    // A file that is no song is refused and the list stays.
    const std::filesystem::path bad = std::filesystem::path(::testing::TempDir()) / "bad.cho";
    std::ofstream(bad, std::ios::binary) << std::string("\0\1\2", 3);
    EXPECT_TRUE(app.engine().injectFileDrop(bad.string()));
    app.advance(100);
    EXPECT_TRUE(
        app.logged("songs: bad.cho: the file is not text (it holds binary bytes); nothing was imported"));
    said("Not imported", "bad.cho: the file is not text (it holds binary bytes); nothing was imported.");
    EXPECT_FALSE(app.harness().find("song14"));
    // Only the imported song can be deleted, and only once the player confirms.
    EXPECT_FALSE(app.harness().find("delete1"));
    app.harness().drag(180, 600, 180, 100, 400, 10);  // the last row comes up
    app.advance(800);
    tap("delete13");
    ASSERT_TRUE(platform::alerts().current());
    ASSERT_TRUE(platform::alerts().answer(2));  // Cancel
    EXPECT_TRUE(app.harness().find("song13"));
    tap("delete13");
    ASSERT_TRUE(platform::alerts().answer(1));  // Delete
    app.advance(100);
    EXPECT_FALSE(app.harness().find("song13"));
    EXPECT_FALSE(std::filesystem::exists(app.documents("songs/Zither-Tune.cho")));
}

TEST_F(SongsScreen, AutoscrollRunsAtTheSongsPaceUntilPaused) {
    tap("song1");  // Amazing Grace, 3/4 at 80
    auto sheet = std::dynamic_pointer_cast<platform::ScrollView>(app.harness().find("songSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->contentPosition().y, 0);
    tap("autoscroll");
    app.advance(2000);
    const double after2s = sheet->contentPosition().y;
    EXPECT_LT(after2s, 0);
    tap("scrollFaster");
    app.advance(2000);
    // Faster: more than the first two seconds' travel in the next two.
    EXPECT_LT(sheet->contentPosition().y - after2s, after2s);
    tap("autoscroll");  // pause
    const double paused = sheet->contentPosition().y;
    app.advance(1000);
    EXPECT_EQ(sheet->contentPosition().y, paused);
}

// With the click on, the metronome plays along with the scrolling at its pace: Amazing Grace's
// 3/4 at 80, then 100 once faster, accented on one; nothing once paused or with the click off.
TEST_F(SongsScreen, TheMetronomeClicksAlongWhileScrolling) {
    tap("song1");
    tap("click");
    app.clearSounds();
    const double start = app.harness().now();
    tap("autoscroll");
    app.advance(2400);
    std::vector<std::string> got;
    const auto heard = [&] {
        got.clear();
        for (const PlayedSound& s : app.sounds())
            if (s.name == "progressionBeat" || s.name == "metronomeAccent")
                got.push_back(std::to_string(std::lround((s.timeMs - start) / 10) * 10) +
                              (s.name == "metronomeAccent" ? " A" : ""));
        return got;
    };
    ASSERT_GE(heard().size(), 4u);
    const long first = std::stol(got[0]);
    EXPECT_EQ(got[0].back(), 'A');
    EXPECT_EQ(std::stol(got[1]) - first, 750);
    EXPECT_EQ(std::stol(got[2]) - first, 1500);
    EXPECT_EQ(got[3], std::to_string(first + 2250) + " A");
    tap("scrollFaster");
    const std::size_t before = heard().size();
    app.advance(3000);
    heard();
    ASSERT_GE(got.size(), before + 3);
    EXPECT_EQ(std::stol(got[before + 2]) - std::stol(got[before + 1]), 600);
    tap("autoscroll");  // pause
    const std::size_t paused = heard().size();
    app.advance(2000);
    EXPECT_EQ(heard().size(), paused);
    tap("click");  // off: scrolling is silent
    tap("autoscroll");
    app.advance(2000);
    EXPECT_EQ(heard().size(), paused);
}

TEST_F(SongsScreen, TheSearchKeepsTheSongsWithEveryWord) {
    tap("songSearch");
    app.engine().injectText("sweet");
    app.advance(100);
    // Amazing Grace ("how sweet the sound") and Swing Low, Sweet Chariot.
    EXPECT_TRUE(app.harness().find("song1"));
    EXPECT_TRUE(app.harness().find("song10"));
    EXPECT_FALSE(app.harness().find("song2"));
    app.engine().injectText(" chariot");
    app.advance(100);
    EXPECT_FALSE(app.harness().find("song1"));
    tap("song10");
    EXPECT_EQ(text("chord1"), "E");
}

}  // namespace
