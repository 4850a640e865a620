// The club tree and its queries, on small club files that show how runs of countries, states and
// cities turn into entries.

#include "classes/catalogue/CommunityDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// Builds a club record without WWW and NOTE; a test that needs them adds them to the result.
json club(const char* cc, const char* st, const char* city, const char* name) {
    return {{"CC", cc}, {"ST", st}, {"CITY", city}, {"NAME", name}};
}

// Wraps the clubs in a file that names only the codes US, AU and GB. A club with any other code
// ends up in a country without a name.
json clubFile(std::vector<json> clubs) {
    return {{"CountryCodes",
             {{{"CODE", "US"}, {"NAME", "United States"}},
              {{"CODE", "AU"}, {"NAME", "Australia"}},
              {{"CODE", "GB"}, {"NAME", "United Kingdom"}}}},
            {"Clubs", std::move(clubs)}};
}

Strings cityNames(const CommunityState& state) {
    Strings names;
    for (const CommunityCity& city : state.cities) names.push_back(city.city);
    return names;
}

}  // namespace

TEST(CommunityDatabase, EveryChangeOfCountryStateOrCityStartsANewEntry) {
    // Clubs are grouped by comparing each one with the club before it, so the order of these
    // records decides the shape of the tree.
    const CommunityDatabase db(clubFile({
        club("US", "Georgia", "Athens", "Classic City Ukes"),
        club("US", "Georgia", "Athens", "Five Points Strummers"),
        club("US", "Georgia", "Macon", "Macon Ukes"),
        // The same state text right after a change of country is a state of the new country.
        club("GB", "Georgia", "Tbilisi", "Old Town Ukes"),
        // Two states in a row with a city of the same name: a city entry each.
        club("GB", "England", "Newport", "Newport Strummers"),
        club("GB", "Wales", "Newport", "Newport Ukulele Club"),
        // A country that comes back after another one is listed again.
        club("AU", "Victoria", "Melbourne", "Melbourne Ukes"),
        club("US", "Hawaii", "Hilo", "Hilo Hui"),
    }));

    // The country codes run US three times, GB three times, AU, US. That makes four entries, and
    // the last US club does not join the first run.
    EXPECT_EQ(db.getCountryList(),
              (Strings{"United States", "United Kingdom", "Australia", "United States"}));
    EXPECT_EQ(db.getNumCountries(), 4);
    EXPECT_EQ(db.getStateList(1), Strings{"Georgia"});
    EXPECT_EQ(db.getStateList(2), (Strings{"Georgia", "England", "Wales"}));
    EXPECT_EQ(db.getStateList(4), Strings{"Hawaii"});
    EXPECT_EQ(db.getNumStates(2), 3);

    // Positions passed to the getters start at 1, while the cities and clubs vectors inside a
    // state are indexed from 0. Both Athens clubs stand in a row and share one entry, so three
    // Georgia clubs give two cities.
    EXPECT_EQ(cityNames(*db.getState(1, 1)), (Strings{"Athens", "Macon"}));
    ASSERT_EQ(db.getState(1, 1)->cities[0].clubs.size(), 2u);
    EXPECT_EQ(db.getState(1, 1)->cities[0].clubs[1].name, "Five Points Strummers");
    // Newport in Wales follows Newport in England directly, yet the change of state opens a new
    // city entry, so each state has its own.
    EXPECT_EQ(cityNames(*db.getState(2, "England")), Strings{"Newport"});
    EXPECT_EQ(cityNames(*db.getState(2, "Wales")), Strings{"Newport"});
    EXPECT_EQ(db.getCityClubList(2, "Wales")[0].clubs[0].name, "Newport Ukulele Club");
}

TEST(CommunityDatabase, CountriesAndStatesByPositionOrByName) {
    const CommunityDatabase db(clubFile({
        club("US", "Ohio", "Dayton", "Gem City Ukes"),
        club("AU", "Queensland", "Cairns", "Reef Ukes"),
        club("US", "Maine", "Portland", "Casco Bay Ukes"),
    }));

    // By name the first country of that name; by number the one at that position.
    EXPECT_EQ(db.getCountry("United States")->states[0].state, "Ohio");
    // The file has two runs of United States, at positions 1 and 3. The name finds the run with
    // Ohio, so the one with Maine has to be asked for by number.
    EXPECT_EQ(db.getCountry(3)->states[0].state, "Maine");
    EXPECT_EQ(db.getCountry(2)->country, "Australia");
    // This compares pointers: both ways of asking must lead to the same entry in the tree, not to
    // equal copies.
    EXPECT_EQ(db.getState("Australia", "Queensland"), db.getState(2, 1));
    EXPECT_EQ(db.getCountry("Atlantis"), nullptr);
    // With three countries, 0 and 4 are the positions just outside the valid range.
    EXPECT_EQ(db.getCountry(0), nullptr);
    EXPECT_EQ(db.getCountry(4), nullptr);
    EXPECT_EQ(db.getState(1, "Maine"), nullptr) << "Maine belongs to the second run of the country";
    // Country 1 has only the state Ohio, so position 2 does not exist and the result is an empty
    // span.
    EXPECT_TRUE(db.getCityClubList(1, 2).empty());
    EXPECT_TRUE(db.getStateList("Atlantis").empty());

    struct Case {
        int country, state;
        std::string countryName, stateName;
    };
    // A position that does not exist gives an empty name. Without a valid country the state name
    // is empty as well, as for 0, 1 and 5, 1, but a valid country keeps its name when the state is
    // out of range, as for 1, 3.
    const Case cases[] = {
        {0, 0, "", ""},          {0, 1, "", ""},
        {2, 0, "Australia", ""}, {2, 1, "Australia", "Queensland"},
        {5, 1, "", ""},          {1, 3, "United States", ""},
    };
    for (const Case& c : cases) {
        const auto [countryName, stateName] = db.getCountryAndStateName(c.country, c.state);
        EXPECT_EQ(countryName, c.countryName) << c.country << ", " << c.state;
        EXPECT_EQ(stateName, c.stateName) << c.country << ", " << c.state;
    }
}

