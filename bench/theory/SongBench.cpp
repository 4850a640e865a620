#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ukecode/theory/Song.h"
#include "ukecode/theory/SongChords.h"
#include "ukecode/theory/SongList.h"

namespace {

// A song of about `lines` lines: verses and choruses of eight chords a line, a tab and a grid.
std::string songText(int number, int lines) {
    std::string text = "{title: Song " + std::to_string(number) + "}\n{artist: Artist " +
                       std::to_string(number % 37) + "}\n{key: G}\n{time: 3/4}\n{tempo: 96}\n";
    int written = 5;
    while (written < lines) {
        text += "{start_of_verse: Verse}\n";
        for (int i = 0; i < 8; ++i)
            text +=
                "[G]Oh the [Em]river runs [C]down to the [D7]sea and the [G]willow [Am7]bends to the "
                "[D]water "
                "[G/B]low\n";
        text +=
            "{end_of_verse}\n{soc}\n[C]Sing it [G]loud and [D]sing it [G]long\n[Em]all the [C]way [D]home\n"
            "{eoc}\n{chorus}\n{sot}\nA|--0--2--3--|\nE|-----------|\n{eot}\n{sog}\n| G . . | C . . |\n{eog}\n"
            "{c: again}\n";
        written += 22;
    }
    return text;
}

// Reading a 400-line song and laying out each lyrics line for a 320-point phone (about 40
// characters of the sheet's face), as the song screen does when it opens.
void parseAndLayOutSong(benchmark::State& state) {
    const std::string text = songText(1, 400);
    for (auto _ : state) {
        const ukecode::ParsedSongs parsed = ukecode::parseChordPro(text);
        std::size_t rows = 0;
        for (const ukecode::SongSection& section : parsed.songs[0].sections)
            for (const ukecode::SongLine& line : section.lines)
                if (line.kind == ukecode::SongLineKind::Lyrics)
                    rows += ukecode::layOutLyrics(line.segments, 40, 1, ukecode::codePointWidth).size();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(parseAndLayOutSong)->Unit(benchmark::kMicrosecond);

// The strip of chord diagrams of a song: one search per chord for the tuning and capo.
void songDiagrams(benchmark::State& state) {
    const ukecode::Song song = ukecode::parseChordPro(songText(1, 400)).songs[0];
    for (auto _ : state) benchmark::DoNotOptimize(ukecode::songChordDiagrams(song, "standard", 2));
}
BENCHMARK(songDiagrams)->Unit(benchmark::kMicrosecond);

void capoSuggestion(benchmark::State& state) {
    const ukecode::Song song = ukecode::parseChordPro(songText(1, 400)).songs[0];
    for (auto _ : state) benchmark::DoNotOptimize(ukecode::suggestCapo(song, "standard", 3));
}
BENCHMARK(capoSuggestion)->Unit(benchmark::kMicrosecond);

std::vector<ukecode::SongFile> library() {
    std::vector<ukecode::SongFile> files;
    for (int i = 0; i < 1000; ++i)
        files.push_back({"song" + std::to_string(i) + ".cho", songText(i, 40), i % 3 == 0});
    return files;
}

// A library of 1,000 songs of 40 lines read and sorted into the song list.
void listThousandSongs(benchmark::State& state) {
    const std::vector<ukecode::SongFile> files = library();
    for (auto _ : state) benchmark::DoNotOptimize(ukecode::buildSongList(files));
}
BENCHMARK(listThousandSongs)->Unit(benchmark::kMillisecond);

// A search of that list by two words of the lyrics, one of them found nowhere.
void searchThousandSongs(benchmark::State& state) {
    const std::vector<ukecode::SongListEntry> list = ukecode::buildSongList(library());
    for (auto _ : state) benchmark::DoNotOptimize(ukecode::searchSongList(list, "willow nowhere"));
}
BENCHMARK(searchThousandSongs)->Unit(benchmark::kMicrosecond);

}  // namespace
