// Building the club directory from a club file of the size the maker's directory has (about 600
// clubs in some 40 countries), from decoding the text to the finished tree, and the queries the
// club screen makes for one state.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "classes/catalogue/CommunityDatabase.h"

namespace {

constexpr int COUNTRIES = 40;
constexpr int STATES_PER_COUNTRY = 5;
constexpr int CITIES_PER_STATE = 3;  // 40 * 5 * 3 cities
constexpr int CLUBS_PER_CITY = 1;    // 600 clubs

std::string clubFileText() {
    nlohmann::json file = {{"CountryCodes", nlohmann::json::array()}, {"Clubs", nlohmann::json::array()}};
    for (int c = 0; c < COUNTRIES; ++c) {
        const std::string code = "C" + std::to_string(c);
        file["CountryCodes"].push_back({{"CODE", code}, {"NAME", "Country " + std::to_string(c)}});
        for (int s = 0; s < STATES_PER_COUNTRY; ++s) {
            for (int t = 0; t < CITIES_PER_STATE; ++t) {
                for (int k = 0; k < CLUBS_PER_CITY; ++k) {
                    file["Clubs"].push_back({{"CC", code},
                                             {"ST", "State " + std::to_string(s)},
                                             {"CITY", "City " + std::to_string(t)},
                                             {"NAME", "A ukulele club with a name of ordinary length"},
                                             {"WWW", "https://www.example.org/clubs/some-club"},
                                             {"NOTE", "Meets on the first Sunday of every month."}});
                }
            }
        }
    }
    return file.dump();
}

void BM_DecodeAndBuildDirectory(benchmark::State& state) {
    const std::string text = clubFileText();
    for (auto _ : state) {
        const CommunityDatabase db(nlohmann::json::parse(text));
        benchmark::DoNotOptimize(db.getNumCountries());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeAndBuildDirectory)->Unit(benchmark::kMillisecond);

void BM_BuildDirectoryFromDecodedFile(benchmark::State& state) {
    const nlohmann::json file = nlohmann::json::parse(clubFileText());
    for (auto _ : state) {
        const CommunityDatabase db(file);
        benchmark::DoNotOptimize(db.getNumCountries());
    }
}
BENCHMARK(BM_BuildDirectoryFromDecodedFile)->Unit(benchmark::kMicrosecond);

// What the club screen asks when a state is chosen: the names for the labels and the state's clubs.
void BM_StateQueriesByPosition(benchmark::State& state) {
    const CommunityDatabase db(nlohmann::json::parse(clubFileText()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.getCountryAndStateName(COUNTRIES, STATES_PER_COUNTRY));
        benchmark::DoNotOptimize(db.getCityClubList(COUNTRIES, STATES_PER_COUNTRY).size());
        benchmark::DoNotOptimize(db.getStateList(COUNTRIES).size());
    }
}
BENCHMARK(BM_StateQueriesByPosition);

}  // namespace
