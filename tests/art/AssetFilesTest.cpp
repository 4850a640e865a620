/*
 * Checks the drawn image files against the generated asset list, and that list against the names
 * and tables the app and its screens use. Each test reads the list afresh, so none depends on
 * another having run. The last test goes on to decode the pictures themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ArtFiles.h"
#include "Rasterizer.h"
#include "data/appData.h"
#include "support/AssetNames.h"

namespace {

using art_test::ListedAsset;
using test_assets::SCREEN_ASSETS;
using test_assets::TABLE_ROWS;

// Indexes the list by name. A repeated name would keep only its last entry, which is why
// uniqueness has its own test on the plain list.
std::map<std::string, ListedAsset> byName(const std::vector<ListedAsset>& list) {
    std::map<std::string, ListedAsset> out;
    for (const auto& asset : list) out[asset.name] = asset;
    return out;
}

TEST(AssetFiles, ListNamesEveryAssetOnceAndEveryFileOnce) {
    const auto list = art_test::readAssetList();
    ASSERT_FALSE(list.empty()) << "no asset list at " << STRUMORA_ASSET_LIST;
    std::set<std::string> names, paths;
    for (const auto& asset : list) {
        // The second member of insert's result is false when the value was already in the set,
        // which marks the duplicate.
        EXPECT_TRUE(names.insert(asset.name).second) << "duplicate name " << asset.name;
        EXPECT_TRUE(paths.insert(asset.path).second) << "two assets share " << asset.path;
    }
}

TEST(AssetFiles, TableRowsHaveTheirFilesAndSizes) {
    const auto listed = byName(art_test::readAssetList());
    for (const auto& row : TABLE_ROWS) {
        SCOPED_TRACE(row.name);
        const auto found = listed.find(row.name);
        // The iterator is dereferenced below, so a missing name has to end the test here; the
        // remaining rows are then not checked.
        ASSERT_NE(found, listed.end());
        EXPECT_EQ(found->second.path, row.path);
        EXPECT_EQ(found->second.width, row.width);
        EXPECT_EQ(found->second.height, row.height);
    }
}

TEST(AssetFiles, EveryImageTheScreensNameExists) {
    const auto listed = byName(art_test::readAssetList());
    for (const char* name : SCREEN_ASSETS) EXPECT_TRUE(listed.count(name)) << name;
}

// The app loads its images by the rows of its asset table: each must be drawn, at that file, at
// that size.
TEST(AssetFiles, EveryRowOfTheAppsImageTableIsDrawn) {
    const auto listed = byName(art_test::readAssetList());
    // With an empty list every row would be missing, so this reports the cause once.
    ASSERT_FALSE(listed.empty());
    for (const auto& row : data::imageAssetRows()) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        const auto found = listed.find(name);
        ASSERT_NE(found, listed.end()) << "not drawn";
        EXPECT_EQ(found->second.path, row.file);
        EXPECT_EQ(found->second.width, row.width);
        EXPECT_EQ(found->second.height, row.height);
    }
}

// Every listed file exists at 1x, 2x and 4x, decodes, has the listed size times its scale, and
// actually shows something.
TEST(AssetFiles, EveryFileDecodesAtEachScaleWithItsSize) {
    const auto list = art_test::readAssetList();
    ASSERT_FALSE(list.empty());
    for (const auto& asset : list) {
        for (int scale : rasterize::OUTPUT_SCALES) {
            const std::string file = rasterize::scaledPath(asset.path, scale);
            SCOPED_TRACE(asset.name + " " + file);
            const auto image = rasterize::loadImage(art_test::resourcePath(file));
            // An empty image stands for a failed load, and stopping here keeps the size and ink
            // checks from running on it.
            ASSERT_FALSE(image.empty()) << "missing or undecodable";
            // The list holds 1x sizes: an asset listed as 60 wide must be 120 pixels wide at 2x
            // and 240 at 4x.
            EXPECT_EQ(image.width, asset.width * scale);
            EXPECT_EQ(image.height, asset.height * scale);
            rasterize::Box ink;
            EXPECT_TRUE(rasterize::inkBounds(image, ink)) << "fully transparent";
        }
    }
}

}  // namespace
