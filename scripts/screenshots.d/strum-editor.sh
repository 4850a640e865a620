# Stops of the pattern editor: opened from the strumming screen on pattern 1, two slots stepped to
# an accent and a chuck, made sixteen slots long; then, saved, the player's pattern playing on the
# strumming screen.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

run strum_editor "$NO_HELP" "$(
    to_tools_menu
    echo "tap strumming_lt"
    echo "wait 900"
    echo "tap editPattern"
    echo "wait 900"
    for i in 1 2 3; do echo "tap slot1"; done
    for i in 1 2 3; do echo "tap slot2"; done
    echo "tap slot4"
    echo "tap slot4"
    echo "tap length"
    for i in 1 2 3 4; do echo "tap slot9"; done
    echo "wait 300"
    echo "screenshot $OUT/strum_editor.png"
    echo "tap save"
    echo "wait 300"
    echo "screenshot $OUT/strum_editor_saved.png"
    echo "tap back"
    echo "wait 900"
    echo "tap play"
    echo "wait 2690"
    echo "screenshot $OUT/strumming_own_pattern.png"
    echo "tap pause"
    echo "quit"
)"
