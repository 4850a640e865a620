# Play along on the progressions screen (C, G7) hearing a take in place of the microphone (made by
# scripts/make-playalong-take.py: 120 bpm, two strums a chord, the changes of bars 2 and 4 a strum
# late), with 25 ms of latency stored: a strum's verdict during the take, and the summary with its
# chart once the take has run its four bars, at phone and tablet size. Sourced by
# scripts/screenshots.

play_along_run() {  # name, device, script
    local name=$1 device=$2 script=$3
    mkdir -p "$work/$name"
    echo '{"app": {"optionAlwaysShowHelp": false, "outputLatencyMs": 25}}' > "$work/$name/preferences.json"
    echo "$script" > "$work/$name.txt"
    echo "screenshots: $name"
    if ! timeout 120 "$BIN" --headless --device "$device" --data-dir "$work/$name" --script "$work/$name.txt" \
        --log "$work/$name.log" --mic tests/screens/listen/playalong-c-g7-two-late-changes.wav 2>/dev/null; then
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
play_along_to_tablet_tool() {  # entry of the tools menu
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

# From 60 to 120 bpm with the tempo slider (a step as the pill moves, then one every ~280 ms),
# two strums a chord, listening; then the take.
play_along_take() {  # way to the screen, x, y of the hold, ms held, file prefix
    "$1" progressions_lt
    echo "touch began $2 $3"
    echo "wait 400"
    echo "touch moved $2 $(($3 - 60))"
    echo "wait $4"
    echo "touch ended $2 $(($3 - 60))"
    echo "wait 600"
    echo "tap strum4"
    echo "tap strum1"
    echo "tap listen"
    echo "wait 300"
    echo "screenshot $OUT/${5}_armed.png"
    echo "tap play"
    echo "wait 3400"
    echo "screenshot $OUT/${5}_listening.png"
    echo "wait 3600"
    echo "screenshot $OUT/${5}_summary.png"
    echo "quit"
}

play_along_run play_along_phone android "$(play_along_take to_tool 180 360 3230 play_along)"
play_along_run play_along_tablet ipad "$(play_along_take play_along_to_tablet_tool 192 300 3900 play_along_tablet)"

# The strumming screen with its listen button lit (the open strings are what it listens for).
play_along_strumming() {  # way to the screen, file name
    "$1" strumming_lt
    echo "tap listen"
    echo "wait 300"
    echo "screenshot $OUT/$2.png"
    echo "quit"
}

play_along_run play_along_strumming_phone android "$(play_along_strumming to_tool play_along_strumming)"
play_along_run play_along_strumming_tablet ipad \
    "$(play_along_strumming play_along_to_tablet_tool play_along_strumming_tablet)"
