/*
 * Turns the flat club records into a tree of countries, states, cities and clubs, and answers
 * lookups on it by position or by name. The constructor runs init(), which first maps country
 * codes to names, then has readLinks() store the community pages, and last walks the clubs in file
 * order, appending to the newest branch. Country and state lookups end in findEntry(), so they
 * share one rule for keys. Pointers and spans handed out point into the public member database,
 * and stop being valid if its vectors are changed or the object goes away.
 */
#include "classes/catalogue/CommunityDatabase.h"

#include <map>

#include <nlohmann/json.hpp>

namespace {

// A text field of the record, or "" when it is absent or not a text.
std::string textField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Unlike textField, this keeps an absent field apart from one given as "": the first is nullopt,
// the second an optional holding an empty text.
std::optional<std::string> optionalText(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The result points into data, so it can be used only while data lives. Null covers a missing key
// as well as a value of another type.
const nlohmann::json* arrayMember(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it != data.end() && it->is_array() ? &*it : nullptr;
}

// The entry at a position from 1, or the first whose name (read through nameOf) is the key.
template <class T, class NameOf>
const T* findEntry(const std::vector<T>& entries, const CommunityKey& key, NameOf nameOf) {
    // With two entries, positions 1 and 2 give entries[0] and entries[1], while 0 and 3 give null.
    if (const int* position = std::get_if<int>(&key)) {
        if (*position < 1 || *position > static_cast<int>(entries.size())) return nullptr;
        return &entries[static_cast<std::size_t>(*position - 1)];
    }
    // Names must match exactly, case included. An empty name is a key like any other and finds the
    // first entry whose own name is empty.
    const std::string& name = std::get<std::string>(key);
    for (const T& entry : entries) {
        if (nameOf(entry) == name) return &entry;
    }
    return nullptr;
}

}  // namespace

CommunityDatabase::CommunityDatabase(const nlohmann::json& data, CommunityDatabaseOptions options)
    : options_(std::move(options)) {
    init(data);
}

void CommunityDatabase::init(const nlohmann::json& data) {
    std::map<std::string, std::string, std::less<>> countryNames;
    if (const nlohmann::json* codes = arrayMember(data, "CountryCodes")) {
        for (const nlohmann::json& code : *codes) {
            // emplace leaves an existing key alone, so a code listed twice keeps its first name.
            if (code.is_object()) countryNames.emplace(textField(code, "CODE"), textField(code, "NAME"));
        }
    }
    // This has to come before the check on "Clubs", whose early return would otherwise leave a
    // file without clubs without its links too.
    readLinks(data);
    const nlohmann::json* clubs = arrayMember(data, "Clubs");
    if (clubs == nullptr) return;

    // A new country, state or city starts whenever its text changes from the record before, so a
    // country that comes back after another one is a second entry, and so is a state or city that
    // carries the same text as the one before it under a new parent.
    std::vector<CommunityCountry>& tree = database.clubs;
    std::string lastCode, lastState, lastCity;
    // For example, records with code/state/city A/X/1, A/X/2, B/X/2, A/X/1 give three countries: A
    // with one state X holding cities 1 and 2, then B with its own X and 2, then a second A.
    for (const nlohmann::json& record : *clubs) {
        if (!record.is_object()) continue;
        const std::string code = textField(record, "CC");
        const std::string state = textField(record, "ST");
        const std::string city = textField(record, "CITY");

        // The first record always opens a country, even one whose texts are all empty.
        if (tree.empty() || code != lastCode) {
            // Countries are told apart by code, not by name, so two neighbouring codes without a
            // name become two entries, both called "".
            auto name = countryNames.find(code);
            tree.push_back(
                {.country = name != countryNames.end() ? name->second : std::string(), .states = {}});
            tree.back().states.push_back({.state = state, .cities = {}});
            tree.back().states.back().cities.push_back({.city = city, .clubs = {}});
        } else if (state != lastState) {
            tree.back().states.push_back({.state = state, .cities = {}});
            tree.back().states.back().cities.push_back({.city = city, .clubs = {}});
        } else if (city != lastCity) {
            tree.back().states.back().cities.push_back({.city = city, .clubs = {}});
        }
        // Opening a level above also opens the ones below it, so the three back() calls always
        // have an element to return.
        tree.back().states.back().cities.back().clubs.push_back({
            .name = textField(record, "NAME"),
            .www = optionalText(record, "WWW"),
            .note = optionalText(record, "NOTE"),
        });
        lastCode = code;
        lastState = state;
        lastCity = city;
    }
}

void CommunityDatabase::readLinks(const nlohmann::json& data) {
    if (!data.is_object()) return;
    auto links = data.find("Links");
    if (links == data.end() || !links->is_object()) return;
    for (const auto& [kind, records] : links->items()) {
        if (!records.is_array()) continue;
        // The kind gets its entry here even if no record below qualifies; getLinks() then returns
        // an empty span, the same as for an unknown kind.
        std::vector<CommunityLink>& list = database.links[kind];
        for (const nlohmann::json& record : records) {
            // A record's first value is the name and its second the address; others are skipped.
            if (record.is_array() && record.size() >= 2 && record[0].is_string() && record[1].is_string())
                list.push_back(
                    {.name = record[0].get<std::string>(), .address = record[1].get<std::string>()});
        }
    }
}

std::span<const CommunityLink> CommunityDatabase::getLinks(std::string_view kind) const {
    // The map's std::less<> comparator lets a string_view be looked up without making a
    // std::string.
    auto it = database.links.find(kind);
    if (it == database.links.end()) return {};
    return it->second;
}

const std::vector<CommunityCountry>* CommunityDatabase::getFeed(std::string_view name) const {
    if (options_.log) options_.log("Get feed for " + std::string(name));
    return name == "clubs" ? &database.clubs : nullptr;
}

std::vector<std::string> CommunityDatabase::getCountryList() const {
    std::vector<std::string> names;
    names.reserve(database.clubs.size());
    // Repeated and empty names are kept, so the name at index i belongs to the country at position
    // i + 1.
    for (const CommunityCountry& country : database.clubs) names.push_back(country.country);
    return names;
}

const CommunityCountry* CommunityDatabase::getCountry(const CommunityKey& key) const {
    return findEntry(database.clubs, key,
                     [](const CommunityCountry& c) -> const std::string& { return c.country; });
}

const CommunityState* CommunityDatabase::getState(const CommunityKey& countryKey,
                                                  const CommunityKey& stateKey) const {
    // A name reaches only the first country so called; the states of a later entry with the same
    // name can be reached only by position.
    const CommunityCountry* country = getCountry(countryKey);
    if (country == nullptr) return nullptr;
    return findEntry(country->states, stateKey,
                     [](const CommunityState& s) -> const std::string& { return s.state; });
}

std::pair<std::string, std::string> CommunityDatabase::getCountryAndStateName(int countryIndex,
                                                                              int stateIndex) const {
    const CommunityCountry* country = countryIndex > 0 ? getCountry(countryIndex) : nullptr;
    if (country == nullptr) return {};
    const CommunityState* state = stateIndex > 0 ? getState(countryIndex, stateIndex) : nullptr;
    return {country->country, state != nullptr ? state->state : std::string()};
}

int CommunityDatabase::getNumStates(const CommunityKey& countryKey) const {
    const CommunityCountry* country = getCountry(countryKey);
    // init() gives each country at least one state, even if its text is "", so in the tree it
    // builds 0 means that the country was not found.
    return country != nullptr ? static_cast<int>(country->states.size()) : 0;
}

std::vector<std::string> CommunityDatabase::getStateList(const CommunityKey& countryKey) const {
    std::vector<std::string> names;
    if (const CommunityCountry* country = getCountry(countryKey)) {
        // As with countries, nothing is filtered out, so index i here is state position i + 1 for
        // getState().
        for (const CommunityState& state : country->states) names.push_back(state.state);
    }
    return names;
}

std::span<const CommunityCity> CommunityDatabase::getCityClubList(const CommunityKey& countryKey,
                                                                  const CommunityKey& stateKey) const {
    const CommunityState* state = getState(countryKey, stateKey);
    if (state == nullptr) return {};
    return state->cities;
}

std::vector<CommunityClub> CommunityDatabase::search(std::string_view) const {
    return {};
}
