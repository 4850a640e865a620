/*
 * Tests the asset manifest in two parts: filling placeholders in text, and parsing a manifest then
 * resolving it into assets. The calls under test return an optional error, so an empty result
 * means success and a set one carries the message. Manifests are written inline, which lets the
 * tests predict the line numbers in messages.
 */
#include <gtest/gtest.h>

#include "Manifest.h"

namespace {

using rasterize::Manifest;
using rasterize::Params;
using rasterize::ResolvedAsset;

TEST(Substitute, FillsPlaceholdersFromParamsOrTheirDefaults) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // nullptr: an error
    };
    // Only these two names are set; "drop", "missing" and "colour" in the cases are left out on
    // purpose to reach the default and error paths.
    const Params params{{"face", "F5DE5B"}, {"size", "44"}};
    const Case cases[] = {
        {"no placeholder", "plain", "plain"},
        {"set value", "#{{face}};", "#F5DE5B;"},
        {"set value wins over default", "{{size|10}}", "44"},
        {"default when unset", "{{drop|0}}", "0"},
        {"empty default", "[{{missing|}}]", "[]"},
        {"several in a row", "{{size}}x{{size}}", "44x44"},
        {"unset without default", "{{colour}}", nullptr},
        {"unclosed", "{{face", nullptr},
    };
    for (const auto& c : cases) {
        std::string out;
        const auto error = rasterize::substitute(c.text, params, out);
        // For an error case only the failure is checked, not what was left in out.
        if (c.expected) {
            EXPECT_FALSE(error) << c.name << ": " << error.value_or("");
            EXPECT_EQ(out, c.expected) << c.name;
        } else {
            EXPECT_TRUE(error) << c.name;
        }
    }
}

TEST(Manifest, LikeChainsGiveParentLayersFirstAndOwnParamsLast) {
    Manifest manifest;
    ASSERT_FALSE(
        manifest.parse("template @base ink=FFFFFF face=000000\n"
                       "  svg base.svg\n"
                       "template @green like=@base face=99CF44\n"
                       "asset play img/play.png 60x60 like=@green glyph=play\n"
                       "  text \"Go now\" size=12\n",
                       "test.assets"));
    std::vector<ResolvedAsset> assets;
    ASSERT_FALSE(manifest.resolveAll(assets));
    // The two templates yield no assets of their own, only the parameters and layers that play
    // inherits.
    ASSERT_EQ(assets.size(), 1u);
    const auto& play = assets[0];
    EXPECT_EQ(play.path, "img/play.png");
    EXPECT_EQ(play.width, 60);
    // The nearest definition wins: @base sets face to 000000 and @green replaces it, while ink
    // comes through from @base untouched.
    EXPECT_EQ(play.params.at("face"), "99CF44");
    EXPECT_EQ(play.params.at("ink"), "FFFFFF");
    EXPECT_EQ(play.params.at("glyph"), "play");
    // The size 60x60 is also offered as a parameter, though the manifest never sets width by name.
    EXPECT_EQ(play.params.at("width"), "60");
    // One layer comes from @base and one from the asset itself, since @green adds none. The
    // inherited layer has to come first.
    ASSERT_EQ(play.layers.size(), 2u);
    EXPECT_EQ(play.layers[0].argument, "base.svg");
    EXPECT_EQ(play.layers[1].argument, "Go now");
    EXPECT_EQ(play.layers[1].attributes.at("size"), "12");
}

TEST(Manifest, MistakesAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* where;  // expected in the message
    };
    const Case cases[] = {
        {"layer before any asset", "  svg a.svg\n", "t.assets:1"},
        {"bad size", "asset a img/a.png 40by40\n  svg a.svg\n", "t.assets:1"},
        {"not key=value", "asset a img/a.png 4x4\n  svg a.svg colour\n", "t.assets:2"},
        {"unknown layer", "asset a img/a.png 4x4\n  circle 3\n", "t.assets:2"},
        {"unterminated quote", "asset a img/a.png 4x4\n  text \"Tools\n", "t.assets:2"},
        {"unknown like", "asset a img/a.png 4x4 like=@none\n  svg a.svg\n", "t.assets:1"},
        {"circular like", "template @x like=@y\ntemplate @y like=@x\nasset a img/a.png 4x4 like=@x\n",
         "t.assets:3"},
        {"defined twice", "asset a img/a.png 4x4\n  svg a.svg\nasset a img/b.png 4x4\n  svg a.svg\n",
         "t.assets:3"},
        {"nothing to draw", "asset a img/a.png 4x4\n", "t.assets:1"},
    };
    for (const auto& c : cases) {
        Manifest manifest;
        auto error = manifest.parse(c.text, "t.assets");
        // Some mistakes may only show once assets are resolved, so a clean parse is followed by
        // resolveAll and either step may supply the error.
        if (!error) {
            std::vector<ResolvedAsset> assets;
            error = manifest.resolveAll(assets);
        }
        // The message is read through error below, so a case that gives none must stop here.
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->find(c.where), std::string::npos) << c.name << ": " << *error;
    }
}

}  // namespace
