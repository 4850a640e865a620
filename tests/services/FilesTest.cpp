#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogQuiet(true);
        setDataRoot(temp.path() / "data");
        setResourceRoot(temp.path() / "resources");
        fs::create_directories(temp.path() / "resources" / "data");
    }
    void TearDown() override {
        resetDataRootToDefault();
        setLogQuiet(false);
    }

    TempFolder temp;
};

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(FilesTest, DataRootHoldsEveryWritableFolderAndThePreferenceStore) {
    const fs::path root = temp.path() / "data";
    EXPECT_EQ(folderPath(Folder::Documents), root / "documents");
    EXPECT_EQ(folderPath(Folder::Caches), root / "caches");
    EXPECT_EQ(folderPath(Folder::Temporary), root / "tmp");
    EXPECT_EQ(folderPath(Folder::Resource), temp.path() / "resources");
    EXPECT_EQ(preferencesFilePath(), root / "preferences.json");
    for (const char* name : {"documents", "caches", "tmp"})
        EXPECT_TRUE(fs::is_directory(root / name)) << name;
}

TEST_F(FilesTest, DefaultFoldersFollowTheXdgBaseDirectories) {
    resetDataRootToDefault();
    const std::string xdg = temp.path().string();
    ScopedEnv data("XDG_DATA_HOME", (xdg + "/share").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (xdg + "/cache").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    ScopedEnv home("HOME", (xdg + "/home").c_str());
    EXPECT_EQ(folderPath(Folder::Documents), temp.path() / "share" / "strumora");
    EXPECT_EQ(folderPath(Folder::Caches), temp.path() / "cache" / "strumora");
    EXPECT_EQ(preferencesFilePath(), temp.path() / "home" / ".config" / "strumora" / "preferences.json");
}

TEST_F(FilesTest, PathForKeepsAbsoluteNamesInsideTheFolder) {
    EXPECT_EQ(pathFor("appdata.json", Folder::Documents), folderPath(Folder::Documents) / "appdata.json");
    EXPECT_EQ(pathFor("/etc/passwd", Folder::Caches), folderPath(Folder::Caches) / "etc/passwd");
    EXPECT_EQ(pathFor("data/SMR_APP_DATA.json", Folder::Resource),
              temp.path() / "resources/data/SMR_APP_DATA.json");
}

TEST_F(FilesTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const fs::path file = pathFor("appdata.json", Folder::Documents);
    ASSERT_TRUE(writeFileAtomic(file, "first"));
    ASSERT_TRUE(writeFileAtomic(file, std::string("second\0with a zero", 18)));
    EXPECT_EQ(readFile(file), std::string("second\0with a zero", 18));
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"appdata.json"});
}

TEST_F(FilesTest, WrittenFilesAreNeverWritableByOthers) {
    const fs::path folder = folderPath(Folder::Documents);
    const auto modeOf = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    const fs::perms p644 =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const fs::perms p600 = fs::perms::owner_read | fs::perms::owner_write;
    struct Case {
        const char* name;
        std::optional<fs::perms> before;  // the mode of the file replaced, if there is one
        FileAccess access;
        fs::perms after;
    };
    const Case cases[] = {
        {"new shared file", std::nullopt, FileAccess::Shared, p644},
        {"replacing a world-writable file", fs::perms::all, FileAccess::Shared,
         p644 | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec},
        {"replacing an owner-only file", p600, FileAccess::Shared, p600},
        {"new private file", std::nullopt, FileAccess::OwnerOnly, p600},
        {"private file replacing a readable one", p644, FileAccess::OwnerOnly, p600},
    };
    for (const Case& c : cases) {
        const fs::path file = folder / "file.json";
        fs::remove(file);
        if (c.before) {
            ASSERT_TRUE(writeFileAtomic(file, "old"));
            fs::permissions(file, *c.before);
        }
        ASSERT_TRUE(writeFileAtomic(file, "new", c.access)) << c.name;
        EXPECT_EQ(modeOf(file), c.after) << c.name;

        const fs::path log = folder / "log.jsonl";
        fs::remove(log);
        if (c.before) {
            ASSERT_TRUE(appendToFile(log, "old\n"));
            fs::permissions(log, *c.before);
        }
        ASSERT_TRUE(appendToFile(log, "new\n", c.access)) << c.name;
        EXPECT_EQ(modeOf(log) & (fs::perms::group_write | fs::perms::others_write), fs::perms::none)
            << c.name;
        if (c.access == FileAccess::OwnerOnly) {
            EXPECT_EQ(modeOf(log) & ~fs::perms::owner_exec, p600) << c.name;
        }
        EXPECT_EQ(readFile(log), c.before ? "old\nnew\n" : "new\n") << c.name;
    }
}

