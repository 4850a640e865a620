#pragma once

// Which of a chord's fingerings a screen shows or strums when it shows one on its own.

#include <cstddef>
#include <span>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

// True when the root sounds on some string of the fingering.
bool soundsRoot(const FingeringRecord& record);

// The index of the first fingering in list order in which the root sounds, or 0 when none does
// (also for an empty list). A learner who sees one shape under a chord's name memorises it, so a
// rootless shape that spells another chord (2010, an F chord, for Dm7) is shown only when it is
// the chord's only kind of shape.
std::size_t rootVoicingIndex(std::span<const FingeringRecord> records);

}  // namespace ukecode
