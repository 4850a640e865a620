# Stops of the progression editor: opened from the progressions screen on the first progression,
# turned into chords, the second chord set to A minor in the picker and a copy added, strums per
# chord set to 2 and saved; then the player's progression on the progressions screen, its picker
# and playing. tablet.sh runs the same stops at tablet size.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

progression_editor_stops() {  # prefix of the file names, wheel row offset of the tablet
    echo "tap editProgression"
    echo "wait 900"
    echo "screenshot $OUT/${1}progression_editor_new.png"
    echo "tap kind"
    echo "tap nextStep"
    echo "tap addStep"
    echo "tap beats"
    echo "tap beats"
    echo "tap save"
    echo "wait 300"
    echo "screenshot $OUT/${1}progression_editor_saved.png"
    echo "tap pickerOpen"
    echo "wait 500"
    echo "screenshot $OUT/${1}progression_editor_picker.png"
    echo "tap pickerClose"
    echo "wait 500"
    echo "tap back"
    echo "wait 900"
    echo "screenshot $OUT/${1}progression_own.png"
    echo "tap pickerOpen"
    echo "wait 500"
    echo "screenshot $OUT/${1}progression_own_picker.png"
    echo "tap pickerClose"
    echo "wait 900"
    echo "tap play"
    echo "wait 5690"
    echo "screenshot $OUT/${1}progression_own_playing.png"
    echo "tap pause"
    echo "quit"
}

run progression_editor "$NO_HELP" "$(
    to_tools_menu
    echo "tap progressions_lt"
    echo "wait 900"
    progression_editor_stops ""
)"

