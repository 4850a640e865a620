#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Engine;

// What differs between the platforms the app runs on in how it is started and kept running: a
// desktop process blocks in the engine's loop; a browser page must return to its own event loop
// after every frame and loads its stored files before the app may read them.

// The data root when none is given on the command line (none: the XDG folders of the desktop).
std::optional<std::filesystem::path> hostDataRoot();

// The device to stand for when none is named ("" = the default preset): a browser picks the preset
// that fits the shape of its viewport.
std::string hostDevicePreset();

// The initial window size for a device (0 by 0 = the device's shape fitted to the screen).
struct HostWindowSize {
    int width = 0;
    int height = 0;
};
HostWindowSize hostWindowSize();

// Makes the stored files available (a browser loads them from its database), then calls launch,
// which builds the engine and returns it (null when it could not: the status is then 1), runs the
// engine's loop until quit, and calls finish with the exit code, returning what finish returns.
// A desktop does all of this before hostApp returns. In a browser hostApp never returns to its
// caller: the page's event loop takes over, launch and finish run later from it, and nothing on the
// caller's stack may be used by them.
using HostLaunch = std::function<Engine*()>;
using HostFinish = std::function<int(int exitCode)>;
int hostApp(HostLaunch launch, HostFinish finish);

// True while a resource file that is not there yet may still arrive: a browser page fetches the
// resources it does not need for its first frame (the sounds, then the @4x images) after that frame.
bool hostResourceArriving(const std::filesystem::path& file);
// Native builds: makes hostResourceArriving answer with the given test (none: false again), so
// tests can stand in for files that arrive while the app runs.
void setHostResourceArrivingForTesting(std::function<bool(const std::filesystem::path&)> arriving);

// True while the fonts and images of the screens after the first may still be on their way: a
// browser page packs only what its first screen (the title) draws into its first download and
// fetches the rest right after the first frame. A screen opened meanwhile waits (SceneManager).
bool hostScreensArriving();
// Native builds: makes hostScreensArriving answer arriving, so tests can hold the screens' files.
void setHostScreensArrivingForTesting(bool arriving);
// The screen of that name waits for its files ("" once none waits): a browser page shows that it is
// still loading.
void hostScreenWaiting(const std::string& name);

// A sound was asked to play whose file has not arrived: still on its way (arriving) or never to
// come (its fetch failed). A browser page says so; a desktop, whose files are all there, does
// nothing.
void hostSoundNotThere(bool arriving);

// Shows a page the app wrote inside the app's own window, over the shown object with the id, for as
// long as that object is shown: a browser page lays a frame over its canvas that follows the
// object's box, so a video plays in the page as on a phone. False where a page cannot be shown
// inside the app (a desktop has no embedded browser): the caller hands the page to the system.
bool hostShowPageOver(const std::string& objectId, const std::filesystem::path& file);
// Takes away the page shown over the object with the id (nothing when none is).
void hostHidePageOver(const std::string& objectId);

// Called after a file in the data root was replaced, so that a platform that keeps its files
// elsewhere (a browser's database) stores the change.
void hostFilesChanged();

// Asks a platform that may evict stored data under storage pressure (a browser) to keep the data
// root's: called when data worth keeping is first written. Asks at most once a run.
void hostKeepStoredData();

}  // namespace platform
