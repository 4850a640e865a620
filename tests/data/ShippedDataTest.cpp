// The data files shipped in the resource folder: they must decode through the app's own loader and
// have the shapes their readers expect, since the app falls back to them whenever a download fails.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "utils/helpers/loadsave.h"
#include "utils/helpers/utils.h"

using platform::Json;

namespace {

// The numerals the instrument model can turn into chords; nothing else may appear in a progression.
const std::set<std::string> NUMERALS = {
    "I",   "i",   "I7",   "i7",   "II",   "ii",   "II7",   "ii7",   "III",  "iii",    "III7", "iii7",
    "IV",  "iv",  "IV7",  "iv7",  "V",    "v",    "V7",    "v7",    "VI",   "vi",     "VI7",  "vi7",
    "VII", "vii", "VII7", "vii7", "VIII", "viii", "VIII7", "viii7", "bVI7", "VIIdim", "bVII",
};

// Sets the resource root on each call, so no test depends on a root set elsewhere or on the order
// of tests. ASSERT works only in functions that return void, so a failure is recorded with EXPECT
// and the caller gets a null Json.
Json load(const char* name) {
    platform::setResourceRoot(STRUMORA_RESOURCE_DIR);
    auto table = loadsave::loadTable(std::string("data/") + name, platform::Folder::Resource);
    EXPECT_TRUE(table.has_value()) << name << " is missing or does not decode";
    return table.value_or(Json());
}

// Looks for the key first, because the const operator[] cannot add a missing one and has nothing
// to return for it.
bool isText(const Json& record, const char* key) {
    return record.contains(key) && record[key].is_string();
}

// Checks the layout only: ten characters with digits everywhere except at positions 4 and 7, which
// may hold anything. "2020-01-31" passes, and so does "2020-99-99", as no month or day range is
// tested.
bool isDateText(const std::string& date) {
    if (date.size() != 10) return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (!std::isdigit(static_cast<unsigned char>(date[i]))) return false;
    }
    return true;
}

TEST(ShippedAppData, PreferencesAndMessagesHaveTheirFields) {
    const Json data = load("SMR_APP_DATA.json");
    // The two ASSERTs guard the [0] below, which needs a non-empty array.
    ASSERT_TRUE(data["Preferences"].is_array());
    ASSERT_FALSE(data["Preferences"].empty());
    EXPECT_TRUE(data["Preferences"][0]["VideoVersion"].is_number());
    EXPECT_TRUE(data["Preferences"][0]["ClubVersion"].is_number());

    ASSERT_TRUE(data["Messages"].is_array());
    EXPECT_FALSE(data["Messages"].empty());
    const std::set<std::string> platforms = {"all",     "paid",        "ios",    "iospaid",
                                             "android", "androidpaid", "kindle", "kindlepaid"};
    for (const Json& m : data["Messages"]) {
        EXPECT_TRUE(m["ID"].is_string() || m["ID"].is_number()) << m;
        // isText stands on the left of && so that the conversion to a string happens only for a
        // value that is one.
        EXPECT_TRUE(isText(m, "START") && isDateText(m["START"])) << m;
        EXPECT_TRUE(isText(m, "END") && isDateText(m["END"])) << m;
        EXPECT_TRUE(m["VERSION"].is_string() || m["VERSION"].is_number()) << m;
        EXPECT_TRUE(isText(m, "PLATFORM") && platforms.contains(m["PLATFORM"])) << m;
        EXPECT_TRUE(isText(m, "TYPE") && (m["TYPE"] == "ok" || m["TYPE"] == "yesno")) << m;
        EXPECT_TRUE(isText(m, "TXT") && !m["TXT"].get<std::string>().empty()) << m;
        EXPECT_TRUE(isText(m, "LINK")) << m;
        // LINK must be present as text for both types, but only a yesno message has to carry an
        // https address in it.
        if (m["TYPE"] == "yesno") {
            EXPECT_TRUE(m["LINK"].get<std::string>().starts_with("https://")) << m;
        }
        for (const char* key : {"DELAY", "REPEAT", "CHANCE"})
            EXPECT_TRUE(m[key].is_number()) << key << " " << m;
        // CHANCE runs from 0 to 100, with both ends allowed.
        EXPECT_GE(m["CHANCE"].get<double>(), 0);
        EXPECT_LE(m["CHANCE"].get<double>(), 100);
    }
}

