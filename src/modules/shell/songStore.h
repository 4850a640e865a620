#pragma once

// The songs on this device: the shipped ones in the resource folder's songs/ and the imported ones,
// one ChordPro file per song in the documents folder's songs/. An import is checked and converted
// first and written atomically, so a failed import stores nothing and loses nothing.

#include <filesystem>
#include <string>
#include <vector>

#include "ukecode/theory/SongList.h"

namespace song_store {

// The folder of imported songs (created on first use).
std::filesystem::path importedSongsFolder();

// True for the names of the song files we read: .cho, .chopro, .chordpro, .crd, .pro and .txt.
bool isSongFileName(const std::filesystem::path& path);

struct ImportResult {
    bool stored = false;
    std::string message;  // what happened, naming the file: said to the player and logged
    std::filesystem::path storedAs;
    std::string title;          // the song's title, once the file was read as a song
    std::string note;           // a conversion made on the way (Latin-1 read as such), or ""
    bool alreadyThere = false;  // the same text was already stored: nothing new was written
};

// Imports the file: checked (size, text, UTF-8 or Latin-1, song lines), converted to ChordPro
// when it is chords over words, and stored as songs/TITLE.cho (a number added when that name is
// taken by another song; the same text again is not stored twice).
ImportResult importSongFile(const std::filesystem::path& source);

// Imports a file dropped on the window (or, in a browser, chosen or dropped on the page): the
// player is told the result in an alert ("Imported “Title”", or why the file was refused), it
// goes to the log, and "songsImported" is posted to the app's events when it was stored, so that
// a song list on show is made again.
void importDroppedFile(const std::string& path);

// The shipped and imported song files, imported ones marked. Files that do not pass the checks are
// left out, with a line in the log.
std::vector<ukecode::SongFile> loadSongFiles();

// Where a song's printed sheet is exported: the documents folder, named from the title as an
// imported song is ("Amazing-Grace.pdf"); an export of the same song replaces the last one.
std::filesystem::path exportedSheetPath(const std::string& title, const std::string& extension);

// Deletes an imported song's file; false for a file outside the imported songs' folder.
bool deleteImportedSong(const std::filesystem::path& file);

}  // namespace song_store
