#pragma once

// The song list: one entry per song of the shipped and imported files, sorted by title, and the
// search over titles, artists and words.

#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/Song.h"

namespace ukecode {

struct SongListEntry {
    std::string title;
    std::string artist;
    std::string file;        // the file the song comes from
    int index = 0;           // the song's place in its file (files may hold several)
    bool imported = false;   // a file the player imported, which may be deleted
    std::string searchText;  // title, artist and words in lower case, for the search
};

struct SongFile {
    std::string file;
    std::string text;  // ChordPro
    bool imported = false;
};

// Every song of the files, sorted by title (case and a leading "The"/"A" aside), then artist.
std::vector<SongListEntry> buildSongList(const std::vector<SongFile>& files);

// The entries whose title, artist or words hold every word of the query (case aside), in list
// order; all of them for a blank query. Indexes into the list.
std::vector<std::size_t> searchSongList(const std::vector<SongListEntry>& list, std::string_view query);

}  // namespace ukecode
