#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The directory of ukulele clubs, built from the club-data file: countries in the order they first
// appear, each with its states, each state with its cities, each city with its clubs.

struct CommunityClub {
    std::string name;
    std::optional<std::string> www;   // the club's web address, when the file gives one
    std::optional<std::string> note;  // a short note, when the file gives one
};

struct CommunityCity {
    std::string city;
    std::vector<CommunityClub> clubs;
};

struct CommunityState {
    std::string state;
    std::vector<CommunityCity> cities;
};

struct CommunityCountry {
    std::string country;  // "" for a country code the file has no name for
    std::vector<CommunityState> states;
};

// A page of the community: a name and its web address.
struct CommunityLink {
    std::string name;
    std::string address;
};

// The object's data: the club tree is its member "clubs"; the community pages by kind ("facebook",
// "websites", ...) come from the file's optional "Links" object, each kind a list of [name, address]
// records.
struct CommunityTree {
    std::vector<CommunityCountry> clubs;
    std::map<std::string, std::vector<CommunityLink>, std::less<>> links;
};

// A country or state by position (from 1) or by name (the first entry of that name).
using CommunityKey = std::variant<int, std::string>;

struct CommunityDatabaseOptions {
    std::function<void(std::string_view line)> log{};
};

class CommunityDatabase {
public:
    // Builds the club tree from a decoded club-data file. A value that is not an object, a list that
    // is not an array, or a record that is not an object gives no entries; a text field that is
    // missing or not a text reads as "".
    explicit CommunityDatabase(const nlohmann::json& data, CommunityDatabaseOptions options = {});

    // The member of the data with that name: "clubs" gives the club tree, any other name nothing.
    const std::vector<CommunityCountry>* getFeed(std::string_view name) const;

    int getNumCountries() const { return static_cast<int>(database.clubs.size()); }
    std::vector<std::string> getCountryList() const;
    // Null when there is no such country.
    const CommunityCountry* getCountry(const CommunityKey& key) const;
    const CommunityState* getState(const CommunityKey& countryKey, const CommunityKey& stateKey) const;

    // Both texts empty for a country index of 0 (or one out of range); the state text empty for a
    // state index of 0 (or one out of range).
    std::pair<std::string, std::string> getCountryAndStateName(int countryIndex, int stateIndex) const;

    int getNumStates(const CommunityKey& countryKey) const;
    std::vector<std::string> getStateList(const CommunityKey& countryKey) const;
    // The cities of the state with their clubs; empty when there is no such state.
    std::span<const CommunityCity> getCityClubList(const CommunityKey& countryKey,
                                                   const CommunityKey& stateKey) const;

    // The community pages of a kind, in file order; empty for a kind the file does not list.
    std::span<const CommunityLink> getLinks(std::string_view kind) const;

    // There is no club search yet: always an empty list.
    std::vector<CommunityClub> search(std::string_view text) const;

    CommunityTree database;

private:
    void init(const nlohmann::json& data);
    void readLinks(const nlohmann::json& data);

    CommunityDatabaseOptions options_;
};
