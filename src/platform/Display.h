#pragma once

// Every display object kind, for code that builds screens.
#include "platform/DisplayObject.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
