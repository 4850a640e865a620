#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class Folder { Documents, Caches, Temporary, Resource };

// The data root holds the documents, caches and temporary folders and the preference store.
// By default these follow the XDG base directories ($XDG_DATA_HOME/strumora, $XDG_CACHE_HOME/strumora,
// a temporary folder of the user); setDataRoot puts them all below one folder (--data-dir, tests):
// root/documents, root/caches, root/tmp and root/preferences.json.
void setDataRoot(const std::filesystem::path& root);
void resetDataRootToDefault();
// The read-only folder of shipped resources (images, sounds, fonts, data copies). By default the
// "resources" folder beside the executable (the build tree), else the installed one (share/strumora
// beside the executable's bin folder).
void setResourceRoot(const std::filesystem::path& root);

// The file of the preference store: in the data root when one is set, otherwise
// $XDG_CONFIG_HOME/strumora/preferences.json.
std::filesystem::path preferencesFilePath();

// The folder's path; the documents, caches and temporary folders are created on first use.
std::filesystem::path folderPath(Folder folder);
// folderPath(folder) / name; a leading "/" of name is dropped, so an absolute name cannot replace the
// folder.
std::filesystem::path pathFor(std::string_view name, Folder folder);

// True when path lies inside the resource folder (after resolving "..", symbolic links and the like).
bool isInResourceFolder(const std::filesystem::path& path);

// Where a damaged file is set aside: "NAME.unreadable", or "NAME.unreadable-2", "-3", ... when that
// name is taken (by anything, a link that leads nowhere included), so no earlier copy is replaced.
std::filesystem::path unreadableAsideName(const std::filesystem::path& file);

// The whole file, or nothing when it is missing or unreadable.
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& path);

// Who may read a file the app writes. No file the app writes is writable by anyone but its owner.
enum class FileAccess {
    Shared,     // readable by others (0644, or the mode of the file it replaces without write bits)
    OwnerOnly,  // readable and writable by the owner alone (0600): settings, preferences, analytics
};

// Replaces the file atomically (a temporary file ".NAME.XXXXXX" beside it, then rename), so a
// failure half-way leaves the old file intact. Symbolic links are followed, up to 8 of them: the
// regular file they lead to is replaced and the links stay. Only a regular file is ever replaced: a
// folder, a device, a named pipe or a socket (at the path or at the end of its links), a link that
// leads nowhere, a loop or a longer chain of links is left as it is, logged, and false returned (the
// caller keeps what it wanted to write). Writing into the resource folder fails and returns false;
// so does a missing parent folder (it is not created).
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents,
                                   FileAccess access = FileAccess::Shared);

// writeFileAtomic in two steps, for contents that may only replace the file once they are checked,
// and that the check may change (a download decoded in place): the temporary file is written at
// once, by the same rules, and put in the file's place by commit(). One never committed is removed.
class StagedFileWrite {
public:
    StagedFileWrite(const std::filesystem::path& path, std::string_view contents,
                    FileAccess access = FileAccess::Shared);
    ~StagedFileWrite();
    StagedFileWrite(const StagedFileWrite&) = delete;
    StagedFileWrite& operator=(const StagedFileWrite&) = delete;

    // The contents are in the temporary file, waiting for commit().
    bool written() const { return !temporary_.empty(); }
    // Replaces the file; false (logged) when nothing was written or the rename failed.
    [[nodiscard]] bool commit();

private:
    std::filesystem::path path_, temporary_;
};

// Appends to the file, creating it with the access asked for (an existing file loses any write
// bits of others, and with OwnerOnly every bit of others). False when it cannot be written.
[[nodiscard]] bool appendToFile(const std::filesystem::path& path, std::string_view contents,
                                FileAccess access = FileAccess::Shared);

// True when the name is that of a temporary file of writeFileAtomic (".NAME.XXXXXX").
bool isAtomicWriteTemporaryName(std::string_view fileName);
// Removes the temporary files of atomic writes that were interrupted (a crash, a full disk) from
// the folder: those last changed at least minAgeSeconds ago, so that a write in progress in
// another process is left alone. Returns how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path& folder, int minAgeSeconds = 60);

}  // namespace platform
