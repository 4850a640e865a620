/*
 * Ties each screen's string name to the function that builds it, so the scene manager can open a
 * screen knowing only its name. registerScenes passes the factories themselves and calls none of
 * them, so registering creates no scene here. The factories are declared in scenes.h and defined
 * beside their screens, which keeps this list free of the scene classes.
 */
#include "scenes/scenes.h"

#include "platform/SceneManager.h"

// A new screen needs a factory declared in scenes.h, its definition and a row here. A missing
// definition fails at link time, but the name is a plain string that the compiler cannot check.
void registerScenes(platform::SceneManager& scenes) {
    scenes.registerScene("scenes.title", makeTitleScene);
    scenes.registerScene("scenes.toolsMenu", makeToolsMenuScene);
    scenes.registerScene("scenes.chordLibrary", makeChordLibraryScene);
    scenes.registerScene("scenes.community", makeCommunityScene);
    scenes.registerScene("scenes.communityClubs", makeCommunityClubsScene);
    scenes.registerScene("scenes.communityFeed", makeCommunityFeedScene);
    scenes.registerScene("scenes.chordFinder", makeChordFinderScene);
    scenes.registerScene("scenes.scales", makeScalesScene);
    scenes.registerScene("scenes.videoMenu", makeVideoMenuScene);
    scenes.registerScene("scenes.lessonMenu", makeLessonMenuScene);
    scenes.registerScene("scenes.videoFeed", makeVideoFeedScene);
    scenes.registerScene("scenes.videoViewerOverlay", makeVideoViewerOverlayScene);
    scenes.registerScene("scenes.tuner", makeTunerScene);
    scenes.registerScene("scenes.chordProgressions", makeChordProgressionsScene);
    scenes.registerScene("scenes.strummingPatterns", makeStrummingPatternsScene);
    scenes.registerScene("scenes.strumEditor", makeStrumEditorScene);
    scenes.registerScene("scenes.progressionEditor", makeProgressionEditorScene);
    scenes.registerScene("scenes.latencyCalibration", makeLatencyCalibrationScene);
    scenes.registerScene("scenes.metronome", makeMetronomeScene);
    scenes.registerScene("scenes.songs", makeSongsScene);
    scenes.registerScene("scenes.options", makeOptionsScene);
    scenes.registerScene("scenes.about", makeAboutScene);
    scenes.registerScene("scenes.progress", makeProgressScene);
    scenes.registerScene("scenes.twitterFeed", makeTwitterFeedScene);
}
