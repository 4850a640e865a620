#pragma once

// The player's own strum patterns, kept in a file of their own in the documents folder
// ("strumPatterns.json": {"patterns": [{"name": ..., "slots": "D-DU-UDU"}, ...]}). Every change
// replaces the file atomically and is kept in memory only once it is written. A file that cannot be
// read, does not decode or holds a record that is not a pattern is moved aside
// ("strumPatterns.json.unreadable", "-2", ... when taken) before anything is written, its good
// patterns are listed, and a message says where the file went; when it cannot even be moved, the
// store refuses every change so that the file is never written over.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ukecode/theory/StrumText.h"

inline constexpr const char* STRUM_PATTERN_FILE = "strumPatterns.json";
inline constexpr std::size_t STRUM_PATTERN_NAME_MAX = 40;  // characters (bytes) of a name

struct UserStrumPattern {
    std::string name;
    std::vector<ukecode::StrumSlot> slots;
};

class StrumPatternStore {
public:
    // The app's file in the documents folder.
    StrumPatternStore();
    explicit StrumPatternStore(std::filesystem::path file);

    // (Re)reads the file; a missing file is an empty list.
    void load();

    const std::vector<UserStrumPattern>& patterns() const { return patterns_; }
    // What went wrong with the file at the last load, for the player; empty when nothing did.
    const std::string& problem() const { return problem_; }
    bool writable() const { return writable_; }
    const std::filesystem::path& file() const { return file_; }

    // Each returns false, changing nothing, when the name or the slots are not usable or the file
    // cannot be written. A name is trimmed, must not be empty, and is cut to STRUM_PATTERN_NAME_MAX.
    bool add(std::string_view name, const std::vector<ukecode::StrumSlot>& slots);
    bool replace(std::size_t index, std::string_view name, const std::vector<ukecode::StrumSlot>& slots);
    bool rename(std::size_t index, std::string_view name);
    bool remove(std::size_t index);

    // A name not yet used: "My pattern 1", "My pattern 2", ...
    std::string freshName() const;

private:
    bool save(std::vector<UserStrumPattern> next);
    void setAside(const std::string& why);

    std::filesystem::path file_;
    std::vector<UserStrumPattern> patterns_;
    std::string problem_;
    bool writable_ = true;
};

// The trimmed, cut name, or "" when nothing is left.
std::string cleanPatternName(std::string_view name);
