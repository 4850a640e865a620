#pragma once

// The tools menu's help page.

#include <vector>

#include "modules/wtf_02/wtf_02_spec.h"

std::vector<wtf_02::LineRecord> toolsMenuHelpPage();
