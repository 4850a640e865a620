#include "platform/Json.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(JsonTest, DecodesObjectsArraysAndScalars) {
    JsonResult result =
        decodeJson(R"({"Preferences": [{"VideoVersion": 3}], "name": "Ukulélé", "on": true})");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.value["Preferences"][0]["VideoVersion"], 3);
    EXPECT_EQ(result.value["name"], "Ukulélé");
    EXPECT_EQ(result.value["on"], true);
}

TEST(JsonTest, DecodeFailureGivesThePositionOfTheOffendingByte) {
    struct Case {
        const char* text;
        std::size_t position;
    };
    const Case cases[] = {
        {"<html><body>502 Bad Gateway</body></html>", 1},
        {R"({"a": 1,})", 9},
        {"[1, 2", 6},
        {"", 1},
        {"{} 1", 4},
        {"\"bad \xff byte\"", 6},
    };
    for (const Case& c : cases) {
        JsonResult result = decodeJson(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.error.position, c.position) << c.text;
        EXPECT_FALSE(result.error.message.empty()) << c.text;
        EXPECT_EQ(result.error.message.find("[json.exception"), std::string::npos) << result.error.message;
        EXPECT_TRUE(result.value.is_null()) << c.text;
    }
}

TEST(JsonTest, EncodeReplacesInvalidUtf8InsteadOfThrowing) {
    Json value = {{"titleViews", 2},
                  {"text", std::string("a\xff"
                                       "b")}};
    EXPECT_EQ(encodeJson(value),
              "{\"text\":\"a\xEF\xBF\xBD"
              "b\",\"titleViews\":2}");
    EXPECT_TRUE(decodeJson(encodeJson(value, JsonLayout::Indented)).ok);
}
