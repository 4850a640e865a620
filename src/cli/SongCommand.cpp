/*
 * Turns a ChordPro song file into a text sheet, JSON, or SVG and PDF files. The bytes are read up
 * to a size limit, prepared and parsed into songs; each song is then transposed and fitted to a
 * capo, and its chord diagrams are built from the result. From there on two lists run in parallel,
 * one of songs and one of diagrams, and the outputs are made from that pair. Failures throw
 * UsageError, while a note about the input goes to a separate stream.
 */
#include "cli/SongCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/SongSheet.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/SongChords.h"
#include "ukecode/theory/Tunings.h"

namespace cli {

namespace {

using json = nlohmann::ordered_json;
using ukecode::Song;
using ukecode::SongLineKind;

// The file's bytes, at most one more than the largest song file, so the check can name its size.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError(path + ": cannot be read (" + std::strerror(errno) + ")");
    std::string bytes;
    char buffer[65536];
    // Stops at the first block that takes the total past the limit, so a huge file is not read to
    // its end. The last read is usually short and sets the fail state, yet gcount still tells how
    // many bytes to keep.
    while (file && bytes.size() <= ukecode::MAX_SONG_FILE_BYTES) {
        file.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end of the file also ends the loop, so only bad, which marks a real read error,
    // is tested.
    if (file.bad()) throw UsageError(path + ": cannot be read");
    if (bytes.size() > ukecode::MAX_SONG_FILE_BYTES) {
        // Seeking fails while the fail state is set, so it is cleared first. The text is then
        // padded to the file's true length; a failed tellg gives -1 and leaves the bytes as they
        // are.
        file.clear();
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        if (size > 0) bytes.resize(static_cast<std::size_t>(size), ' ');  // only its size is told
    }
    return bytes;
}

json lineJson(const ukecode::SongLine& line) {
    switch (line.kind) {
        case SongLineKind::Lyrics: {
            json segments = json::array();
            for (const ukecode::SongSegment& segment : line.segments) {
                json item = {{"chord", segment.chord}, {"text", segment.text}};
                if (!segment.annotation.empty()) item["annotation"] = segment.annotation;
                segments.push_back(std::move(item));
            }
            return {{"kind", "lyrics"}, {"segments", std::move(segments)}};
        }
        case SongLineKind::Comment:
            return {{"kind", "comment"}, {"text", line.text}, {"italic", line.italic}};
        case SongLineKind::Tab:
            return {{"kind", "tab"}, {"text", line.text}};
        case SongLineKind::Grid:
            return {{"kind", "grid"}, {"text", line.text}};
    }
    // Reached only by a kind outside the cases above; it becomes JSON null.
    return nullptr;
}

json songJson(const Song& song, const std::vector<ukecode::SongChordDiagram>& diagrams) {
    json sections = json::array();
    for (const ukecode::SongSection& section : song.sections) {
        json lines = json::array();
        for (const ukecode::SongLine& line : section.lines) lines.push_back(lineJson(line));
        sections.push_back({{"kind", ukecode::sectionKindName(section.kind)},
                            {"label", section.label},
                            {"repeat", section.repeat},
                            {"lines", std::move(lines)}});
    }
    json chords = json::array();
    // A chord without a diagram stays in the list with null frets, so the entries all have the
    // same keys.
    for (const ukecode::SongChordDiagram& diagram : diagrams)
        chords.push_back(
            {{"name", diagram.name}, {"frets", diagram.frets ? json(*diagram.frets) : json(nullptr)}});
    return {{"title", song.title},
            {"subtitle", song.subtitle},
            {"artist", song.artist},
            {"composer", song.composer},
            {"key", song.key},
            {"capo", song.capo},
            {"tempo", song.tempo ? json(*song.tempo) : json(nullptr)},
            {"time", song.time},
            {"sections", std::move(sections)},
            {"chords", std::move(chords)}};
}

// Frets 0, 0, 0, 3 of C give "C 0 0 0 3"; a negative fret, a muted string, prints as x.
std::string diagramText(const ukecode::SongChordDiagram& diagram) {
    if (!diagram.frets) return diagram.name + " (no diagram)";
    std::string frets;
    for (int fret : *diagram.frets)
        frets += (frets.empty() ? "" : " ") + (fret < 0 ? "x" : std::to_string(fret));
    return diagram.name + " " + frets;
}

std::string songText(const Song& song, const std::vector<ukecode::SongChordDiagram>& diagrams) {
    std::ostringstream out;
    out << (song.title.empty() ? "Untitled" : song.title) << "\n";
    std::string byline = song.subtitle;
    // Joins the parts that are present, so no separator is left over when one is missing.
    for (const std::string* name : {&song.artist, &song.composer})
        if (!name->empty()) byline += (byline.empty() ? "" : " - ") + *name;
    if (!byline.empty()) out << byline << "\n";
    std::string facts;
    auto fact = [&](const std::string& text) { facts += (facts.empty() ? "" : "   ") + text; };
    if (!song.key.empty()) fact("Key " + song.key);
    if (song.capo > 0) fact("Capo " + std::to_string(song.capo));
    if (song.tempo) {
        std::ostringstream tempo;
        // The classic locale keeps a decimal point and no digit grouping whatever the global
        // locale: 92.5 stays 92.5.
        tempo.imbue(std::locale::classic());
        tempo << *song.tempo;
        fact("Tempo " + tempo.str());
    }
    if (!song.time.empty()) fact("Time " + song.time);
    if (!facts.empty()) out << facts << "\n";
    if (!diagrams.empty()) {
        out << "Chords:";
        for (const ukecode::SongChordDiagram& diagram : diagrams) out << "  " << diagramText(diagram);
        out << "\n";
    }
    for (const ukecode::SongSection& section : song.sections) {
        out << "\n";
        const bool chorus = section.kind == ukecode::SectionKind::Chorus;
        // A section without a label takes the name of its kind; one with neither gets no heading,
        // only the blank line.
        std::string label = section.label;
        if (label.empty() && section.kind != ukecode::SectionKind::None)
            label = std::string(ukecode::sectionKindName(section.kind));
        if (!label.empty()) out << "[" << label << (section.repeat ? ", again" : "") << "]\n";
        // Goes before each printed line of a chorus, chords and words alike, to set it off from
        // the verses.
        const std::string bar = chorus ? "| " : "";
        for (const ukecode::SongLine& line : section.lines) {
            if (line.kind == SongLineKind::Comment) {
                out << bar << "(" << line.text << ")\n";
            } else if (line.kind != SongLineKind::Lyrics) {
                out << bar << line.text << "\n";
            } else {
                // With codePointWidth as the measure, x is a column of text, and the huge width
                // keeps lines from being wrapped.
                for (const ukecode::SongLineRow& row :
                     ukecode::layOutLyrics(line.segments, 1e9, 1, ukecode::codePointWidth)) {
                    if (!row.chords.empty()) {
                        std::string chords;
                        for (const ukecode::PlacedSongChord& chord : row.chords) {
                            const auto column = static_cast<std::size_t>(chord.x);
                            // Pads to the chord's column: after "C" a chord at x 6 gets 5 spaces.
                            // Where earlier names already reach the column nothing is added, and
                            // the test also keeps the unsigned subtraction from wrapping round.
                            if (ukecode::codePointWidth(chords) < chord.x)
                                chords.append(
                                    column - static_cast<std::size_t>(ukecode::codePointWidth(chords)), ' ');
                            chords += chord.annotation ? "*" + chord.name : chord.name;
                        }
                        out << bar << chords << "\n";
                    }
                    std::string words = row.text;
                    while (!words.empty() && words.back() == ' ') words.pop_back();
                    // A row with chords but no words prints no empty line under the chords; a row
                    // with neither prints one, which keeps the song's blank lines.
                    if (!words.empty() || row.chords.empty()) out << bar << words << "\n";
                }
            }
        }
    }
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the state is tested flushes the buffer, so a failure to open, write or flush
    // comes back as false.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

std::string songCommand(const ParsedArguments& parsed, std::ostream& err) {
    if (parsed.positionals.size() != 1)
        throw UsageError(std::string(parsed.positionals.empty()
                                         ? "missing argument"
                                         : "unexpected argument '" + parsed.positionals[1] + "'") +
                         "; usage: strumora-cli song FILE [--transpose N] [--capo N] [--tuning T] [--json] "
                         "[--svg OUT.svg] [--pdf OUT.pdf] [--letter]");
    const std::string& path = parsed.positionals[0];
    const ukecode::SongText text = ukecode::prepareSongText(readBytes(path), path);
    if (!text.error.empty()) throw UsageError(text.error);
    // Goes to err so that the returned text, which may be JSON, holds only the result.
    if (!text.note.empty()) err << "strumora-cli: " << text.note << "\n";

    std::vector<Song> shown;
    std::vector<std::vector<ukecode::SongChordDiagram>> diagrams;
    for (const Song& song : ukecode::parseChordPro(text.text).songs) {
        // An explicit --capo wins, even --capo 0; otherwise the song's own capo is used, cut to
        // the highest allowed.
        const int capo = parsed.capoGiven ? parsed.capo : std::min(song.capo, ukecode::MAX_CAPO);
        shown.push_back(ukecode::songForCapo(song, parsed.transpose, capo));
        // Built from the song just changed, not the one parsed, so the diagrams match the chords
        // shown. Both lists grow together and share an index.
        diagrams.push_back(ukecode::songChordDiagrams(shown.back(), parsed.tuning, capo));
    }
    const PageSize page = parsed.letter ? LETTER_PAGE : A4_PAGE;
    std::string said;
    if (!parsed.svg.empty()) {
        const std::vector<SheetPage> sheet = layOutSheet(shown, diagrams, page, false);
        // Only the first page goes into the SVG, so the layout must return at least one.
        if (!writeFile(parsed.svg, sheetSvg(sheet.front(), page)))
            throw UsageError(parsed.svg + ": cannot be written (" + std::strerror(errno) + ")");
        said += "Wrote " + parsed.svg + "\n";
    }
    if (!parsed.pdf.empty()) {
        // The SVG is written before this and stays on disk if the PDF fails.
        const std::string error = writeSheetPdf(layOutSheet(shown, diagrams, page, true), page, parsed.pdf);
        if (!error.empty()) throw UsageError(error);
        said += "Wrote " + parsed.pdf + "\n";
    }
    // When files were written, these lines replace the text sheet; with --json the song list is
    // returned instead and they are dropped.
    if (!said.empty() && !parsed.json) return said;
    if (parsed.json) {
        json list = json::array();
        // The result is a list even for a single song.
        for (std::size_t i = 0; i < shown.size(); ++i) list.push_back(songJson(shown[i], diagrams[i]));
        return list.dump() + "\n";
    }
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i)
        out += (i ? "\n----\n\n" : "") + songText(shown[i], diagrams[i]);
    return out;
}

}  // namespace cli
