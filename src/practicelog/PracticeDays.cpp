/*
 * Turns timestamps into local day text, day text into running day numbers and back, and builds
 * streaks and exports from them. Days travel as "YYYY-MM-DD"; streaks first passes them through
 * dayNumber, so neighbouring days differ by exactly one even across the end of a month or year. In
 * the exports a tempo of 0 and a missing score count as absent: an empty field in CSV, null in
 * JSON.
 */
#include "practicelog/PracticeLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

// The practice log's helpers that need no database: days, streaks, the paths and the exports.

namespace fs = std::filesystem;

namespace practice_log {

fs::path logFileIn(const fs::path& documentsFolder) {
    return documentsFolder / "practice-log.sqlite";
}

fs::path defaultDocumentsFolder(const std::optional<fs::path>& dataRoot) {
    if (dataRoot) return *dataRoot / "documents";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts. A relative or empty one falls through to HOME, and
    // without HOME the path starts at the current directory.
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "strumora";
    const char* home = std::getenv("HOME");
    return fs::path(home && home[0] ? home : ".") / ".local/share/strumora";
}

std::string localDay(std::int64_t unixSeconds) {
    // Cutting "2024-03-05T18:30:00" after ten characters keeps the day in step with the start
    // text, both in local time.
    return localStart(unixSeconds).substr(0, 10);
}

std::string localStart(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

std::optional<int> dayNumber(const std::string& day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
    // With the digits checked here, the std::stoi calls below cannot throw.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (day[i] < '0' || day[i] > '9') return std::nullopt;
    }
    const int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)),
              d = std::stoi(day.substr(8, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Days from civil (H. Hinnant's algorithm), independent of the time zone.
    const int yy = y - (m <= 2 ? 1 : 0);
    // Years run from March, so a leap day falls at the end. 1970-01-01 gives yy 1969, era 4, yoe
    // 369, doy 306 and doe 135080, and the result is 0.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string dayFromNumber(int z) {
    z += 719468;
    // The inverse of dayNumber: 0 becomes 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, and
    // so 1970-01-01.
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int y = yoe + era * 400;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    if (m <= 2) ++y;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

Streaks streaks(const std::vector<std::string>& days, const std::string& today) {
    // The set sorts the days and drops repeats, so several sessions on one day count once.
    // Malformed days are skipped.
    std::set<int> numbers;
    for (const auto& day : days) {
        if (auto n = dayNumber(day)) numbers.insert(*n);
    }
    Streaks out;
    int run = 0, previous = 0;
    for (int n : numbers) {
        // Days numbered 5, 6 and 9 give runs of 1, 2 and 1, so the longest is 2.
        run = (run > 0 && n == previous + 1) ? run + 1 : 1;
        previous = n;
        out.longest = std::max(out.longest, run);
    }
    const auto todayNumber = dayNumber(today);
    if (!todayNumber) return out;
    // A day without practice so far does not end the streak: counting then starts from yesterday.
    int cursor = numbers.count(*todayNumber) ? *todayNumber : *todayNumber - 1;
    while (numbers.count(cursor)) {
        ++out.current;
        --cursor;
    }
    return out;
}

namespace {
std::string csvField(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        // A quote inside a quoted field is doubled: a "b" becomes "a ""b""".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string scoreText(const std::optional<double>& score) {
    if (!score) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", *score);
    return buf;
}
}  // namespace

std::string toCsv(const std::vector<Session>& sessions) {
    std::string out = "day,start,tool,item,active seconds,tempo,score\n";
    for (const auto& s : sessions) {
        out += csvField(s.day) + ',' + csvField(s.start) + ',' + csvField(s.tool) + ',' + csvField(s.item) +
               ',' + std::to_string(s.seconds) + ',' + (s.bpm > 0 ? std::to_string(s.bpm) : "") + ',' +
               scoreText(s.score) + '\n';
    }
    return out;
}

std::string toJson(const std::vector<Session>& sessions) {
    auto list = nlohmann::json::array();
    for (const auto& s : sessions) {
        list.push_back({{"day", s.day},
                        {"start", s.start},
                        {"tool", s.tool},
                        {"item", s.item},
                        {"seconds", s.seconds},
                        {"bpm", s.bpm > 0 ? nlohmann::json(s.bpm) : nlohmann::json()},
                        {"score", s.score ? nlohmann::json(*s.score) : nlohmann::json()}});
    }
    return list.dump(2) + "\n";
}

}  // namespace practice_log
