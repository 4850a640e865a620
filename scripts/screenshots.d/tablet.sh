# The timed screens at tablet size (an iPad's 1536 x 2048): the metronome in 6/8 with accents and
# swing, the latency screen, a progression strummed in a pattern, and the pattern editor with its
# status line.
# Sourced by scripts/screenshots; the tablet's content is 360 x 480 units, so the tools menu is
# scrolled with shorter drags than the phone's.

# From start-up to the tools menu, scrolled down by n drags.
tablet_tools_menu() {
    local i
    echo "wait 2500"
    for i in 1 2 3; do
        drag 180 440 180 40
        echo "wait 600"
    done
    echo "wait 600"
    echo "tap tools_lt"
    echo "wait 800"
    for ((i = 0; i < $1; i++)); do
        drag 180 440 180 40
        echo "wait 600"
    done
    echo "wait 400"
}

DEVICE=ipad run tablet_metronome "$METRONOME_PREFS" "$(
    tablet_tools_menu 3
    echo "screenshot $OUT/tablet_tools_menu.png"
    echo "tap metronome_lt"
    echo "wait 900"
    echo "tap play"
    echo "wait 2540"
    echo "screenshot $OUT/tablet_metronome.png"
    echo "tap pause"
    echo "tap latency"
    echo "wait 900"
    echo "screenshot $OUT/tablet_latency.png"
    echo "quit"
)"

DEVICE=ipad run tablet_progressions "$NO_HELP" "$(
    tablet_tools_menu 0
    echo "tap progressions_lt"
    echo "wait 900"
    echo "tap strumMode"
    echo "tap barsPerChord"
    echo "tap play"
    echo "wait 5690"
    echo "screenshot $OUT/tablet_progression_pattern.png"
    echo "tap pause"
    echo "quit"
)"

DEVICE=ipad run tablet_strum_editor "$NO_HELP" "$(
    tablet_tools_menu 0
    echo "tap strumming_lt"
    echo "wait 900"
    echo "tap editPattern"
    echo "wait 900"
    for i in 1 2 3; do echo "tap slot1"; done
    echo "tap slot4"
    echo "tap slot4"
    echo "tap length"
    echo "tap copy"
    echo "wait 300"
    echo "screenshot $OUT/tablet_strum_editor.png"
    echo "quit"
)"

DEVICE=ipad run tablet_progression_editor "$NO_HELP" "$(
    tablet_tools_menu 0
    echo "tap progressions_lt"
    echo "wait 900"
    progression_editor_stops "tablet_"
)"
