// strumora-cli listen over the fixed strums in listen/ (made by bench/listen's make_listen_corpus
// from the listening corpus) and the analysis's chord matching and messages.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "CliRun.h"
#include "audiofile/WavReader.h"
#include "ukecode/theory/StrumAnalysis.h"
#include "ukecode/theory/StrumStream.h"

namespace {

using clitest::json;
using clitest::run;
using clitest::runJson;

// Ends in a slash, so a file name can be appended directly.
const std::string FIXTURES = std::string(STRUMORA_TEST_SOURCE_DIR) + "/listen/";

// One recording and what the command must say about it. The arrays run from string 1 at index 0,
// and an empty note stands for a string that was not heard.
struct StrumCase {
    std::string file;
    std::vector<std::string> options;
    double onsetMs;  // where the generator put the first string
    bool match;
    std::string heard;
    std::array<const char*, 4> verdicts;
    std::array<const char*, 4> heardNotes;
    std::string line;
};

TEST(Listen, EachVerdictOfTheFixedStrums) {
    // The match flag and the chord heard are separate answers: with the C string muted, G E C
    // still reads as C, yet the strum does not match. One wrong string can also change the name: G
    // C E C# are notes of A7aug9, and G C E B those of C7M. For D minor, F#4 in place of F4 turns
    // the chord into D.
    const StrumCase cases[] = {
        {"standard-C-down-samples",
         {"--chord", "C"},
         312.5,
         true,
         "C",
         {"ok", "ok", "ok", "ok"},
         {"G4", "C4", "E4", "C5"},
         "C major — all four strings"},
        {"standard-C-up-additive-muted2",
         {"--chord", "C", "--frets", "0,0,0,3"},
         325.3,
         false,
         "C",
         {"ok", "missing", "ok", "ok"},
         {"G4", "", "E4", "C5"},
         "C major — the C string is missing"},
        {"standard-C-down-samples-high4",
         {"--chord", "C"},
         332.1,
         false,
         "A7aug9",
         {"ok", "ok", "ok", "wrong"},
         {"G4", "C4", "E4", "C#5"},
         "C major — the A string sounds C#: one fret too high"},
        // Cmaj7's shown voicing strummed for C: the A string a fret low.
        {"standard-C-down-samples-as-Cmaj7",
         {"--chord", "C"},
         299.8,
         false,
         "C7M",
         {"ok", "ok", "ok", "wrong"},
         {"G4", "C4", "E4", "B4"},
         "C major — the A string sounds B: one fret too low"},
        {"low-g-G7-down-additive",
         {"--chord", "G7", "--tuning", "low-g"},
         353.3,
         true,
         "G7",
         {"ok", "ok", "ok", "ok"},
         {"G3", "D4", "F4", "B4"},
         "G 7 — all four strings"},
        {"d-tuning-Dm-up-samples-high2",
         {"--chord", "Dm", "--tuning", "d-tuning"},
         369.5,
         false,
         "D",
         {"ok", "wrong", "ok", "ok"},
         {"A4", "F#4", "A4", "D5"},
         "D minor — the D string sounds F#: one fret too high"},
        // A doubled note (A4 on strings 1 and 4): only when it starts tells which string is silent.
        // The first string is muted, so the strum starts with the second, one spacing later.
        {"standard-F-down-samples-muted1",
         {"--chord", "F"},
         395.5,
         false,
         "F",
         {"missing", "ok", "ok", "ok"},
         {"", "C4", "F4", "A4"},
         "F major — the G string is missing"},
        // E4 an octave above the first string's E3, strummed up so that it sounds first: its own,
        // not the E3's partial.
        {"baritone-C-up-samples",
         {"--chord", "C", "--tuning", "baritone"},
         305.5,
         true,
         "C",
         {"ok", "ok", "ok", "ok"},
         {"E3", "G3", "C4", "E4"},
         "C major — all four strings"},
        {"baritone-Dm-down-samples",
         {"--chord", "Dm", "--tuning", "baritone"},
         310.7,
         true,
         "Dm",
         {"ok", "ok", "ok", "ok"},
         {"D3", "A3", "D4", "F4"},
         "D minor — all four strings"},
    };
    for (const StrumCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"listen", FIXTURES + c.file + ".wav"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const json answer = runJson(args);
        // Exactly one strum, so a chord whose strings sound one after another must not be split
        // into several.
        ASSERT_EQ(answer["strums"].size(), 1u);
        const json& strum = answer["strums"][0];
        // Times count from the start of the file, and 5 ms of error is allowed.
        EXPECT_NEAR(strum["ms"].get<double>(), c.onsetMs, 5);
        EXPECT_EQ(strum["match"], c.match);
        EXPECT_EQ(strum["heard"], c.heard);
        for (int s = 0; s < 4; ++s) {
            // Strings are numbered from 1 in the answer, while the arrays count from 0.
            EXPECT_EQ(strum["strings"][s]["string"], s + 1);
            EXPECT_EQ(strum["strings"][s]["verdict"], c.verdicts[static_cast<std::size_t>(s)])
                << "string " << s + 1;
            EXPECT_EQ(strum["strings"][s]["heard"], c.heardNotes[static_cast<std::size_t>(s)])
                << "string " << s + 1;
        }
        // Runs the same arguments again for the text answer, whose sentence must agree with the
        // JSON verdicts.
        const clitest::CliRun text = run(args);
        EXPECT_NE(text.out.find(c.line), std::string::npos) << text.out;
    }
}

struct Recording {
    double sampleRate = 0;
    std::vector<float> samples;
};

// Loads a whole file into memory, 4096 at a time, with each read appending to the samples. A
// failed open is reported with EXPECT because gtest's ASSERT cannot be used in a function that
// returns a value; the progression test therefore asserts that samples arrived.
Recording readWav(const std::string& path) {
    audiofile::WavReader reader;
    Recording recording;
    EXPECT_TRUE(reader.open(path)) << reader.error();
    recording.sampleRate = reader.format().sampleRate;
    while (reader.read(recording.samples, 4096) > 0) {
    }
    return recording;
}

// A 16-bit mono WAV file of the samples.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, double rate) {
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, as WAV requires: put(16, 4) gives the bytes 16, 0, 0, 0.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a sample.
    put(static_cast<std::uint32_t>(36 + 2 * samples.size()), 4);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM (1), one channel, the sample rate, then the bytes per
    // second, 2 bytes per frame and 16 bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4), put(2, 2), put(16, 2);
    out.write("data", 4);
    put(static_cast<std::uint32_t>(2 * samples.size()), 4);
    // Samples must lie within -1 to 1, which become -32767 to 32767; larger values do not fit 16
    // bits. Going through the signed type keeps the two's complement pattern, so -1 is stored as
    // 0xFFFF.
    for (float v : samples)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))), 2);
}

