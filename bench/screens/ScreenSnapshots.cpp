// Saves a PNG of every screen of the frame benchmark at several device sizes, at rest and, on the
// screens that play, 600 ms into playing, drawn by the same headless software renderer. Run it
// before and after a change to the renderer and compare the folders pixel by pixel.
// Usage: screen_snapshots OUT_DIR

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScreenBench.h"
#include "ScreenList.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int failed = 0;
    for (const char* device : {"android", "ipad", "iphonex", "iphone4"}) {
        for (const screen_bench::Screen& screen : screen_bench::SCREENS) {
            screen_bench::BenchApp app(screen.scene, device, 2000);
            const std::string name = std::string(device) + "_" + (screen.scene + 7);
            if (!app.ok()) {
                std::fprintf(stderr, "%s: the screen did not come up\n", name.c_str());
                ++failed;
                continue;
            }
            failed += app.harness().screenshot(out / (name + ".png")) ? 0 : 1;
            if (!screen.plays || !app.harness().tap("play")) continue;
            app.harness().advance(600);
            failed += app.harness().screenshot(out / (name + "_playing.png")) ? 0 : 1;
        }
    }
    return failed == 0 ? 0 : 1;
}
