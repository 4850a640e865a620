#include "modules/shell/externalMessages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "modules/shell/preferences.h"

using nlohmann::json;

namespace {

const MessageContext ANDROID_TODAY{.today = {2024, 6, 15}, .internalVersion = 1452, .isAndroid = true};

json baseRecord() {
    return json::parse(R"({"ID": 1, "START": "2020-01-01", "END": "2030-01-01", "VERSION": "",
        "PLATFORM": "all", "TYPE": "ok", "TXT": "hello", "LINK": "https://example.org/x",
        "DELAY": 0, "REPEAT": 1, "CHANCE": 100})");
}

bool kept(const json& record, const MessageContext& context = ANDROID_TODAY) {
    return selectCandidateMessages(json::array({record}), context).size() == 1;
}

}  // namespace

TEST(ExternalMessages, CandidateConditions) {
    struct Case {
        const char* name;
        const char* key;
        json value;
        bool kept;
    };
    const Case cases[] = {
        {"END today is over", "END", "2024-06-15", false},
        {"END tomorrow", "END", "2024-06-16", true},
        {"END next month, earlier day", "END", "2024-07-01", true},
        {"END last year, later month", "END", "2023-12-31", false},
        {"START today", "START", "2024-06-15", true},
        {"START tomorrow", "START", "2024-06-16", false},
        {"START next year, earlier month", "START", "2025-01-01", false},
        {"any separator", "START", "2024/06x15", true},
        {"date too short", "START", "2024-6-1", false},
        {"date not a text", "END", 20300101, false},
        {"version number equal", "VERSION", 1452, true},
        {"version number other", "VERSION", 1451, false},
        {"> one below", "VERSION", ">1451", true},
        {"> itself", "VERSION", ">1452", false},
        {"< one above", "VERSION", "<1453", true},
        {"< itself", "VERSION", "<1452", false},
        {"= itself", "VERSION", "=1452", true},
        {"! itself", "VERSION", "!1452", false},
        {"! other", "VERSION", "!1000", true},
        {"digits as text read the first as operator", "VERSION", "1452", false},
        {"operator without a number", "VERSION", ">abc", false},
        {"version null", "VERSION", nullptr, false},
        {"platform all", "PLATFORM", "all", true},
        {"platform paid", "PLATFORM", "paid", true},
        {"platform android", "PLATFORM", "android", true},
        {"platform androidpaid", "PLATFORM", "androidpaid", true},
        {"platform ios on android", "PLATFORM", "ios", false},
        {"platform kindle without the Amazon build", "PLATFORM", "kindle", false},
        {"free builds never", "PLATFORM", "androidfree", false},
        {"platform in capitals", "PLATFORM", "ALL", false},
        {"type yesno", "TYPE", "yesno", true},
        {"type other", "TYPE", "banner", false},
        {"text ID", "ID", "spring-sale", true},
        {"ID of another type", "ID", true, false},
        {"chance not a number", "CHANCE", "100", false},
    };
    for (const Case& c : cases) {
        json record = baseRecord();
        record[c.key] = c.value;
        EXPECT_EQ(kept(record), c.kept) << c.name;
    }
    json missing = baseRecord();
    missing.erase("VERSION");
    EXPECT_FALSE(kept(missing)) << "VERSION is always present";
}

TEST(ExternalMessages, PlatformsByBuild) {
    const MessageContext ios{.isIOS = true};
    const MessageContext iosAmazon{.isIOS = true, .amazonBuild = true};
    const MessageContext androidAmazon{.isAndroid = true, .amazonBuild = true};
    struct Case {
        const char* platform;
        const MessageContext& context;
        bool matches;
    };
    const Case cases[] = {
        {"ios", ios, true},
        {"iospaid", ios, true},
        {"ios", iosAmazon, false},
        {"android", androidAmazon, false},
        {"kindle", androidAmazon, true},
        {"kindlepaid", iosAmazon, true},
        {"kindlefree", androidAmazon, false},
        {"iosfree", ios, false},
        {"all", iosAmazon, true},
    };
    for (const Case& c : cases) EXPECT_EQ(platformMatches(c.platform, c.context), c.matches) << c.platform;
}

TEST(ExternalMessages, CandidatesKeepFileOrderAndFields) {
    json second = baseRecord();
    second["ID"] = "b";
    second["TYPE"] = "yesno";
    json dropped = baseRecord();
    dropped["TYPE"] = "other";
    const auto candidates =
        selectCandidateMessages(json::array({baseRecord(), dropped, second, "junk"}), ANDROID_TODAY);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].id, "1");
    EXPECT_EQ(candidates[1].id, "b");
    EXPECT_EQ(candidates[1].type, "yesno");
    EXPECT_EQ(candidates[1].text, "hello");
    EXPECT_EQ(candidates[1].link, "https://example.org/x");
    EXPECT_TRUE(selectCandidateMessages(json::object(), ANDROID_TODAY).empty());
}

