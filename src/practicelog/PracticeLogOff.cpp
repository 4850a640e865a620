#include "practicelog/PracticeLog.h"

// The practice log where SQLite is not built in (the browser page, for now): nothing is kept and
// every query is empty. The app does not open it; it only lets the screens link.

namespace practice_log {

int PracticeLog::schemaVersion() {
    return 0;
}

PracticeLog::PracticeLog(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(options) {
    message_ = "This version of Strumora keeps no practice log.";
}

PracticeLog::~PracticeLog() = default;

std::optional<std::int64_t> PracticeLog::record(const Session&) {
    return std::nullopt;
}
bool PracticeLog::remove(std::int64_t) {
    return false;
}
bool PracticeLog::clear() {
    return false;
}
std::vector<Session> PracticeLog::sessions(const std::string&) const {
    return {};
}
std::vector<Session> PracticeLog::sessionsOn(const std::string&) const {
    return {};
}
std::vector<PracticeLog::DayTotal> PracticeLog::dayTotals(const std::string&, const std::string&) const {
    return {};
}
std::vector<std::string> PracticeLog::practiceDays() const {
    return {};
}
std::vector<PracticeLog::ItemTotal> PracticeLog::topItems(int) const {
    return {};
}
std::vector<PracticeLog::TempoPoint> PracticeLog::tempoHistory(const std::string&, const std::string&) const {
    return {};
}
std::vector<PracticeLog::ItemTotal> PracticeLog::tempoItems(const std::vector<std::string>&) const {
    return {};
}
std::int64_t PracticeLog::count() const {
    return 0;
}

}  // namespace practice_log
