/*
 * Moves song sheets between the disk and the song list. An import runs one way: size check and
 * read, conversion to ChordPro text, parsing for a title, then an atomic write under a name made
 * from that title. Loading puts the files of both folders through the same read and conversion, so
 * a file that would be refused on import is left out of the list too. There is no state in memory:
 * the folders are the only record, and the list is built anew by each load.
 */
#include "modules/shell/songStore.h"

#include <algorithm>
#include <system_error>

#include "modules/shell/nativeControls.h"
#include "platform/AppEvents.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "ukecode/theory/Song.h"

namespace song_store {

namespace fs = std::filesystem;

namespace {

// A file name from a title: letters, digits, spaces and dashes kept (UTF-8 letters too), the rest
// dropped, at most 60 bytes.
std::string fileStem(const std::string& title) {
    // Spaces, dashes and underscores all become a dash, but not at the start or after another
    // dash, so " Let It Be (live)" gives "Let-It-Be-live".
    std::string stem;
    for (char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            stem += c;
        else if ((c == ' ' || c == '-' || c == '_') && !stem.empty() && stem.back() != '-')
            stem += '-';
    }
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    if (stem.size() > 60) {
        // The cut may fall inside a UTF-8 sequence, so trailing continuation bytes go first and
        // then their lead byte. A multi-byte letter that ends exactly at byte 60 is dropped as
        // well; a stem ending in ASCII keeps all 60 bytes.
        stem.resize(60);
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
        if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0) stem.pop_back();
    }
    // A title of nothing but punctuation leaves no stem, and the file still needs a name.
    return stem.empty() ? "song" : stem;
}

// Returns the bytes, or nullopt with error set to a text naming the file. The size is asked for
// before reading, so that an oversized file is refused without being loaded into memory.
std::optional<std::string> readSongBytes(const fs::path& path, std::string& error) {
    std::error_code code;
    const auto size = fs::file_size(path, code);
    if (code) {
        error = path.string() + ": cannot be read (" + code.message() + ")";
        return std::nullopt;
    }
    if (size > ukecode::MAX_SONG_FILE_BYTES) {
        error = path.string() + ": the file is over 1 MiB (" + std::to_string(size) +
                " bytes); a song sheet is far smaller";
        return std::nullopt;
    }
    std::optional<std::string> bytes = platform::readFile(path);
    if (!bytes) error = path.string() + ": cannot be read";
    return bytes;
}

}  // namespace

fs::path exportedSheetPath(const std::string& title, const std::string& extension) {
    return platform::folderPath(platform::Folder::Documents) / (fileStem(title) + extension);
}

fs::path importedSongsFolder() {
    const fs::path folder = platform::folderPath(platform::Folder::Documents) / "songs";
    std::error_code code;
    fs::create_directories(folder, code);
    return folder;
}

bool isSongFileName(const fs::path& path) {
    std::string extension = path.extension().string();
    // Lower case first, so that "SONG.CHO" matches. The lambda takes unsigned char because tolower
    // is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {".cho", ".chopro", ".chordpro", ".crd", ".pro", ".txt"})
        if (extension == known) return true;
    return false;
}

