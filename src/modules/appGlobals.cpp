/*
 * The destructor is defined here because unique_ptr can delete only complete types.
 */
#include "modules/appGlobals.h"

#include "classes/ChordProgressionLibrary.h"
#include "classes/VideoLibrary.h"
#include "ukecode/Uke.h"

AppGlobals::AppGlobals() = default;
AppGlobals::~AppGlobals() = default;