// Two bars of C then Cmaj7, one beat a bar at 90 bpm after a two-beat count-in: the fourth bar's
// change comes late (C strummed again where Cmaj7 is due); one strum is 40 ms late, one 40 ms early.
TEST(Listen, ProgressionTimesEachStrumAndCountsTheMissedChanges) {
    const Recording c = readWav(FIXTURES + "standard-C-down-samples.wav");
    const Recording cmaj7 = readWav(FIXTURES + "standard-C-down-samples-as-Cmaj7.wav");
    ASSERT_FALSE(c.samples.empty() || cmaj7.samples.empty());
    const double rate = c.sampleRate, beatMs = 60000.0 / 90;
    // Six beats of 666.7 ms, two of count-in and four bars of one beat, make 4 seconds of silence
    // to place the strums in.
    std::vector<float> recording(static_cast<std::size_t>(rate * 6 * beatMs / 1000), 0.0f);
    // Each strum from its onset on (312.5 and 299.8 ms into its file), placed at beat + shift.
    auto place = [&](const Recording& strum, double onsetMs, int beat, double shiftMs) {
        // Skipping the sound before the onset puts the strum itself, not the start of its file, on
        // the beat. Beat 4 with a shift of -40 lands at 2666.7 - 40 = 2626.7 ms.
        const auto from = static_cast<std::size_t>(onsetMs / 1000 * rate);
        const auto at = static_cast<std::size_t>((beat * beatMs + shiftMs) / 1000 * rate);
        // Stops at the end of either recording. The samples are added, not assigned, so the tail
        // of one strum rings on under the next. As i starts at from, the unsigned index cannot
        // drop below zero.
        for (std::size_t i = from; i < strum.samples.size() && at + i - from < recording.size(); ++i)
            recording[at + i - from] += strum.samples[i];
    };
    // Beats count from 0 and the count-in takes 0 and 1, so the first bar is beat 2, at 1333.3 ms.
    place(c, 312.5, 2, 0);       // bar 1: C
    place(cmaj7, 299.8, 3, 40);  // bar 2: Cmaj7, 40 ms late
    place(c, 312.5, 4, -40);     // bar 3: C, 40 ms early
    place(c, 312.5, 5, 0);       // bar 4: C where Cmaj7 is due
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "strumora-listen-progression.wav";
    writeWav(path, recording, rate);

    // The tempo, beats and count-in must describe the recording built above, because each strum's
    // due chord and offset are reckoned from them.
    const json answer = runJson({"listen", path.string(), "--progression", "C Cmaj7", "--bpm", "90",
                                 "--beats", "1", "--count-in", "2"});
    // Removed before the first assertion that could leave the test early.
    std::filesystem::remove(path);
    const json& strums = answer["strums"];
    ASSERT_EQ(strums.size(), 4u);
    // The answer spells Cmaj7 as C7M, so that is the name compared here.
    const char* due[] = {"C", "C7M", "C", "C7M"};
    const double offsets[] = {0, 40, -40, 0};
    const bool matches[] = {true, true, true, false};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strums[i]["due"], due[i]);
        EXPECT_NEAR(strums[i]["offset_ms"].get<double>(), offsets[i], 5);
        EXPECT_EQ(strums[i]["match"], matches[i]);
    }
    const json& summary = answer["summary"];
    EXPECT_EQ(summary["strums"], 4);
    // Three of the four strums match their due chord: 3 / 4 = 75 percent.
    EXPECT_EQ(summary["chords_right"], 75.0);
    EXPECT_NEAR(summary["mean_offset_ms"].get<double>(), 0, 3);
    // The offsets 0, 40, -40 and 0 have mean 0 and a deviation of sqrt(3200 / 4) = 28.3. Dividing
    // by 3 instead of 4 would give 32.7, outside the tolerance.
    EXPECT_NEAR(summary["sd_offset_ms"].get<double>(), 28.3, 3);
    EXPECT_EQ(summary["missed_changes"], 1);
}