TEST(ExternalMessages, LongTextsAreCutOnACharacterBoundary) {
    const std::string e = "\xC3\xA9";  // one character, two bytes
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"short", "hello", "hello"},
        {"exactly the cap", std::string(2000, 'a'), std::string(2000, 'a')},
        {"one over", std::string(2001, 'a'), std::string(2000, 'a')},
        {"two-byte characters",
         [&] {
             std::string s;
             for (int i = 0; i < 2500; ++i) s += e;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 2000; ++i) s += e;
             return s;
         }()},
        {"cut after a two-byte character", std::string(1999, 'a') + e + e, std::string(1999, 'a') + e},
    };
    for (const Case& c : cases) {
        json record = baseRecord();
        record["TXT"] = c.text;
        const auto candidates = selectCandidateMessages(json::array({record}), ANDROID_TODAY);
        ASSERT_EQ(candidates.size(), 1u) << c.name;
        EXPECT_EQ(candidates[0].text, c.shown) << c.name;
    }
}

TEST(ExternalMessages, PickingAtATitleVisit) {
    struct Candidate {
        const char* id;
        double delay, repeat, chance;
    };
    struct Case {
        const char* name;
        std::vector<Candidate> candidates;
        int titleViews;
        std::map<std::string, int> counts;
        std::deque<int> draws;
        const char* shown;  // nullptr: none
        int drawsUsed;
    };
    const std::vector<Case> cases = {
        {"delay 0 on the first visit", {{"a", 0, 1, 100}}, 1, {}, {99}, "a", 1},
        {"delay not passed draws nothing", {{"a", 3, 1, 100}}, 3, {}, {0}, nullptr, 0},
        {"delay passed", {{"a", 3, 1, 100}}, 4, {}, {0}, "a", 1},
        {"below repeat", {{"a", 0, 2, 100}}, 5, {{"a", 1}}, {0}, "a", 1},
        {"repeat reached", {{"a", 0, 2, 100}}, 5, {{"a", 2}}, {0}, nullptr, 0},
        {"chance 100 with the highest draw", {{"a", 0, 1, 100}}, 1, {}, {99}, "a", 1},
        {"chance 0 with the lowest draw", {{"a", 0, 1, 0}}, 1, {}, {0}, nullptr, 1},
        {"draw equal to the chance loses", {{"a", 0, 1, 50}}, 1, {}, {50}, nullptr, 1},
        {"draw below the chance wins", {{"a", 0, 1, 50}}, 1, {}, {49}, "a", 1},
        {"only the first of two sure ones", {{"a", 0, 1, 100}, {"b", 0, 1, 100}}, 1, {}, {0, 0}, "a", 1},
        {"the second once the first is used up",
         {{"a", 0, 1, 100}, {"b", 0, 1, 100}},
         2,
         {{"a", 1}},
         {0},
         "b",
         1},
        {"the second after the first lost its draw",
         {{"a", 0, 1, 10}, {"b", 0, 1, 100}},
         1,
         {},
         {50, 50},
         "b",
         2},
        {"no candidates", {}, 1, {}, {}, nullptr, 0},
    };
    for (const Case& c : cases) {
        std::vector<ExternalMessage> candidates;
        for (const Candidate& k : c.candidates) {
            candidates.push_back(
                {.id = k.id, .type = "ok", .delay = k.delay, .repeat = k.repeat, .chance = k.chance});
        }
        std::deque<int> draws = c.draws;
        int used = 0;
        const ExternalMessage* shown = pickMessage(candidates, c.titleViews, c.counts, [&] {
            ++used;
            if (draws.empty()) return 99;
            const int d = draws.front();
            draws.pop_front();
            return d;
        });
        EXPECT_EQ(shown ? shown->id : std::string("(none)"), c.shown ? c.shown : "(none)") << c.name;
        EXPECT_EQ(used, c.drawsUsed) << c.name;
    }
}

TEST(ExternalMessages, IdKeysSurviveAStoreAndReload) {
    struct Case {
        json id;
        const char* key;
    };
    const Case cases[] = {
        {7, "7"},        {7.0, "7"},           {-3, "-3"}, {2.5, "2.5"}, {0.1, "0.1"},
        {1e20, "1e+20"}, {"spring", "spring"}, {"7", "7"}, {"", ""},
    };
    LocalAppData data;
    int count = 1;
    for (const Case& c : cases) {
        const std::optional<std::string> key = messageIdKey(c.id);
        ASSERT_TRUE(key.has_value()) << c.id.dump();
        EXPECT_EQ(*key, c.key) << c.id.dump();
        data.messageIDs[*key] = count++;
    }
    // Written as the file's JSON text and read back, every count is found under the key of its ID.
    const LocalAppData reloaded = localDataFromJson(json::parse(localDataToJson(data).dump()));
    EXPECT_EQ(reloaded.messageIDs, data.messageIDs);
    for (const Case& c : cases) EXPECT_EQ(reloaded.messageIDs.count(*messageIdKey(c.id)), 1u) << c.id.dump();

    EXPECT_FALSE(messageIdKey(json(true)).has_value());
    EXPECT_FALSE(messageIdKey(json(nullptr)).has_value());
    EXPECT_FALSE(messageIdKey(json::array()).has_value());
}
