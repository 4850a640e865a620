// practice_log_seed DATA_ROOT DAYS [PER_DAY]: fills DATA_ROOT's practice log with generated practice
// up to today (the screenshots' "after a month" stop).

#include <cstdio>
#include <ctime>
#include <string>

#include "Seed.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: practice_log_seed DATA_ROOT DAYS [PER_DAY]\n");
        return 2;
    }
    practice_log::PracticeLog log(
        practice_log::logFileIn(practice_log::defaultDocumentsFolder(std::string(argv[1]))));
    if (!log.writable()) {
        std::fprintf(stderr, "practice_log_seed: %s\n", log.message().c_str());
        return 1;
    }
    const std::string today = practice_log::localDay(static_cast<std::int64_t>(std::time(nullptr)));
    const int n = practice_seed::seed(log, std::stoi(argv[2]), argc > 3 ? std::stod(argv[3]) : 2.0, today);
    std::printf("practice_log_seed: %d sessions up to %s\n", n, today.c_str());
    return 0;
}
