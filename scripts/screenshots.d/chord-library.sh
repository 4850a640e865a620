# Chord library stops of the screen chrome: C major with "Show Open Notes" on, the open-string dots
# below the header.
run open_strings '{"app": {"optionAlwaysShowHelp": false, "optionChordOpenStrings": true}}' "$(
    to_chord_library
    echo "screenshot $OUT/chord_library_open_strings.png"
    echo "quit"
)"
