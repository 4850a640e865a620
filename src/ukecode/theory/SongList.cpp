/*
 * Builds the sorted song list from ChordPro texts and searches it. Both halves fold ASCII case the
 * same way: building stores folded text in each entry, and searching folds only the query and
 * looks for its words there. Search results are positions in the list passed in, so they hold only
 * for that list in that order.
 */
#include "ukecode/theory/SongList.h"

#include <algorithm>

namespace ukecode {

namespace {

// ASCII letters folded to lower case; other bytes (UTF-8 included) kept.
std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Drops at most one article, and only if something follows it: "The A Team" sorts as "a team",
// while "A " alone stays.
std::string sortKey(std::string_view title) {
    std::string key = folded(title);
    for (std::string_view article : {"the ", "a ", "an "})
        if (key.starts_with(article) && key.size() > article.size()) return key.substr(article.size());
    return key;
}

}  // namespace

std::vector<SongListEntry> buildSongList(const std::vector<SongFile>& files) {
    std::vector<SongListEntry> list;
    std::vector<std::string> keys;
    for (const SongFile& file : files) {
        const ParsedSongs parsed = parseChordPro(file.text);
        for (std::size_t i = 0; i < parsed.songs.size(); ++i) {
            const Song& song = parsed.songs[i];
            SongListEntry entry{.title = song.title.empty() ? "Untitled" : song.title,
                                .artist = song.artist,
                                .file = file.file,
                                .index = static_cast<int>(i),
                                .imported = file.imported,
                                .searchText = {}};
            // Takes the song's own title, so the "Untitled" placeholder isn't searchable. Segments
            // join without a gap, so "Hel" and "lo" match "hello".
            std::string text = song.title + "\n" + song.artist + "\n";
            for (const SongSection& section : song.sections)
                for (const SongLine& line : section.lines)
                    for (const SongSegment& segment : line.segments) text += segment.text;
            entry.searchText = folded(text);
            list.push_back(std::move(entry));
        }
    }
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The newline sorts below printable characters, so "Hey" comes before "Hey Jude" whatever the
    // artists.
    for (const SongListEntry& entry : list)
        keys.push_back(sortKey(entry.title) + '\n' + folded(entry.artist));
    // Sorts indexes because keys run parallel to the list; equal keys keep file order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<SongListEntry> sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order) sorted.push_back(std::move(list[i]));
    return sorted;
}

std::vector<std::size_t> searchSongList(const std::vector<SongListEntry>& list, std::string_view query) {
    std::vector<std::string> words;
    const std::string lowered = folded(query);
    std::size_t at = 0;
    while (at < lowered.size()) {
        // For the last word find gives npos, which is clamped to the length so that the loop ends.
        const std::size_t end = std::min(lowered.find(' ', at), lowered.size());
        if (end > at) words.push_back(lowered.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& text = list[i].searchText;
        // Words match as substrings, in any order: "love" finds "glove".
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::string& word) { return text.find(word) != std::string::npos; }))
            found.push_back(i);
    }
    return found;
}

}  // namespace ukecode
