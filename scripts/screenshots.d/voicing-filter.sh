# Chord library stops of the voicing filter: C major in frets 5 to 10 with a stretch of at most 2,
# and a filter (frets 16 to 17, no stretch) that leaves no fingering, with its clear button.
run voicing_filter '{"app": {"optionAlwaysShowHelp": false, "voicingLowestFret": 5, "voicingHighestFret": 10, "voicingSpan": 2}}' "$(
    to_chord_library
    echo "screenshot $OUT/chord_library_voicing_filter.png"
    echo "quit"
)"
run voicing_filter_empty '{"app": {"optionAlwaysShowHelp": false, "voicingLowestFret": 16, "voicingHighestFret": 17, "voicingSpan": 0}}' "$(
    to_chord_library
    echo "screenshot $OUT/chord_library_no_fingering.png"
    echo "quit"
)"
