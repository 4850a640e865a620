// Build-time tool: draws the app's artwork from the SVG sources and lettering recipes under art/.
//
//   strumora-rasterize --art DIR [--out DIR] [--list FILE] [--contact-sheet FILE] [--only a,b,...]
//   strumora-rasterize --icon SVG --icon-out DIR --icon-name NAME [--icon-sizes 48,64,...]
//
// --out writes every asset at 1x, 2x and 4x into the resource folder, --list writes the names,
// files and sizes of what was written (one asset a line: name, file, width, height, tab-separated),
// --contact-sheet writes one PNG showing every asset with its name on a dark and a light ground.
// --icon draws one SVG at each size into DIR/SIZExSIZE/apps/NAME.png, the layout of an icon theme.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Rasterizer.h"

namespace fs = std::filesystem;
using namespace rasterize;

namespace {

// The options as given, where an empty string means the option was absent. A non-empty iconSvg
// selects icon mode, both in the final check of parseArguments and in main.
struct Options {
    std::string artDir;
    std::string outDir;
    std::string listFile;
    std::string contactSheet;
    std::set<std::string> only;
    std::string iconSvg;
    std::string iconOut;
    std::string iconName;
    std::vector<int> iconSizes{48, 64, 128, 256, 512};
};

// Returns 2, the exit status for a bad command line, so that a caller can tell it from the 1 of a
// run that failed.
int usage() {
    std::fprintf(
        stderr,
        "usage: strumora-rasterize --art DIR [--out DIR] [--list FILE] [--contact-sheet FILE] "
        "[--only NAME,...]\n"
        "       strumora-rasterize --icon SVG --icon-out DIR --icon-name NAME [--icon-sizes 48,64,...]\n");
    return 2;
}

// Reads the arguments as pairs of option and value, and returns false for an unknown option, a
// missing value or an incomplete set. A repeated option replaces its earlier value, except --only,
// whose names add up.
bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // No option stands alone, so a last word without a value is an error. The test must come
        // before the ++i below, which would otherwise step past the last argument.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--art") {
            options.artDir = value;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--list") {
            options.listFile = value;
        } else if (arg == "--contact-sheet") {
            options.contactSheet = value;
        } else if (arg == "--icon") {
            options.iconSvg = value;
        } else if (arg == "--icon-out") {
            options.iconOut = value;
        } else if (arg == "--icon-name") {
            options.iconName = value;
        } else if (arg == "--icon-sizes") {
            // The given list replaces the default sizes instead of adding to them.
            options.iconSizes.clear();
            std::stringstream sizes(value);
            std::string size;
            while (std::getline(sizes, size, ',')) {
                // atoi gives 0 for text that is not a number, so the range test also turns down
                // "abc" and the empty piece in "48,,64".
                const int pixels = std::atoi(size.c_str());
                if (pixels < 16 || pixels > 1024) return false;
                options.iconSizes.push_back(pixels);
            }
        } else if (arg == "--only") {
            std::stringstream names(value);
            std::string name;
            while (std::getline(names, name, ',')) options.only.insert(name);
        } else {
            return false;
        }
    }
    // Icon mode needs all three of its main options and ignores the art ones. Otherwise --art must
    // come with --out or --contact-sheet; --list alone is not enough, as it names no place for
    // pictures.
    if (!options.iconSvg.empty()) return !options.iconOut.empty() && !options.iconName.empty();
    return !options.artDir.empty() && (!options.outDir.empty() || !options.contactSheet.empty());
}

// The app's icon at every size of an icon theme, each drawn from the SVG at that size (not scaled
// from one picture), so the small ones stay sharp.
int drawIcons(const Options& options) {
    for (int size : options.iconSizes) {
        SDL_RWops* source = SDL_RWFromFile(options.iconSvg.c_str(), "rb");
        if (source == nullptr) {
            std::fprintf(stderr, "cannot read %s: %s\n", options.iconSvg.c_str(), SDL_GetError());
            return 1;
        }
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(source, size, size);
        // The loader leaves the stream open, so it is closed here, ahead of the null test, to
        // release it on both paths.
        SDL_RWclose(source);
        if (picture == nullptr) {
            std::fprintf(stderr, "cannot draw %s: %s\n", options.iconSvg.c_str(), IMG_GetError());
            return 1;
        }
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const fs::path target = fs::path(options.iconOut) / sizeName / "apps" / (options.iconName + ".png");
        std::error_code ec;
        // The error code is not looked at: if the folder cannot be made, the save below fails and
        // reports it.
        fs::create_directories(target.parent_path(), ec);
        const int saved = IMG_SavePNG(picture, target.c_str());
        // Freed before the result is tested, so the failure path does not leak the surface.
        SDL_FreeSurface(picture);
        if (saved != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}

// Gathers the .assets files at any depth under artDir and parses them one after another into the
// same manifest. It stops at the first file with an error; finding no file at all is an error too.
bool loadManifest(const std::string& artDir, Manifest& manifest) {
    std::vector<fs::path> files;
    std::error_code ec;
    // If artDir cannot be opened, ec is set and the loop has no entries, so the test after the
    // loop reports the cause rather than "no .assets files".
    for (const auto& entry : fs::recursive_directory_iterator(artDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".assets") files.push_back(entry.path());
    }
    if (ec) {
        std::fprintf(stderr, "cannot read %s: %s\n", artDir.c_str(), ec.message().c_str());
        return false;
    }
    if (files.empty()) {
        std::fprintf(stderr, "no .assets files under %s\n", artDir.c_str());
        return false;
    }
    // Directory iteration has no fixed order; sorting makes the files reach the manifest in the
    // same order on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        if (auto error = manifest.parse(text.str(), fs::relative(file, artDir).string())) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return false;
        }
    }
    return true;
}

