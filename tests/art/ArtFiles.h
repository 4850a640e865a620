#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace art_test {

// One line of the generated asset list.
struct ListedAsset {
    std::string name;
    std::string path;  // relative to the resource folder
    int width = 0;
    int height = 0;
};

// Reads the asset list the rasterizer wrote; empty when it is missing.
std::vector<ListedAsset> readAssetList();

// Full path of a resource file.
std::string resourcePath(const std::string& relative);

// The picture at 4x of a listed asset (empty if missing).
rasterize::Image loadAt4x(const std::string& relative);

}  // namespace art_test
