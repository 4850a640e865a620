# Stops of "Check my chord": the chord library on C and the finder on the C shape hearing a recording
# in place of the microphone (a right strum, then the E string muted, then the A string a fret
# high), each verdict on the board, at phone and tablet size. Sourced by scripts/screenshots; the
# buttons are tapped by id, so any device size works.

check_run() {  # name, device, script
    local name=$1 device=$2 script=$3
    mkdir -p "$work/$name"
    echo "$NO_HELP" > "$work/$name/preferences.json"
    echo "$script" > "$work/$name.txt"
    echo "screenshots: $name"
    if ! timeout 120 "$BIN" --headless --device "$device" --data-dir "$work/$name" --script "$work/$name.txt" \
        --log "$work/$name.log" --mic tests/screens/listen/c-right-e-muted-a-high.wav 2>/dev/null; then
        echo "screenshots: the $name run failed; its log ends:" >&2
        tail -5 "$work/$name.log" >&2
        exit 1
    fi
    if grep -q '^ERROR' "$work/$name.log"; then
        echo "screenshots: the $name run logged errors:" >&2
        grep '^ERROR' "$work/$name.log" | head -5 >&2
        exit 1
    fi
}

# The tablet's page is 384 x 512 units: the title page is scrolled to its menu over its own height.
to_tablet_tool() {  # entry of the tools menu
    echo "wait 2500"
    for _ in 1 2 3 4; do
        drag 192 450 192 40
        echo "wait 600"
    done
    echo "wait 600"
    echo "tap tools_lt"
    echo "wait 800"
    echo "tap $1"
    echo "wait 900"
}

# The recording's strums start at 0.31, 1.14 and 1.98 s after the ear button is tapped.
check_verdicts() {  # way to the screen, screen entry, file prefix
    "$1" "$2"
    shift
    echo "tap ear"
    echo "wait 200"
    echo "screenshot $OUT/${2}_listening.png"
    echo "wait 700"
    echo "screenshot $OUT/${2}_right.png"
    echo "wait 800"
    echo "screenshot $OUT/${2}_muted.png"
    echo "wait 900"
    echo "screenshot $OUT/${2}_wrong_fret.png"
    echo "quit"
}

check_run check_library_phone android "$(check_verdicts to_tool chords_lt chord_check_library)"
check_run check_library_tablet ipad "$(check_verdicts to_tablet_tool chords_lt chord_check_library_tablet)"

check_run check_finder_phone android "$(check_verdicts to_tool finder_lt chord_check_finder)"
check_run check_finder_tablet ipad "$(check_verdicts to_tablet_tool finder_lt chord_check_finder_tablet)"