TEST(ShippedAppData, ProgressionsUseOnlyKnownNumeralsAndHelpThePlayer) {
    const Json data = load("SMR_APP_DATA.json");
    ASSERT_TRUE(data["Progressions"].is_array());
    EXPECT_GE(data["Progressions"].size(), 30u);

    std::set<std::string> names;
    std::set<std::size_t> lengths;
    for (const Json& p : data["Progressions"]) {
        for (const char* key : {"Name", "Prog", "Desc", "Notes"}) {
            // ASSERT is needed here, since the get in the next line and the conversions further
            // down throw on a value that is not text.
            ASSERT_TRUE(isText(p, key)) << key << " " << p;
            EXPECT_FALSE(p[key].get<std::string>().empty()) << key << " " << p;
        }
        const std::string name = p["Name"];
        EXPECT_TRUE(names.insert(name).second) << "two progressions are called " << name;

        // Pieces are read exactly as written: a stray blank would make a numeral unknown.
        const auto elements = utils::explode(",", p["Prog"].get<std::string>()).value();
        // The length is the number of comma-separated elements, whatever each one holds: "I,IV-V"
        // has length 2 although it names three numerals.
        lengths.insert(elements.size());
        for (const std::string& element : elements) {
            const auto numerals = utils::explode("-", element).value();
            // An element is a single numeral or two joined by a hyphen, such as "IV-V".
            EXPECT_LE(numerals.size(), 2u) << name << ": " << element;
            for (const std::string& numeral : numerals) {
                EXPECT_TRUE(NUMERALS.contains(numeral)) << name << ": unknown numeral '" << numeral << "'";
            }
        }

        // Notes is one text cut at "#". It needs at least two parts, and a part of blanks alone is
        // refused.
        const auto notes = utils::explode("#", p["Notes"].get<std::string>()).value();
        EXPECT_GE(notes.size(), 2u) << name;
        for (const std::string& part : notes) EXPECT_FALSE(utils::trim(part).empty()) << name;
    }
    // At least one progression of each of these lengths must exist. Other lengths are allowed and
    // are not reported.
    for (std::size_t bars : {2u, 12u, 16u})
        EXPECT_TRUE(lengths.contains(bars)) << "no progression of " << bars;
}

TEST(ShippedVideoList, EveryVideoCarriesEveryField) {
    const Json data = load("SMR_YOUTUBE_VIDEO_LIST.json");
    ASSERT_TRUE(data["VideoList"].is_array());
    EXPECT_GE(data["VideoList"].size(), 75u);

    const std::set<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::set<std::string> ids;
    for (const Json& v : data["VideoList"]) {
        for (const char* key :
             {"ID", "VT", "ST", "A1", "A2", "A3", "P1", "P2", "P3", "P4", "P5", "TY", "DT"}) {
            EXPECT_TRUE(isText(v, key)) << key << " " << v;
        }
        EXPECT_TRUE(v["SO"].is_number()) << v;
        // NT is the one optional field checked here: it may be absent, but when present it must be
        // text.
        if (v.contains("NT")) {
            EXPECT_TRUE(v["NT"].is_string()) << v;
        }
        // insert reports false for an ID seen before. value() gives an empty string for a missing
        // ID, so the record is reported and no exception ends the test.
        EXPECT_TRUE(ids.insert(v.value("ID", "")).second) << "duplicate ID " << v;
        EXPECT_FALSE(v.value("VT", "").empty()) << v;

        // The date is split at blanks, with the month as the second word and the day as the third:
        // "Mon Jan 05 2015" gives "Jan" and 5. The ASSERT on the word count must come before the
        // indexing.
        const auto words = utils::explode(" ", v.value("DT", "")).value();
        ASSERT_GE(words.size(), 4u) << v;
        EXPECT_TRUE(months.contains(words[1])) << v["DT"];
        const int day = std::stoi(words[2]);
        EXPECT_TRUE(day >= 1 && day <= 31) << v["DT"];
    }
}

