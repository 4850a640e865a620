#pragma once

// The shell's scenarios run on the shared test app as a new user gets it: no preferences seeded,
// chance draws as they fall (tests fix them in beforeStart where they matter).

#include "modules/shell/initialisation.h"  // GOTO, GOTO_SCENE and the start-up the scenarios use
#include "support/TestApp.h"

using ShellAppOptions = TestAppOptions;
using ShellApp = TestApp;
