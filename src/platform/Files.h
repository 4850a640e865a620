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

// The whole file, or nothing when it is missing or unreadable.
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& path);

// Replaces the file atomically (a temporary file beside it, then rename), so a failure half-way
// leaves the old file intact. Writing into the resource folder fails and returns false; so does a
// missing parent folder (it is not created).
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& path, std::string_view contents);

}  // namespace platform
