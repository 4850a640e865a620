/*
 * Reads a text script of input and control commands and plays it against a running engine.
 * parseScript() turns the text into a list and checks its form and numbers up front, so a bad line
 * is reported before anything is played. ScriptRunner takes such a list: start() sets a timer for
 * step(), which carries out commands in order until one waits, one ends the run or the list is
 * used up. After a wait the same step() goes on from next_, which marks the position.
 */
#include "platform/Script.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ObjectFinder.h"

namespace platform {

namespace {

// Splits at runs of spaces and tabs. The words are views into line, so they are valid only as long
// as the script text is.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave an empty stretch at the end, which must not count as a word: "quit
        // " has to give one word.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A plain decimal number, whole word: no sign but '-', no hex, no inf or nan. Read by a stream in the
// classic locale rather than std::from_chars, which has no floating-point form in every standard
// library the app builds with (Emscripten's libc++ 13).
std::optional<double> number(std::string_view text) {
    // The stream itself would accept a leading '+', so it is turned away by hand.
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    // The whole word must be used up: "1.5;" reads as 1.5 but leaves the ';' and is refused.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The rest of the line after the first word, trimmed (file names may hold spaces).
std::string_view restAfterCommand(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    // With nothing after the command, i and end are both the line's length and the result is
    // empty, which callers report as a missing argument.
    return line.substr(i, end - i);
}

}  // namespace

ScriptParseResult parseScript(std::string_view text) {
    ScriptParseResult result;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The equals sign lets an empty last line through, which is then skipped. For "quit", nl is 4
    // and pos becomes 5, past the size of 4, so the loop ends.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++lineNumber;
        // Lines ending in CR LF would otherwise carry the '\r' into the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = words(line);
        // Only a '#' that begins the first word makes a comment; in "tap #x" it is part of the id.
        if (w.empty() || w[0].front() == '#') continue;
        // The failure result has no commands, so one bad line refuses the whole script, including
        // the good lines before it.
        const auto fail = [&](const std::string& why) {
            return ScriptParseResult{
                {}, "line " + std::to_string(lineNumber) + ": " + why + ": " + std::string(line)};
        };
        ScriptCommand c;
        c.line = lineNumber;
        const std::string_view cmd = w[0];
        if (cmd == "tap") {
            if (w.size() != 2) return fail("expected tap ID");
            c.kind = ScriptCommand::Kind::Tap;
            c.id = std::string(w[1]);
        } else if (cmd == "touch") {
            if (w.size() != 4) return fail("expected touch PHASE X Y");
            const auto phase = parseTouchPhase(w[1]);
            const auto x = number(w[2]), y = number(w[3]);
            if (!phase) return fail("unknown touch phase (began, moved, ended, cancelled)");
            if (!x || !y) return fail("bad coordinates");
            c.kind = ScriptCommand::Kind::Touch;
            c.touchPhase = *phase;
            c.x = *x;
            c.y = *y;
        } else if (cmd == "key") {
            if (w.size() != 3) return fail("expected key NAME PHASE");
            const auto phase = parseKeyPhase(w[2]);
            if (!phase) return fail("unknown key phase (down, up)");
            c.kind = ScriptCommand::Kind::Key;
            c.keyName = std::string(w[1]);
            c.keyPhase = *phase;
        } else if (cmd == "wait") {
            // A wrong word count and an unreadable number both become nullopt, so one message
            // covers them. Both 0 and MAX_WAIT_MS are accepted.
            const auto ms = w.size() == 2 ? number(w[1]) : std::nullopt;
            if (!ms || *ms < 0 || *ms > ScriptCommand::MAX_WAIT_MS) {
                return fail("expected wait MS with MS a number from 0 to " +
                            std::to_string(static_cast<long>(ScriptCommand::MAX_WAIT_MS)));
            }
            c.kind = ScriptCommand::Kind::Wait;
            c.ms = *ms;
        } else if (cmd == "screenshot") {
            // Taken from the line rather than from w, so "screenshot my shot.png" keeps its space.
            const std::string_view file = restAfterCommand(line);
            if (file.empty()) return fail("expected screenshot FILE");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.file = std::filesystem::path(std::string(file));
        } else if (cmd == "type") {
            const std::string_view text = restAfterCommand(line);
            if (text.empty()) return fail("expected type TEXT");
            c.kind = ScriptCommand::Kind::Type;
            c.text = std::string(text);
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)), alive_(std::make_shared<int>(0)) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::start(std::function<void()> onFinished) {
    onFinished_ = std::move(onFinished);
    // The first command runs from a timer, not inside start(), so the caller gets control back
    // before anything is played.
    engine_.timers().after(
        0, [this] { step(); }, alive_);
}

void ScriptRunner::step() {
    while (next_ < commands_.size()) {
        // Moved on before the command runs, so the step() after a wait begins with the following
        // command.
        const ScriptCommand& c = commands_[next_++];
        const std::string where = "script line " + std::to_string(c.line) + ": ";
        switch (c.kind) {
            case ScriptCommand::Kind::Tap: {
                auto obj = findShownObject(engine_, c.id);
                if (!obj) {
                    log(where + "no object with id " + c.id + " is shown");
                    engine_.requestQuit(1);
                    return;
                }
                // The object is looked up when the command runs, so it may have appeared during an
                // earlier wait. The tap is a press and release at the centre of its bounds.
                const Point p = obj->contentBounds().center();
                engine_.injectTouch(TouchPhase::Began, p.x, p.y, 0);
                engine_.injectTouch(TouchPhase::Ended, p.x, p.y, 0);
                break;
            }
            case ScriptCommand::Kind::Touch:
                engine_.injectTouch(c.touchPhase, c.x, c.y, 0);
                break;
            case ScriptCommand::Kind::Key:
                engine_.injectKey(c.keyName, c.keyPhase);
                break;
            case ScriptCommand::Kind::Wait:
                // Leaves the loop and lets the timer call step() again. For tap a, wait 200, tap
                // b, the first call taps a and sets the timer, and the second taps b and finishes.
                engine_.timers().after(
                    c.ms, [this] { step(); }, alive_);
                return;
            case ScriptCommand::Kind::Screenshot:
                if (!engine_.saveScreenshot(c.file)) {
                    log(where + "cannot write " + c.file.string());
                    engine_.requestQuit(1);
                    return;
                }
                break;
            case ScriptCommand::Kind::Quit:
                // Returns without calling onFinished_, as the failed tap and screenshot do with
                // exit code 1; commands after it are not run.
                engine_.requestQuit(0);
                return;
            case ScriptCommand::Kind::Type:
                engine_.injectText(c.text);
                break;
        }
    }
    // Reached only when the list is used up; an empty script gets here on the first step.
    if (onFinished_) onFinished_();
}

}  // namespace platform