TEST(Listen, BadInputIsRefusedWithTheReason) {
    const std::string file = FIXTURES + "standard-C-down-samples.wav";
    // Neither and both of --chord and --progression are refused with one message. So are three
    // frets and a fret of 18, which share theirs. In the last case the file is left out, and the
    // chord's value must not be taken for it.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"listen", file}, "either --chord or --progression"},
        {{"listen", file, "--chord", "C", "--progression", "C G"}, "either --chord or --progression"},
        {{"listen", file, "--chord", "H7"}, "unknown chord 'H7'"},
        {{"listen", file, "--chord", "C", "--frets", "0,0,3"}, "--frets needs four frets"},
        {{"listen", file, "--chord", "C", "--frets", "0,0,0,18"}, "--frets needs four frets"},
        {{"listen", file, "--progression", "C G"}, "--progression needs --bpm"},
        {{"listen", file, "--progression", "C G", "--bpm", "1000"},
         "--bpm needs a whole number from 20 to 300"},
        {{"listen", FIXTURES + "absent.wav", "--chord", "C"}, "cannot open"},
        {{"listen", "--chord", "C"}, "missing argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const clitest::CliRun result = run(c.args);
        EXPECT_EQ(result.status, cli::EXIT_BAD_INPUT);
        // The reason goes to the error stream alone; no part of an analysis may be printed before
        // the refusal.
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
}

TEST(Listen, SilenceHasNoStrum) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "strumora-listen-silence.wav";
    // One second of zeros at 44100 samples a second.
    writeWav(path, std::vector<float>(44100, 0.0f), 44100);
    // Silence is a valid recording, so the answer is an empty list and not an error.
    EXPECT_EQ(runJson({"listen", path.string(), "--chord", "C"})["strums"], json::array());
    EXPECT_EQ(run({"listen", path.string(), "--chord", "C"}).out, "No strum heard\n");
    std::filesystem::remove(path);
}

