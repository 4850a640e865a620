/*
 * Gives the art tests their view of the drawn pictures: the parsed asset list, full resource paths
 * and decoded images. The list and the resource folder come from macros set outside this code.
 */
#include "ArtFiles.h"

#include <fstream>
#include <sstream>

#include "Rasterizer.h"

namespace art_test {

std::vector<ListedAsset> readAssetList() {
    std::vector<ListedAsset> out;
    std::ifstream in(STRUMORA_ASSET_LIST);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' hold no asset.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ListedAsset asset;
        std::string width, height;
        // Fields are separated by tabs, so names and paths may contain spaces.
        std::getline(fields, asset.name, '\t');
        std::getline(fields, asset.path, '\t');
        std::getline(fields, width, '\t');
        std::getline(fields, height, '\t');
        asset.width = std::stoi(width);
        asset.height = std::stoi(height);
        out.push_back(asset);
    }
    return out;
}

std::string resourcePath(const std::string& relative) {
    return std::string(STRUMORA_RESOURCE_DIR) + "/" + relative;
}

rasterize::Image loadAt4x(const std::string& relative) {
    // The scaled name is worked out first, then placed under the resource folder.
    return rasterize::loadImage(resourcePath(rasterize::scaledPath(relative, 4)));
}

}  // namespace art_test