// Writes the lines to a neighbouring .tmp file and renames it at the end, so a return before that
// leaves an earlier list as it was.
bool writeList(const std::string& file, const std::vector<ResolvedAsset>& assets) {
    std::error_code ec;
    if (const auto folder = fs::path(file).parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    const std::string temporary = file + ".tmp";
    {
        // The enclosing block ends the stream's life, so the file is flushed and closed before it
        // is renamed.
        std::ofstream out(temporary);
        out << "# name\tfile\twidth\theight (units at a 320-wide screen; @2x and @4x files beside each)\n";
        for (const auto& asset : assets) {
            out << asset.name << '\t' << asset.path << '\t' << asset.width << '\t' << asset.height << '\n';
        }
        if (!out) return false;
    }
    fs::rename(temporary, file, ec);
    return !ec;
}

// Takes the manifest through resolving, filtering and drawing, then writes the list and the
// contact sheet if asked for. Returns the exit status: 0, or 1 after printing what failed.
int run(const Options& options) {
    Manifest manifest;
    if (!loadManifest(options.artDir, manifest)) return 1;
    std::vector<ResolvedAsset> assets;
    if (auto error = manifest.resolveAll(assets)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    // Filtering follows resolveAll, so an error it finds in an asset outside --only still stops
    // the run. The list and the contact sheet cover just the assets left here.
    if (!options.only.empty()) {
        std::erase_if(assets, [&](const ResolvedAsset& a) { return !options.only.count(a.name); });
    }

    // Must outlive the rasterizer, which keeps a reference to it. Both are destroyed when run
    // returns, before main calls TTF_Quit.
    FontBook fonts;
    if (auto error = fonts.configure(manifest.fonts)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    Rasterizer rasterizer(options.artDir, fonts);
    // Has to be one of OUTPUT_SCALES, or the loop below would collect no picture for the sheet.
    constexpr int SHEET_SCALE = 2;
    // Runs parallel to assets: the picture at index i belongs to assets[i].
    std::vector<Image> sheetPictures;
    // Drawing goes on after a failure, so that one run reports the problems of all the assets.
    int failures = 0;
    for (const auto& asset : assets) {
        for (int scale : OUTPUT_SCALES) {
            // With a contact sheet and no --out, scales 1 and 4 are skipped, as nothing would use
            // them.
            const bool needed =
                !options.outDir.empty() || (!options.contactSheet.empty() && scale == SHEET_SCALE);
            if (!needed) continue;
            Image picture;
            if (auto error = rasterizer.render(asset, scale, picture)) {
                std::fprintf(stderr, "%s: %s\n", asset.name.c_str(), error->c_str());
                ++failures;
                // Gives up the asset's remaining scales, so a drawing error is reported once and
                // not again for each scale.
                break;
            }
            if (!options.outDir.empty()) {
                const fs::path target = fs::path(options.outDir) / scaledPath(asset.path, scale);
                std::error_code ec;
                fs::create_directories(target.parent_path(), ec);
                std::string error;
                if (!savePng(picture, target.string(), error)) {
                    std::fprintf(stderr, "%s: cannot write %s: %s\n", asset.name.c_str(), target.c_str(),
                                 error.c_str());
                    ++failures;
                }
            }
            // Comes after the save because the move empties picture.
            if (scale == SHEET_SCALE && !options.contactSheet.empty())
                sheetPictures.push_back(std::move(picture));
        }
    }
    // Returns before the list and the sheet are written: the list would name files that were not
    // drawn, and a missing picture would shift the later ones against their assets.
    if (failures > 0) {
        std::fprintf(stderr, "%d asset(s) failed\n", failures);
        return 1;
    }
    if (!options.listFile.empty() && !writeList(options.listFile, assets)) {
        std::fprintf(stderr, "cannot write %s\n", options.listFile.c_str());
        return 1;
    }
    if (!options.contactSheet.empty()) {
        const Image sheet = contactSheet(fonts, assets, sheetPictures, SHEET_SCALE);
        std::string error;
        if (!savePng(sheet, options.contactSheet, error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", options.contactSheet.c_str(), error.c_str());
            return 1;
        }
    }
    std::printf("drew %zu assets\n", assets.size());
    return 0;
}

}  // namespace

// Checks the arguments before starting SDL, so the usage path has nothing to shut down.
int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) return usage();
    // No window is ever opened: SVG and lettering render into memory surfaces.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Icon mode wins if --icon is given together with the art options.
    const int status = options.iconSvg.empty() ? run(options) : drawIcons(options);
    // Reverse order of starting: the font library goes first, then SDL.
    TTF_Quit();
    SDL_Quit();
    return status;
}