TEST(ShippedVideoList, ListsFiltersAndLinksFitTogether) {
    const Json data = load("SMR_YOUTUBE_VIDEO_LIST.json");
    std::map<std::string, Json> byId;
    for (const Json& v : data["VideoList"]) byId[v["ID"]] = v;

    // Maps each filter title to the set of video types listed in its comma-separated FC text, so
    // the checks below are plain lookups.
    std::map<std::string, std::set<std::string>> filters;
    for (const Json& f : data["Filters"]) {
        auto items = utils::explode(",", f["FC"].get<std::string>()).value();
        filters[f["FT"]] = std::set<std::string>(items.begin(), items.end());
    }
    // Stops the test if either filter is missing, because filters["Song"] further down would
    // quietly create an empty set.
    ASSERT_TRUE(filters.contains("Song") && filters.contains("Blog"));

    ASSERT_TRUE(data["MostPopular"].is_array());
    EXPECT_GE(data["MostPopular"].size(), 10u);
    for (const Json& v : data["MostPopular"]) {
        ASSERT_TRUE(byId.contains(v["ID"])) << v;
        // A most-popular entry is a full copy of its video, so a field changed in one place has to
        // be changed in the other as well.
        EXPECT_EQ(v, byId[v["ID"]]) << "a most-popular record differs from its video";
        EXPECT_TRUE(filters["Song"].contains(v["TY"])) << v;
    }

    // Every playlist or lesson a video names exists, and every one that is not the blog has videos.
    std::map<std::string, int> videosOf;
    // Each known title starts at 0, so the map answers two questions: whether a list exists, and
    // how many video slots name it. Playlists and lessons share the map, so a title found in both
    // would share one count.
    for (const Json& list : data["Playlists"]) videosOf[list["TI"]] = 0;
    EXPECT_GE(data["Playlists"].size(), 6u);
    ASSERT_TRUE(data["LessonPlaylists"].is_array());
    EXPECT_GE(data["LessonPlaylists"].size(), 4u);
    for (const Json& lesson : data["LessonPlaylists"]) {
        videosOf[lesson["TI"]] = 0;
        for (const char* key : {"TI", "PT", "DE", "SO", "ST"}) EXPECT_TRUE(isText(lesson, key)) << key;
        const std::string kind = lesson.value("ST", "");
        EXPECT_TRUE(kind == "title" || kind == "artist" || kind == "top10") << lesson;
    }
    for (const Json& v : data["VideoList"]) {
        for (const char* slot : {"P1", "P2", "P3", "P4", "P5"}) {
            const std::string title = v[slot];
            // A video need not use all five slots, so a blank one names no list and is skipped.
            if (title.empty()) continue;
            EXPECT_TRUE(videosOf.contains(title)) << v["ID"] << " names the unknown list " << title;
            // Counting an unknown title also adds it to the map, so only the first slot that names
            // it is reported.
            ++videosOf[title];
        }
        const std::string type = v["TY"];
        EXPECT_TRUE(filters["Song"].contains(type) || filters["Blog"].contains(type) || type == "Lesson")
            << v;
    }
    bool blogFound = false;
    for (const Json& list : data["Playlists"]) {
        for (const char* key : {"TI", "PT", "DE", "SO", "FL"}) EXPECT_TRUE(isText(list, key)) << key;
        if (list["TI"] == "Uke Blog") blogFound = list["FL"] == "Blog";
        // The blog playlist may stay at 0, as it is not required to be named in any P slot. Every
        // other playlist needs at least one video.
        if (list["FL"] != "Blog") {
            EXPECT_GT(videosOf[list["TI"]], 0) << list["TI"] << " is empty";
        }
    }
    EXPECT_TRUE(blogFound) << "the video menu opens the playlist titled Uke Blog, flagged as the blog";
    for (const Json& lesson : data["LessonPlaylists"]) EXPECT_GT(videosOf[lesson["TI"]], 0) << lesson["TI"];

    std::set<std::string> linkKeys;
    for (const Json& link : data["Links"]) {
        linkKeys.insert(link["LT"]);
        EXPECT_TRUE(link["LN"].get<std::string>().starts_with("https://")) << link;
    }
    // Compares the complete set, so an additional link key fails just as a missing one does.
    EXPECT_EQ(linkKeys, (std::set<std::string>{"TW", "FB", "YT", "IN", "SN"}));
}

TEST(ShippedClubData, ClubsStandTogetherByCountryStateAndCity) {
    const Json data = load("SMR_CLUB_DATA.json");
    std::map<std::string, std::string> countries;
    for (const Json& c : data["CountryCodes"]) countries[c["CODE"]] = c["NAME"];
    ASSERT_TRUE(data["Clubs"].is_array());
    EXPECT_GE(data["Clubs"].size(), 35u);

    // A run that comes back after another one would list a country, state or city twice.
    std::set<std::string> doneCountries, doneStates, doneCities;
    // These hold the keys of the club before. They start empty, so the first club opens a run at
    // all three levels.
    std::string country, state, city;
    std::set<std::string> usedCountries, usedStates;
    for (const Json& club : data["Clubs"]) {
        for (const char* key : {"CC", "ST", "CITY", "NAME"})
            ASSERT_TRUE(isText(club, key)) << key << " " << club;
        if (club.contains("WWW")) {
            EXPECT_TRUE(club["WWW"].get<std::string>().starts_with("https://")) << club;
        }
        if (club.contains("NOTE")) {
            EXPECT_TRUE(club["NOTE"].is_string()) << club;
        }
        EXPECT_TRUE(countries.contains(club["CC"])) << club;

        // Each key carries the levels above it, so cities of the same name stay apart:
        // "US/OR/Portland" and "US/ME/Portland" are two cities, not one city in two runs.
        const std::string cc = club["CC"], st = cc + "/" + club["ST"].get<std::string>(),
                          ci = st + "/" + club["CITY"].get<std::string>();
        // A key is inserted only when it differs from the club before, which is where a run
        // starts. With the countries US, CA, US the third insert finds US already there and the
        // test fails.
        if (cc != country) {
            EXPECT_TRUE(doneCountries.insert(cc).second) << cc << " appears in two runs";
        }
        if (st != state) {
            EXPECT_TRUE(doneStates.insert(st).second) << st << " appears in two runs";
        }
        if (ci != city) {
            EXPECT_TRUE(doneCities.insert(ci).second) << ci << " appears in two runs";
        }
        // The previous keys move on only after all three comparisons, which need the values of the
        // club before.
        country = cc;
        state = st;
        city = ci;
    }
    // The done sets hold each distinct key once, so their sizes count the countries, states and
    // cities in the file.
    EXPECT_GE(doneCountries.size(), 5u);
    EXPECT_GE(doneStates.size(), 15u);
    EXPECT_GE(doneCities.size(), 25u);
}

}  // namespace