// Every early return before the write leaves stored false and says in the message that nothing was
// imported. The title stays empty until the text has been converted and parsed.
ImportResult importSongFile(const fs::path& source) {
    ImportResult result;
    std::string error;
    const std::optional<std::string> bytes = readSongBytes(source, error);
    if (!bytes) {
        result.message = error + "; nothing was imported";
        return result;
    }
    const ukecode::SongText text = ukecode::prepareSongText(*bytes, source.filename().string());
    if (!text.error.empty()) {
        result.message = text.error + "; nothing was imported";
        return result;
    }
    const ukecode::ParsedSongs parsed = ukecode::parseChordPro(text.text);
    // A sheet without a title is named after its source file, without the extension.
    const std::string title =
        parsed.songs.front().title.empty() ? source.stem().string() : parsed.songs.front().title;
    result.title = title;
    result.note = text.note;
    const fs::path folder = importedSongsFolder();
    fs::path target;
    // Tries "Title.cho", "Title-2.cho", "Title-3.cho" and so on until a name is free. A taken name
    // ends the search early when its file holds this very text, which is how a repeated import is
    // recognised.
    for (int n = 1;; ++n) {
        target = folder / (fileStem(title) + (n == 1 ? "" : "-" + std::to_string(n)) + ".cho");
        std::error_code code;
        if (!fs::exists(target, code)) break;
        // The comparison is with the converted text, since that is what an import writes; the
        // source bytes may differ from it.
        if (platform::readFile(target) == text.text) {
            result.stored = true;
            result.alreadyThere = true;
            result.storedAs = target;
            result.message = "'" + title + "' is already in your songs (" + target.filename().string() + ")";
            return result;
        }
    }
    if (!platform::writeFileAtomic(target, text.text)) {
        result.message = source.filename().string() + ": could not be stored in " + folder.string() +
                         "; nothing was imported";
        return result;
    }
    result.stored = true;
    result.storedAs = target;
    result.message = "Imported '" + title + "' as " + target.filename().string();
    if (!text.note.empty()) result.message += "\n" + text.note;
    return result;
}

void importDroppedFile(const std::string& path) {
    const ImportResult result = importSongFile(path);
    platform::log("songs: " + result.message);
    if (result.stored) platform::appEvents().post("songsImported");
    const std::string quoted = "\u201C" + result.title + "\u201D";
    if (!result.stored)
        showNativeAlert("Not imported", result.message + ".", {"OK"});
    else if (result.alreadyThere)
        showNativeAlert("Already in your songs", quoted + " is already in your song list.", {"OK"});
    else
        showNativeAlert("Imported " + quoted, result.note.empty() ? "It is in your song list." : result.note,
                        {"OK"});
}

std::vector<ukecode::SongFile> loadSongFiles() {
    std::vector<ukecode::SongFile> files;
    const auto addFolder = [&](const fs::path& folder, bool imported) {
        std::error_code code;
        std::vector<fs::path> paths;
        // The error_code forms of the iterator do not throw: a folder that cannot be opened gives
        // no paths, and a failed step ends the loop. Leftover temporary files of atomic writes are
        // skipped.
        for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
            if (it->is_regular_file(code) && isSongFileName(it->path()) &&
                !platform::isAtomicWriteTemporaryName(it->path().filename().string()))
                paths.push_back(it->path());
        // Directory order is unspecified, so sorting keeps the list in the same order from one
        // load to the next. It works within a folder; shipped songs still come before imported
        // ones.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            std::string error;
            const std::optional<std::string> bytes = readSongBytes(path, error);
            // When the read failed, an empty SongText stands in, and the check below takes the
            // message from error instead of text.error.
            const ukecode::SongText text =
                bytes ? ukecode::prepareSongText(*bytes, path.filename().string()) : ukecode::SongText{};
            if (!bytes || !text.error.empty()) {
                platform::log("songs: " + (bytes ? text.error : error) + "; left out");
                continue;
            }
            files.push_back({path.string(), text.text, imported});
        }
    };
    addFolder(platform::folderPath(platform::Folder::Resource) / "songs", false);
    addFolder(importedSongsFolder(), true);
    return files;
}

bool deleteImportedSong(const fs::path& file) {
    std::error_code code;
    // Both paths are resolved before comparing, so "songs/../other.txt" or a link leading
    // elsewhere does not pass as a file of the folder. Only direct children match, not files in
    // subfolders.
    const fs::path folder = fs::weakly_canonical(importedSongsFolder(), code);
    const fs::path path = fs::weakly_canonical(file, code);
    if (code || path.parent_path() != folder) return false;
    // remove gives false without an error when the file does not exist, so deleting a song twice
    // returns false the second time.
    return fs::remove(path, code) && !code;
}

}  // namespace song_store
