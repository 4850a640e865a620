# Chord library stops of the tunings and the capo: C major in baritone tuning, and C major above a
# capo at fret 2 (the A# shape, the capo drawn over the nut).
run baritone '{"app": {"optionAlwaysShowHelp": false, "optionTuningBaritone": true}}' "$(
    to_chord_library
    echo "screenshot $OUT/chord_library_baritone.png"
    echo "quit"
)"
run capo '{"app": {"optionAlwaysShowHelp": false, "optionCapo2": true}}' "$(
    to_chord_library
    echo "screenshot $OUT/chord_library_capo_2.png"
    echo "quit"
)"