// Every chord of the book, heard as exactly its notes, is read as itself or as a chord of the same
// notes; weighted towards the expected chord, it is always the expected one.
TEST(StrumAnalysis, EveryChordOfTheBookIsRecognisedByItsNotes) {
    for (int root = 0; root < 12; ++root) {
        for (const ukecode::music_tables::ChordType& type : ukecode::music_tables::CHORD_TYPES) {
            std::array<double, 12> chroma{};
            // Builds the chord's pitch classes from its interval codes by looking up the semitones
            // of each. The sum wraps at the octave: root 9 (A) plus 4 semitones is 13, which
            // becomes 1 (C#).
            for (std::string_view code : type.variants[0])
                for (const auto& interval : ukecode::music_tables::INTERVAL_SEMITONES)
                    if (interval.code == code) {
                        chroma[static_cast<std::size_t>((root + interval.semitones) % 12)] = 1;
                    }
            SCOPED_TRACE(std::to_string(root) + std::string(type.code));
            const ukecode::ExpectedChord expected{root, type.code, {}};
            // Chords of the same notes, as Am7 and C6 are, score alike. The factor 1.05 in favour
            // of the expected chord settles such a tie, so both root and type can be checked.
            const ukecode::ChordReading weighted = ukecode::matchChord(chroma, expected, 1.05);
            EXPECT_EQ(weighted.root, root);
            EXPECT_EQ(weighted.type, type.code);
            const ukecode::ChordReading heard = ukecode::matchChord(chroma);
            // Without the weight another chord of the same notes may win, so the score is checked
            // and the name is not. A perfect fit scores 1.
            EXPECT_NEAR(heard.score, 1, 1e-9);
        }
    }
    // A chroma of zeros has no chord, which is told by a root of -1.
    EXPECT_EQ(ukecode::matchChord({}).root, -1);
}

TEST(StrumAnalysis, MessageNamesEachFault) {
    using ukecode::StringVerdict;
    const std::array<std::string_view, 4> names = {"G", "C", "E", "A"};
    // Builds a reading by hand from a verdict and a heard MIDI note per string, so the wording is
    // tested without any sound. The chord match is passed separately and is not worked out from
    // the strings.
    auto reading = [](std::array<std::pair<StringVerdict, int>, 4> heard, bool chordMatches = false) {
        ukecode::StrumReading r;
        // The MIDI notes G4, C4, E4 and C5, which are C major with fret 3 on the A string.
        const int expected[] = {67, 60, 64, 72};
        for (int s = 0; s < 4; ++s) {
            r.strings[static_cast<std::size_t>(s)] = {s + 1, expected[s],
                                                      heard[static_cast<std::size_t>(s)].second, 0,
                                                      heard[static_cast<std::size_t>(s)].first};
        }
        r.chordMatches = chordMatches;
        return r;
    };
    const auto ok = [](int midi) { return std::pair(StringVerdict::Ok, midi); };
    // A missing string has no heard note, given as -1.
    const auto missing = std::pair(StringVerdict::Missing, -1);
    const auto wrong = [](int midi) { return std::pair(StringVerdict::Wrong, midi); };
    EXPECT_EQ(ukecode::strumMessage(reading({ok(67), ok(60), ok(64), ok(72)}, true), "C major", names),
              "C major — all four strings");
    // A missing string is named even when the chord as a whole matches.
    EXPECT_EQ(ukecode::strumMessage(reading({ok(67), ok(60), missing, ok(72)}, true), "C major", names),
              "C major — the E string is missing");
    // The distance in frets is heard minus expected: 58 - 60 is two too low and 73 - 72 one too
    // high. Several faults are joined in string order, with "and" before the last.
    EXPECT_EQ(ukecode::strumMessage(reading({ok(67), wrong(58), missing, wrong(73)}), "C major", names),
              "C major — the C string sounds A#: two frets too low, the E string is missing and the A string "
              "sounds C#: one fret too high");
    // With three strings wrong and the name of the chord heard passed in, the message gives that
    // chord instead of listing the strings.
    EXPECT_EQ(
        ukecode::strumMessage(reading({wrong(69), wrong(62), wrong(65), ok(72)}), "C major", names, "Dm"),
        "C major — heard Dm");
    // The verdict is wrong but the note is the expected 72, so there is no fret distance to tell
    // and the message gives the cents instead.
    ukecode::StrumReading sharp = reading({ok(67), ok(60), ok(64), wrong(72)});
    sharp.strings[3].cents = 41;
    EXPECT_EQ(ukecode::strumMessage(sharp, "C major", names),
              "C major — the A string sounds C, 41 cents sharp");
    ukecode::StrumReading three = reading({ok(67), ok(60), ok(64), ok(72)}, true);
    // An expected note of -1 takes the string out of the chord, and the count in the message drops
    // from four to three.
    three.strings[0].expectedMidi = -1;
    EXPECT_EQ(ukecode::strumMessage(three, "C major", names), "C major — all three strings");
    ukecode::StrumReading quiet;
    // Being too quiet is enough for the message, with no string filled in.
    quiet.tooQuiet = true;
    EXPECT_EQ(ukecode::strumMessage(quiet, "C major", names), "Too quiet — move closer");
}

}  // namespace

