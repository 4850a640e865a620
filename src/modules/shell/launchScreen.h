#pragma once

// What the window shows from launch until the title screen has faded in: the app's background with
// the title's backdrop over it and the activity indicator, so the window is never blank while the
// start-up downloads run.

// Shows the launch screen; drawn on the first frame. Needs the language's assets (loadLanguage).
void showLaunchScreen();

// Takes the launch screen's backdrop away once the screen that replaces it has faded in over it
// (after fadeMs); the background itself stays behind every screen.
void hideLaunchScreen(double fadeMs);
