/*
 * Defines AppGlobals' constructor and destructor where its unique_ptr members can delete complete
 * types.
 */
#include "modules/shell/appGlobals.h"

#include "classes/catalogue/ChordProgressionLibrary.h"
#include "classes/catalogue/VideoLibrary.h"
#include "ukecode/theory/Uke.h"

AppGlobals::AppGlobals() = default;
AppGlobals::~AppGlobals() = default;
