#include "scenes/chordLibraryHistory.h"

// Built once here for the chord library rather than in every file that includes the header.
template class ChoiceHistory<ChordChoice>;
