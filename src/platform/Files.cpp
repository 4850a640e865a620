#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/Host.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* APP_FOLDER = "strumora";

// An empty optional means the default location, which is why resetting the data root just clears
// it.
struct FolderState {
    std::optional<fs::path> dataRoot;
    std::optional<fs::path> resourceRoot;
};

FolderState& folders() {
    static FolderState s;
    return s;
}

// An XDG variable counts only when it holds an absolute path; otherwise the fallback below $HOME.
fs::path xdgBase(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return fs::path(home) / fallbackBelowHome;
    }
    // Without a usable $HOME the temporary folder serves; the user id in the name keeps users of
    // one machine apart.
    std::error_code ec;
    return fs::temp_directory_path(ec) / ("strumora-home-" + std::to_string(::getuid()));
}

fs::path defaultTemporaryFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        return fs::path(runtime) / APP_FOLDER;
    }
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    return base / ("strumora-" + std::to_string(::getuid()));
}

// In the build tree the resource folder sits beside the binary; an installed binary (bin/strumora)
// finds it at the same place relative to its own folder as the install put it (share/strumora).
fs::path defaultResourceRoot() {
    std::error_code ec;
    // The link names the running binary, so the result does not depend on the working directory,
    // which serves only when the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec) / "resources";
    const fs::path beside = exe.parent_path() / "resources";
    if (fs::is_directory(beside, ec)) return beside;
    return (exe.parent_path() / STRUMORA_INSTALLED_RESOURCES).lexically_normal();
}

fs::path resourceRoot() {
    const FolderState& s = folders();
    return s.resourceRoot ? *s.resourceRoot : defaultResourceRoot();
}

// Computes the path without touching the disk; folderPath does the creating.
fs::path unresolvedFolder(Folder folder) {
    const FolderState& s = folders();
    switch (folder) {
        case Folder::Documents:
            return s.dataRoot ? *s.dataRoot / "documents"
                              : xdgBase("XDG_DATA_HOME", ".local/share") / APP_FOLDER;
        case Folder::Caches:
            return s.dataRoot ? *s.dataRoot / "caches" : xdgBase("XDG_CACHE_HOME", ".cache") / APP_FOLDER;
        case Folder::Temporary:
            return s.dataRoot ? *s.dataRoot / "tmp" : defaultTemporaryFolder();
        case Folder::Resource:
            return resourceRoot();
    }
    return {};
}

// Resolves what exists of the path and normalises the rest, so "a/../b" and symbolic links compare
// by where they lead.
fs::path resolved(const fs::path& path) {
    // weakly_canonical accepts a path whose last parts do not exist yet, as for a file about to be
    // written for the first time. Should it fail, the path is normalised by its text alone.
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return path.lexically_normal();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

// Compares whole components, not characters, so "/app/resources-old" is not within
// "/app/resources". The folder counts as within itself.
bool isWithin(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator of the folder
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the
        // remaining 6. EINTR means a signal came before anything was written, so the same bytes
        // are tried again.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr int MAX_LINKS_FOLLOWED = 8;

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Where a write of path lands, or why nothing may be written there.
struct WriteTarget {
    fs::path path;
    std::string refusal;  // empty when path may be replaced
};

// The file itself when it is a regular file or nothing is there yet; through a symbolic link, the
// regular file at the end of at most MAX_LINKS_FOLLOWED links. Renaming over anything else would
// put a plain file in the place of a folder, a device, a pipe or a socket, or cut a chain of links,
// so those, a link that leads nowhere and a chain that goes on (or loops) are refused.
WriteTarget writeTarget(const fs::path& given) {
    fs::path path = given;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            const int error = errno;
            // Nothing there: a new file, which mkostemp and rename create or fail on as they may.
            if (links == 0) return {path, {}};
            if (error == ENOENT)
                return {{}, "its symbolic link leads to " + path.string() + ", which is missing"};
            return {{}, "its symbolic link leads to " + path.string() + ": " + std::strerror(error)};
        }
        if (S_ISREG(st.st_mode)) return {path, {}};
        if (!S_ISLNK(st.st_mode)) {
            const std::string what =
                links == 0 ? "it is " : "its symbolic link leads to " + path.string() + ", ";
            return {{}, what + kindOf(st.st_mode)};
        }
        if (links == MAX_LINKS_FOLLOWED) {
            return {{},
                    "more than " + std::to_string(MAX_LINKS_FOLLOWED) +
                        " symbolic links lead on from it (a loop or too long a chain)"};
        }
        std::error_code ec;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) return {{}, "its symbolic link cannot be read: " + ec.message()};
        // Not normalised: ".." after a folder that is itself a link must go where the system takes it.
        path = next.is_relative() ? path.parent_path() / next : next;
    }
}

}  // namespace

void setDataRoot(const fs::path& root) {
    folders().dataRoot = root;
}

void resetDataRootToDefault() {
    folders().dataRoot.reset();
}

void setResourceRoot(const fs::path& root) {
    folders().resourceRoot = root;
}