namespace {

// Heard as a microphone gives it, in blocks of the given size: the strums the stream reads.
std::vector<ukecode::StrumReading> streamed(const Recording& recording, std::size_t block,
                                            const ukecode::ExpectedChord& expected) {
    ukecode::StrumStream stream({.sampleRate = recording.sampleRate});
    // Set before the first block, so that every strum is judged against this chord.
    stream.setExpected(expected);
    std::vector<ukecode::StrumReading> readings;
    const std::span<const float> all(recording.samples);
    for (std::size_t at = 0; at < all.size(); at += block) {
        // The last block is cut to what remains, since a subspan must not reach past the end.
        const auto heard = stream.add(all.subspan(at, std::min(block, all.size() - at)));
        // One block may complete no strum or several, so whatever add returns is appended in
        // order. Nothing more is asked of the stream after the last block.
        readings.insert(readings.end(), heard.begin(), heard.end());
    }
    return readings;
}

}  // namespace

// Sound arriving a block at a time is read as the whole recording is: each strum once, at the same
// onset, with the same verdict, whatever the block size; the room's noise alone is no strum.
TEST(Listen, StrumsHeardAsTheyArriveReadAsTheWholeRecording) {
    const Recording recording =
        readWav(std::string(STRUMORA_TEST_SOURCE_DIR) + "/../screens/listen/c-right-e-muted-a-high.wav");
    // C major by its root and type, together with the notes of the strings: G4, C4, E4 and C5.
    const ukecode::ExpectedChord c{.root = 0, .type = "M", .midi = {67, 60, 64, 72}};
    const ukecode::StrumAnalysisOptions options{.sampleRate = recording.sampleRate};
    const std::vector<std::size_t> whole = ukecode::detectOnsets(recording.samples, options);
    // The count also guards the later uses of whole[0].
    ASSERT_EQ(whole.size(), 3u);
    ukecode::StrumAnalyser analyser(options);
    // Block ends of 441 fall at other places in the sound than those of 512 and 4096, so a result
    // that depended on where a block ends would show up.
    for (const std::size_t block : {441u, 512u, 4096u}) {
        SCOPED_TRACE(block);
        const std::vector<ukecode::StrumReading> heard = streamed(recording, block, c);
        // Equal counts mean that no strum was lost or reported twice at a block's edge.
        ASSERT_EQ(heard.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            // The reference is analysed at the onset found in the whole recording, not at the
            // stream's own, so an error in the stream cannot leak into what it is compared with.
            const ukecode::StrumReading expected = analyser.analyse(recording.samples, whole[i], c);
            // The onsets are sample positions and may differ by 32 samples. Converting them to
            // double first keeps the difference from wrapping below zero.
            EXPECT_NEAR(static_cast<double>(heard[i].onset), static_cast<double>(whole[i]), 32);
            EXPECT_EQ(heard[i].match, expected.match);
            for (std::size_t s = 0; s < 4; ++s) {
                EXPECT_EQ(heard[i].strings[s].verdict, expected.strings[s].verdict);
                EXPECT_EQ(heard[i].strings[s].heardMidi, expected.strings[s].heardMidi);
            }
        }
    }

    // The stretch before the first strum, the room's noise, looped for three seconds.
    Recording noise{recording.sampleRate, {}};
    // Ends 2000 samples before the first onset, to keep the attack out. The onset must lie later
    // than that: with an empty stretch the loop below would add nothing and not end.
    const auto quiet = static_cast<std::ptrdiff_t>(whole[0] - 2000);
    while (noise.samples.size() < static_cast<std::size_t>(3 * recording.sampleRate))
        noise.samples.insert(noise.samples.end(), recording.samples.begin(),
                             recording.samples.begin() + quiet);
    // The joins between the repeated stretches must not be taken for strums either.
    EXPECT_TRUE(streamed(noise, 512, c).empty());
}