TEST(CommunityDatabase, ClubEntriesKeepAddressAndNoteOnlyWhenGiven) {
    json withBoth = club("JP", "Tokyo", "Shibuya", "Shibuya Ukes");
    withBoth["WWW"] = "https://example.org/shibuya";
    withBoth["NOTE"] = "Fridays";
    // An address that is a number and a note that is a list have to count as not given.
    json wrongTypes = club("JP", "Tokyo", "Shibuya", "Numbers");
    wrongTypes["WWW"] = 42;
    wrongTypes["NOTE"] = json::array();
    // The three clubs share country, state and city, so they land in one city entry in file order:
    // both fields given, none given, wrong types.
    const CommunityDatabase db(clubFile({withBoth, club("JP", "Tokyo", "Shibuya", "Plain"), wrongTypes}));

    // JP has no country code entry: its clubs belong to a country without a name.
    EXPECT_EQ(db.getCountryList(), Strings{""});
    const std::span<const CommunityCity> cities = db.getCityClubList(1, 1);
    ASSERT_EQ(cities.size(), 1u);
    const std::vector<CommunityClub>& clubs = cities[0].clubs;
    ASSERT_EQ(clubs.size(), 3u);
    EXPECT_EQ(clubs[0].www, "https://example.org/shibuya");
    EXPECT_EQ(clubs[0].note, "Fridays");
    // A missing field is an empty optional, not an empty text, so callers can tell whether there
    // is something to show.
    EXPECT_FALSE(clubs[1].www.has_value());
    EXPECT_FALSE(clubs[1].note.has_value());
    EXPECT_FALSE(clubs[2].www.has_value());
    EXPECT_FALSE(clubs[2].note.has_value());
}

TEST(CommunityDatabase, UnexpectedFilesGiveAnEmptyOrPartialDirectory) {
    struct Case {
        const char* name;
        const char* file;
        Strings countries;
    };
    // An expected list of {""} means one country without a name, while {} means no country at all.
    // Clubs without a matching code still appear, under the empty name.
    const Case cases[] = {
        {"not an object", "[1, 2]", {}},
        {"no clubs", R"({"CountryCodes": []})", {}},
        {"clubs not a list", R"({"Clubs": {"CC": "US"}})", {}},
        {"codes not a list", R"({"CountryCodes": 3, "Clubs": [{"CC": "US", "NAME": "a"}]})", {""}},
        {"records that are not objects are skipped",
         R"({"CountryCodes": [{"CODE": "US", "NAME": "USA"}, 7], "Clubs": [null, {"CC": "US"}, "x"]})",
         {"USA"}},
        {"a first record with no texts still opens a country", R"({"Clubs": [{}, {"NAME": "b"}]})", {""}},
    };
    for (const Case& c : cases) {
        const CommunityDatabase db(json::parse(c.file));
        EXPECT_EQ(db.getCountryList(), c.countries) << c.name;
    }
    const CommunityDatabase db(json::parse(R"({"Clubs": [{}, {"NAME": "b"}]})"));
    // The second record has no country, state or city either, so nothing changes after the first
    // one and both clubs share a single city entry.
    EXPECT_EQ(db.getCityClubList(1, 1)[0].clubs.size(), 2u);
}

TEST(CommunityDatabase, FeedByNameAndSearch) {
    Strings logged;
    const CommunityDatabase db(clubFile({club("US", "Ohio", "Dayton", "Gem City Ukes")}),
                               {.log = [&](std::string_view line) { logged.emplace_back(line); }});
    // The feed is the database's own club list, compared by address, so it is valid only as long
    // as the database.
    EXPECT_EQ(db.getFeed("clubs"), &db.database.clubs);
    EXPECT_EQ(db.getFeed("shops"), nullptr);
    // The request is logged before or regardless of the lookup's outcome, so the unknown name
    // appears as well.
    EXPECT_EQ(logged, (Strings{"Get feed for clubs", "Get feed for shops"}));
    EXPECT_TRUE(db.search("Gem").empty());
}

TEST(CommunityDatabase, LinksByKindKeepOnlyNameAndAddressRecords) {
    const CommunityDatabase db(json::parse(R"({"Links": {
        "shops": [["Uke Hut", "https://example.org/hut"], ["No address"], [1, "https://x"],
                  {"name": "object"}, ["Corner Store", "https://example.org/corner", "extra"]],
        "events": "not a list"}})"));
    // A link needs a list whose first two items are texts. Of the five records, one lacks an
    // address, one has a number as its name and one is an object. The third item of the last
    // record is ignored.
    const std::span<const CommunityLink> shops = db.getLinks("shops");
    ASSERT_EQ(shops.size(), 2u);
    EXPECT_EQ(shops[0].name, "Uke Hut");
    EXPECT_EQ(shops[0].address, "https://example.org/hut");
    EXPECT_EQ(shops[1].name, "Corner Store");
    // A kind whose value is not a list and a kind that is absent both give an empty span, so
    // callers need no separate check.
    EXPECT_TRUE(db.getLinks("events").empty());
    EXPECT_TRUE(db.getLinks("podcasts").empty());
    // The links are read even though the file has no clubs; the country list is simply empty.
    EXPECT_TRUE(db.getCountryList().empty());
}