fs::path preferencesFilePath() {
    const FolderState& s = folders();
    if (s.dataRoot) return *s.dataRoot / "preferences.json";
    return xdgBase("XDG_CONFIG_HOME", ".config") / APP_FOLDER / "preferences.json";
}

fs::path folderPath(Folder folder) {
    fs::path path = unresolvedFolder(folder);
    if (folder != Folder::Resource) {
        std::error_code ec;
        fs::create_directories(path, ec);
        // A failure is logged and the path still returned, so the caller meets the error when it
        // opens a file there.
        if (ec) log("Cannot create folder " + path.string() + ": " + ec.message());
    }
    return path;
}

fs::path pathFor(std::string_view name, Folder folder) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // Subfolders within name are not created, so writing to "a/b.json" needs "a" to exist already.
    return folderPath(folder) / fs::path(name);
}

bool isInResourceFolder(const fs::path& path) {
    return isWithin(resolved(path), resolved(resourceRoot()));
}

std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string contents;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
    // file is not passed off as whole. An empty file gives an empty string, not nullopt.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return contents;
}

bool writeFileAtomic(const fs::path& given, std::string_view contents, FileAccess access) {
    StagedFileWrite write(given, contents, access);
    return write.commit();
}

StagedFileWrite::StagedFileWrite(const fs::path& given, std::string_view contents, FileAccess access) {
    if (given.empty() || !given.has_filename()) return;
    const WriteTarget target = writeTarget(given);
    if (!target.refusal.empty()) {
        log("Not writing " + given.string() + ": " + target.refusal);
        return;
    }
    const fs::path& path = target.path;
    if (isInResourceFolder(path)) {
        log("Refused to write into the resource folder: " + path.string());
        return;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return;
    const fs::path tempPath(tempName.data());

    // A shared file keeps the read bits of the one it replaces (a new one is readable by others as
    // usual); only the owner may ever write it.
    struct stat old {};
    mode_t mode = 0600;
    if (access == FileAccess::Shared) {
        const bool replaces = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        mode = replaces ? (old.st_mode & 0755) | S_IWUSR | S_IRUSR : 0644;
    }
    bool ok = writeAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        log("Cannot write " + path.string() + ": " + std::strerror(error));
        return;
    }
    path_ = path;
    temporary_ = tempPath;
}

StagedFileWrite::~StagedFileWrite() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool StagedFileWrite::commit() {
    if (temporary_.empty()) return false;
    const bool ok = std::rename(temporary_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        log("Cannot write " + path_.string() + ": " + std::strerror(error));
    } else {
        hostFilesChanged();
    }
    temporary_.clear();
    return ok;
}

bool appendToFile(const fs::path& path, std::string_view contents, FileAccess access) {
    if (path.empty() || isInResourceFolder(path)) return false;
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const mode_t allowed = access == FileAccess::OwnerOnly ? 0700 : 0755;
    // For a shared file 0664 has the extra bit 0020 and is cut to 0644; a mode already within the
    // allowed bits is left alone.
    if (ok && (st.st_mode & 07777 & ~allowed) != 0) ok = ::fchmod(fd, st.st_mode & allowed) == 0;
    ok = writeAll(fd, contents) && ok;
    // close stands first in the expression, so the descriptor is released even when an earlier
    // step failed.
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool isAtomicWriteTemporaryName(std::string_view name) {
    // "." + a name of at least one character + "." + the six characters mkostemp chose.
    constexpr std::size_t SUFFIX = 7;
    // The shortest match has nine characters, such as ".a.Xy12Zw": a dot, one character of name
    // and the seven of the suffix.
    if (name.size() < 2 + SUFFIX || name.front() != '.' || name[name.size() - SUFFIX] != '.') return false;
    for (std::size_t i = name.size() - SUFFIX + 1; i < name.size(); ++i) {
        const char c = name[i];
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) return false;
    }
    return true;
}

int removeStaleTemporaryFiles(const fs::path& folder, int minAgeSeconds) {
    std::error_code ec;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (!isAtomicWriteTemporaryName(entry.path().filename().string())) continue;
        // Kept apart from ec, so that trouble with one file, perhaps just renamed by its writer,
        // skips that file without ending the scan. A folder that cannot be opened gives 0.
        std::error_code fileError;
        // is_regular_file follows links, so links are ruled out separately.
        if (!entry.is_regular_file(fileError) || entry.is_symlink(fileError)) continue;
        const auto changed = entry.last_write_time(fileError);
        if (fileError || now - changed < std::chrono::seconds(minAgeSeconds)) continue;
        if (fs::remove(entry.path(), fileError)) {
            log("Removed the leftover of an interrupted write: " + entry.path().string());
            ++removed;
        }
    }
    return removed;
}

std::filesystem::path unreadableAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path target = file;
    target += ".unreadable";
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = file;
        target += ".unreadable-" + std::to_string(n);
    }
    return target;
}

}  // namespace platform
