#pragma once

// The positions of a scale on the neck, in pitch order in any tuning and above any capo.
//
// A position is where the hand rests: a box of four frets (five where four do not hold an octave)
// around a place of the root. It holds every scale note the box can play, once each, from the
// lowest to the highest, so playing it walks up in pitch; where the box's strings miss a scale
// note the run is cut there (the longest unbroken stretch stays), and it is kept when it spans at
// least one octave and holds the root. The notes go across the strings from the lowest-sounding string to
// the highest, never back, and each note is taken on the lowest fret of the box that sounds it on
// the string in use or a higher one, so the hand crosses to the next string as soon as that string
// reaches the note, as the box shapes players learn do. Re-entrant and low strings are handled
// alike, because the strings are ordered by how their open notes sound, not by where they lie.
//
// Each root place in the fret window gives the box that starts one fret below it (at it on the
// lowest fret); positions are ordered by their lowest fret, then by their lowest pitch, and a run
// found again from the same first place to the same last place is kept once.

#include <span>
#include <string_view>
#include <vector>

#include "ukecode/theory/MusicFunctions.h"

namespace ukecode {

// The pitch of a sharp note name and octave in semitones above C0 ("C", 4 -> 48); -1 for no note.
int notePitch(std::string_view note, int octave);

// The scale's positions within frets lowestFret to highestFret of the tables (the place names and
// their octaves); each pattern's elements ascend in pitch.
std::vector<ScalePattern> findScalePositions(std::span<const std::string_view> scaleNotes, int lowestFret,
                                             int highestFret, const NoteTable& notes,
                                             const PerStringTable<int>& octaves,
                                             ScalePositionOptions options = {});

}  // namespace ukecode
