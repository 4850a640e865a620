# Chord library stops of the tunings and the capo: C major in baritone tuning, and C major above a
# capo at fret 2 (the A# shape, the capo drawn over the nut); the chord finder above that capo.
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
# The chord finder above a capo at fret 2: the C shape (0, 0, 0, 3) sounds D, the title says so and
# the capo lies over the nut. to_tool comes from finder_scales.sh, sourced before this file.
run finder_capo '{"app": {"optionAlwaysShowHelp": false, "optionCapo2": true}}' "$(
    to_tool finder_lt
    echo "screenshot $OUT/finder_capo_2.png"
    echo "quit"
)"
