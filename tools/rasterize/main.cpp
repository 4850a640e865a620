// Build-time tool: draws the app's artwork from the SVG sources and lettering recipes under art/.
//
//   strumora-rasterize --art DIR [--out DIR] [--list FILE] [--contact-sheet FILE] [--only a,b,...]
//
// --out writes every asset at 1x, 2x and 4x into the resource folder, --list writes the names,
// files and sizes of what was written (one asset a line: name, file, width, height, tab-separated),
// --contact-sheet writes one PNG showing every asset with its name on a dark and a light ground.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Rasterizer.h"

namespace fs = std::filesystem;
using namespace rasterize;

namespace {

// An empty string or set means that the option was not given; run tests for that to decide which
// outputs to produce.
struct Options {
    std::string artDir;
    std::string outDir;
    std::string listFile;
    std::string contactSheet;
    std::set<std::string> only;
};

// Returns the exit status for a bad command line, 2, which keeps it apart from the 1 of a failed
// run.
int usage() {
    std::fprintf(stderr,
                 "usage: strumora-rasterize --art DIR [--out DIR] [--list FILE] [--contact-sheet FILE] "
                 "[--only NAME,...]\n");
    return 2;
}

// Options come in pairs of flag and value, so a flag at the very end fails. A repeated option
// replaces the earlier value, except --only, whose names add up.
bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        } else if (arg == "--only") {
            std::stringstream names(value);
            std::string name;
            while (std::getline(names, name, ',')) options.only.insert(name);
        } else {
            return false;
        }
    }
    // --list is not enough by itself: the art folder and at least one picture output are required.
    return !options.artDir.empty() && (!options.outDir.empty() || !options.contactSheet.empty());
}

// Collects the .assets files at any depth and parses them into one shared manifest, stopping at
// the first error. Finding no such file counts as a failure.
bool loadManifest(const std::string& artDir, Manifest& manifest) {
    std::vector<fs::path> files;
    std::error_code ec;
    // If the folder cannot be opened, the iterator equals the end iterator, so the loop body is
    // skipped and ec carries the reason to the check below.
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
    // Directory iteration has no specified order; sorting makes the parse order, and with it the
    // first error reported, the same on each machine.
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

// Writes to a temporary file beside the target and renames it at the end, so a write that fails on
// the way leaves an existing list untouched.
bool writeList(const std::string& file, const std::vector<ResolvedAsset>& assets) {
    std::error_code ec;
    // A bare file name has an empty parent, for which there is nothing to create. ec is not
    // checked here: a missing folder makes the stream below fail, and rename sets ec anew.
    if (const auto folder = fs::path(file).parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    const std::string temporary = file + ".tmp";
    {
        // The stream lives only in this block, so it is flushed and closed before the rename.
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

// Returns the exit status. Drawing goes on after a failed asset so that one run reports as many
// problems as it can, but the list and the contact sheet are made only when nothing failed.
int run(const Options& options) {
    Manifest manifest;
    if (!loadManifest(options.artDir, manifest)) return 1;
    std::vector<ResolvedAsset> assets;
    if (auto error = manifest.resolveAll(assets)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    if (!options.only.empty()) {
        // Filtering comes after resolveAll, so an error it reports stops the run even if --only
        // leaves that asset out.
        std::erase_if(assets, [&](const ResolvedAsset& a) { return !options.only.count(a.name); });
    }

    FontBook fonts;
    if (auto error = fonts.configure(manifest.fonts)) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 1;
    }
    Rasterizer rasterizer(options.artDir, fonts);
    constexpr int SHEET_SCALE = 2;
    // Must line up with assets by position. An asset that fails to render may add no picture,
    // which is harmless only because any failure returns before contactSheet is called.
    std::vector<Image> sheetPictures;
    int failures = 0;
    for (const auto& asset : assets) {
        for (int scale : OUTPUT_SCALES) {
            // With an output folder all three scales are drawn; for a contact sheet alone, only
            // scale 2.
            const bool needed =
                !options.outDir.empty() || (!options.contactSheet.empty() && scale == SHEET_SCALE);
            if (!needed) continue;
            Image picture;
            if (auto error = rasterizer.render(asset, scale, picture)) {
                std::fprintf(stderr, "%s: %s\n", asset.name.c_str(), error->c_str());
                ++failures;
                // Skips the asset's remaining scales, so a broken asset prints its render error
                // once rather than three times.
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
            // The picture is moved away here, so this has to follow the save.
            if (scale == SHEET_SCALE && !options.contactSheet.empty())
                sheetPictures.push_back(std::move(picture));
        }
    }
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

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) return usage();
    // No window is ever opened: SVG and lettering render into memory surfaces.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The FontBook is local to run and is gone before TTF_Quit; SDL_ttf needs its fonts closed by
    // then.
    const int status = run(options);
    TTF_Quit();
    SDL_Quit();
    return status;
}
