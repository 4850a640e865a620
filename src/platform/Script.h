#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Events.h"

namespace platform {

class Engine;

// One command of a run script. A script has one command a line; blank lines and lines starting
// with "#" are skipped:
//   tap ID                 a touch began and ended at the centre of the shown object with that id
//   touch PHASE X Y        one touch phase (began, moved, ended, cancelled) at content coordinates
//   key NAME PHASE         a key event (PHASE down or up), e.g. "key back up"
//   wait MS                lets MS milliseconds pass (at most MAX_WAIT_MS)
//   type TEXT              types the rest of the line into the text field that has the focus
//   screenshot FILE        saves the current frame as a PNG
//   quit                   ends the run (exit status 0)
struct ScriptCommand {
    enum class Kind { Tap, Touch, Key, Wait, Screenshot, Quit, Type };
    // One hour: a headless run steps through every frame of a wait, so a longer one would never end.
    static constexpr double MAX_WAIT_MS = 3'600'000;
    Kind kind = Kind::Wait;
    int line = 0;  // 1-based line in the script
    std::string id;
    TouchPhase touchPhase = TouchPhase::Began;
    double x = 0;
    double y = 0;
    std::string keyName;
    KeyPhase keyPhase = KeyPhase::Down;
    double ms = 0;
    std::filesystem::path file;
    std::string text;  // type
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." for the first bad line
    bool ok() const { return error.empty(); }
};
ScriptParseResult parseScript(std::string_view text);

// Runs commands one after the other on the engine's loop (so on the virtual clock when headless and in
// real time in a window). A tap on an id that is not shown, or a screenshot that cannot be written,
// is logged and ends the run with exit status 1. When the commands run out, onFinished is called.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Starts on the next frame.
    void start(std::function<void()> onFinished = {});
    bool isFinished() const { return next_ >= commands_.size(); }

private:
    void step();

    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::function<void()> onFinished_;
    std::shared_ptr<int> alive_;
};

}  // namespace platform