TEST_F(FilesTest, WritingThroughASymbolicLinkKeepsTheLink) {
    const fs::path folder = folderPath(Folder::Documents);
    const fs::path target = temp.path() / "elsewhere.json";
    ASSERT_TRUE(writeFileAtomic(target, "old"));
    fs::permissions(target, fs::perms::all);
    fs::create_symlink(target, folder / "appdata.json");
    ASSERT_TRUE(writeFileAtomic(folder / "appdata.json", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "appdata.json"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & (fs::perms::group_write | fs::perms::others_write),
              fs::perms::none);
}

namespace {

// A chain of `count` relative links, each in a folder of its own: link1 -> ../2/link2 -> ... -> last.
fs::path linkChain(const fs::path& base, int count, const fs::path& last) {
    for (int i = count; i >= 1; --i) {
        fs::create_directories(base / std::to_string(i));
        const fs::path next =
            i == count ? last : fs::path("..") / std::to_string(i + 1) / ("link" + std::to_string(i + 1));
        fs::create_symlink(next, base / std::to_string(i) / ("link" + std::to_string(i)));
    }
    return base / "1" / "link1";
}

// Binds a socket file at path (closed again at once; the file stays).
bool makeSocketFile(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (name.size() >= sizeof address.sun_path) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

}  // namespace

TEST_F(FilesTest, OnlyARegularFileIsEverReplaced) {
    const fs::path base = temp.path() / "kinds";
    fs::create_directories(base);
    const fs::path file = base / "file.json";
    ASSERT_TRUE(writeFileAtomic(file, "old"));
    fs::create_directories(base / "folder");
    ASSERT_EQ(::mkfifo((base / "pipe").c_str(), 0600), 0);
    ASSERT_TRUE(makeSocketFile(base / "socket"));
    // A device node like /dev/null's; only made where the system allows it (as root).
    const bool device = ::mknod((base / "device").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    fs::create_symlink("loop-b", base / "loop-a");
    fs::create_symlink("loop-a", base / "loop-b");
    fs::create_symlink("loop-self", base / "loop-self");

    struct Case {
        const char* what;
        fs::path path;
        bool written;
        fs::file_type kindAfter;  // of what the links lead to, or of the path itself
    };
    const Case cases[] = {
        {"a regular file through 8 links", linkChain(base / "eight", 8, file), true, fs::file_type::regular},
        {"a regular file through 9 links", linkChain(base / "nine", 9, file), false, fs::file_type::regular},
        {"a folder", base / "folder", false, fs::file_type::directory},
        {"a link to a folder", linkChain(base / "to-folder", 1, base / "folder"), false,
         fs::file_type::directory},
        {"a named pipe", base / "pipe", false, fs::file_type::fifo},
        {"a link to a named pipe", linkChain(base / "to-pipe", 2, base / "pipe"), false, fs::file_type::fifo},
        {"a link to a socket", linkChain(base / "to-socket", 1, base / "socket"), false,
         fs::file_type::socket},
        {"a link to a device", linkChain(base / "to-device", 1, base / "device"), false,
         device ? fs::file_type::character : fs::file_type::not_found},
        {"a link that leads nowhere", linkChain(base / "dangling", 1, base / "missing.json"), false,
         fs::file_type::not_found},
        {"a loop of two links", base / "loop-a", false, fs::file_type::none},
        {"a link to itself", base / "loop-self", false, fs::file_type::none},
    };
    for (const Case& c : cases) {
        const bool wasLink = fs::is_symlink(c.path);
        std::error_code ec;
        EXPECT_EQ(writeFileAtomic(c.path, "new"), c.written) << c.what;
        EXPECT_EQ(fs::is_symlink(c.path), wasLink) << c.what << ": the link stays a link";
        EXPECT_EQ(fs::status(c.path, ec).type(), c.kindAfter) << c.what;
        if (c.kindAfter == fs::file_type::regular) {
            EXPECT_EQ(readFile(c.path), c.written ? "new" : "old") << c.what;
        }
        if (c.written) {
            ASSERT_TRUE(writeFileAtomic(file, "old"));
        }
    }
    EXPECT_FALSE(fs::exists(base / "missing.json"));
    // No temporary file is left anywhere.
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        EXPECT_FALSE(isAtomicWriteTemporaryName(entry.path().filename().string())) << entry.path();
    }
}

TEST_F(FilesTest, ARefusedWriteSaysWhyInTheLog) {
    const fs::path log = temp.path() / "run.log";
    ASSERT_TRUE(setLogFile(log.string()));
    const fs::path folder = folderPath(Folder::Documents);
    ASSERT_EQ(::mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
    fs::create_symlink(temp.path() / "pipe", folder / "favouriteVideos.json");
    fs::create_symlink(temp.path() / "gone.json", folder / "settings.json");
    EXPECT_FALSE(writeFileAtomic(folder / "favouriteVideos.json", "[]"));
    EXPECT_FALSE(writeFileAtomic(folder / "settings.json", "{}"));
    ASSERT_TRUE(setLogFile(""));
    const std::string text = readFile(log).value_or("");
    EXPECT_NE(text.find("Not writing " + (folder / "favouriteVideos.json").string() +
                        ": its symbolic link leads to " + (temp.path() / "pipe").string() + ", a named pipe"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("settings.json: its symbolic link leads to " + (temp.path() / "gone.json").string() +
                        ", which is missing"),
              std::string::npos)
        << text;
}

TEST_F(FilesTest, OnlyStaleLeftoversOfAtomicWritesAreRemoved) {
    const fs::path folder = folderPath(Folder::Documents);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        const char* name;
        bool stale;
        bool removed;
    };
    const Case cases[] = {
        {".appdata.json.Ab12Cd", true, true},   {".SMR_APP_DATA.json.xyzXYZ", true, true},
        {".appdata.json.Ab12Cd2", true, false}, {".appdata.json.Ab-2Cd", true, false},
        {"appdata.json.Ab12Cd", true, false},   {"..Ab12Cd", true, false},
        {".appdata.json.Qw34Er", false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFileAtomic(folder / c.name, "part"));
        if (c.stale) fs::last_write_time(folder / c.name, old);
    }
    fs::create_directory(folder / ".folder.Ab12Cd");
    fs::last_write_time(folder / ".folder.Ab12Cd", old);
    EXPECT_EQ(removeStaleTemporaryFiles(folder), 2);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(folder / ".folder.Ab12Cd"));
}

TEST_F(FilesTest, WriteThatFailsHalfWayLeavesTheOldFileIntact) {
    const fs::path file = pathFor("appdata.json", Folder::Documents);
    ASSERT_TRUE(writeFileAtomic(file, "old contents"));

    // A file-size limit makes the write stop part of the way through, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeFileAtomic(file, std::string(1 << 20, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(file), "old contents");
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"appdata.json"});
}

