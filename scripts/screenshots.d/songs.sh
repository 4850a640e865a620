# Stops of the Songs tool: the tools menu scrolled to it, the song list, a song with a tab block at
# phone size, transposed, with the capo suggestion applied, scrolling by itself, a grid, a larger
# text, a chord held for its fingerings; then the list, a sheet with its grid and a left-handed
# sheet on the tablet. Sourced by scripts/screenshots; songs are tapped by id, so any device size
# works.

# As run, with more options for the app (a device).
run_songs() {  # name, preferences JSON, script, app options...
    local name=$1 prefs=$2 script=$3
    shift 3
    mkdir -p "$work/$name"
    echo "$prefs" > "$work/$name/preferences.json"
    echo "$script" > "$work/$name.txt"
    echo "screenshots: $name"
    if ! timeout 120 "$BIN" --headless --data-dir "$work/$name" --script "$work/$name.txt" --log "$work/$name.log" \
        "$@" 2>/dev/null; then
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

to_songs() {
    to_tools_menu
    drag 180 600 180 100
    echo "wait 600"
    drag 180 600 180 100
    echo "wait 800"
}

run_songs songs "$NO_HELP" "$(
    to_songs
    echo "screenshot $OUT/tools_menu_songs.png"
    echo "tap songs_lt"
    echo "wait 900"
    echo "screenshot $OUT/songs_list.png"
    echo "tap song1"
    echo "wait 500"
    echo "screenshot $OUT/songs_sheet_tab.png"
    echo "tap transposeUp"
    echo "tap transposeUp"
    echo "wait 300"
    echo "screenshot $OUT/songs_transposed.png"
    echo "tap capoSuggestion"
    echo "wait 300"
    echo "screenshot $OUT/songs_capo_applied.png"
    # The first diagram of the strip, held: every fingering of its chord.
    echo "touch began 40 200"
    echo "wait 800"
    echo "touch ended 40 200"
    echo "wait 300"
    echo "screenshot $OUT/songs_fingerings.png"
    echo "touch began 180 600"
    echo "touch ended 180 600"
    echo "wait 300"
    echo "tap autoscroll"
    echo "wait 6000"
    echo "screenshot $OUT/songs_autoscroll.png"
    echo "tap autoscroll"
    echo "tap back"
    echo "wait 300"
    drag 180 600 180 200
    echo "wait 500"
    echo "tap song12"
    echo "wait 500"
    echo "tap larger"
    echo "wait 300"
    echo "screenshot $OUT/songs_grid_larger.png"
    echo "quit"
)"

# The tablet's content is 360 x 480 units: shorter drags open the title menu and bring the entry up.
to_songs_tablet() {
    echo "wait 2500"
    for _ in 1 2 3; do
        drag 180 440 180 40
        echo "wait 800"
    done
    echo "tap tools_lt"
    echo "wait 800"
    for _ in 1 2 3; do
        drag 180 440 180 40
        echo "wait 800"
    done
}

run_songs songs_tablet "$NO_HELP" "$(
    to_songs_tablet
    echo "tap songs_lt"
    echo "wait 900"
    echo "screenshot $OUT/songs_list_tablet.png"
    drag 180 440 180 40
    echo "wait 800"
    drag 180 440 180 40
    echo "wait 800"
    echo "tap song12"
    echo "wait 500"
    echo "screenshot $OUT/songs_sheet_grid_tablet.png"
    echo "quit"
)" --device ipad

run_songs songs_left_hand '{"app": {"optionAlwaysShowHelp": false, "optionLeftHandMode": true}}' "$(
    to_songs_tablet
    echo "tap songs_lt"
    echo "wait 900"
    echo "tap song1"
    echo "wait 500"
    echo "screenshot $OUT/songs_left_handed_tablet.png"
    echo "quit"
)" --device ipad
