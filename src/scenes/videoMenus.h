#pragma once

// The help pages of the video and lesson menus.

#include <vector>

#include "modules/wtf_02_spec.h"

std::vector<wtf_02::LineRecord> videoMenuHelpPage();
std::vector<wtf_02::LineRecord> lessonMenuHelpPage();
