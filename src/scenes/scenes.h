/*
 * Declares one factory for each screen and the function that registers them all. The scene classes
 * can stay private to their sources: SongsScene, for instance, sits in an unnamed namespace and is
 * reached through makeSongsScene. Each factory returns a unique_ptr to the base class, so the
 * caller owns the new scene.
 */
#pragma once

// Every screen of the app, registered with the scene manager under "scenes." and its module name.

#include <memory>

namespace platform {
// Forward declarations suffice because the functions below only name these types. Code that
// destroys a returned scene needs the full Scene definition, since unique_ptr deletes through it.
class Scene;
class SceneManager;
}  // namespace platform

std::unique_ptr<platform::Scene> makeTitleScene();
std::unique_ptr<platform::Scene> makeToolsMenuScene();
std::unique_ptr<platform::Scene> makeChordLibraryScene();
std::unique_ptr<platform::Scene> makeCommunityScene();
std::unique_ptr<platform::Scene> makeCommunityClubsScene();
std::unique_ptr<platform::Scene> makeCommunityFeedScene();
std::unique_ptr<platform::Scene> makeChordFinderScene();
std::unique_ptr<platform::Scene> makeScalesScene();
std::unique_ptr<platform::Scene> makeVideoMenuScene();
std::unique_ptr<platform::Scene> makeLessonMenuScene();
std::unique_ptr<platform::Scene> makeVideoFeedScene();
std::unique_ptr<platform::Scene> makeVideoViewerOverlayScene();
std::unique_ptr<platform::Scene> makeTunerScene();
std::unique_ptr<platform::Scene> makeChordProgressionsScene();
std::unique_ptr<platform::Scene> makeStrummingPatternsScene();
std::unique_ptr<platform::Scene> makeStrumEditorScene();
std::unique_ptr<platform::Scene> makeProgressionEditorScene();
std::unique_ptr<platform::Scene> makeLatencyCalibrationScene();
std::unique_ptr<platform::Scene> makeMetronomeScene();
std::unique_ptr<platform::Scene> makeSongsScene();
std::unique_ptr<platform::Scene> makeOptionsScene();
std::unique_ptr<platform::Scene> makeAboutScene();
std::unique_ptr<platform::Scene> makeProgressScene();
std::unique_ptr<platform::Scene> makeTwitterFeedScene();

// Registers every screen.
void registerScenes(platform::SceneManager& scenes);