TEST_F(FilesTest, WriteFailsWhereNoFileCanBePut) {
    const fs::path documents = folderPath(Folder::Documents);
    fs::create_directories(documents / "a folder" / "inside");
    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"a folder in the way", documents / "a folder"},
        {"missing parent folder", documents / "missing" / "file.json"},
        {"no file name", documents / ""},
        {"empty path", fs::path()},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(writeFileAtomic(c.path, "x")) << c.what;
    }
    EXPECT_TRUE(fs::is_directory(documents / "a folder" / "inside"));
    EXPECT_EQ(namesIn(documents), std::vector<std::string>{"a folder"});
}

TEST_F(FilesTest, ResourceFolderIsReadOnlyHoweverThePathIsSpelt) {
    const fs::path resources = temp.path() / "resources";
    const fs::path outside = temp.path() / "resources-copy";
    fs::create_directories(outside);
    fs::create_symlink(resources / "data", outside / "link-into-resources");

    struct Case {
        const char* what;
        fs::path path;
        bool writable;
    };
    const Case cases[] = {
        {"inside", pathFor("data/new.json", Folder::Resource), false},
        {"through ..", temp.path() / "data" / ".." / "resources" / "new.json", false},
        {"through a symbolic link", outside / "link-into-resources" / "new.json", false},
        {"a sibling whose name starts the same", outside / "new.json", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeFileAtomic(c.path, "x"), c.writable) << c.what;
        EXPECT_EQ(isInResourceFolder(c.path), !c.writable) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(resources / "data"));
    EXPECT_FALSE(fs::exists(resources / "new.json"));
}

TEST_F(FilesTest, ReadFileGivesNothingForWhatIsNotAReadableFile) {
    EXPECT_EQ(readFile(temp.path() / "missing.json"), std::nullopt);
    EXPECT_EQ(readFile(temp.path()), std::nullopt);
    ASSERT_TRUE(writeFileAtomic(temp.path() / "empty.json", ""));
    EXPECT_EQ(readFile(temp.path() / "empty.json"), "");
}
