#pragma once

// The tools menu's help page, and the address it gives for feedback.

#include <vector>

#include "modules/wtf_02_spec.h"

inline constexpr const char* SUPPORT_EMAIL = "support@strumora.app";

std::vector<wtf_02::LineRecord> toolsMenuHelpPage();
