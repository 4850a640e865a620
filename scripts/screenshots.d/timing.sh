# Stops of the timed practice screens: the tuner, the chord progressions and the strumming patterns.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

run tuner "$NO_HELP" "$(
    to_tools_menu
    echo "tap tuner_lt"
    echo "wait 900"
    echo "screenshot $OUT/tuner.png"
    # The C string at fret 3, then the G string's peg.
    echo "touch began 159 512"
    echo "touch ended 159 512"
    echo "wait 200"
    echo "screenshot $OUT/tuner_note.png"
    echo "touch began 125 282"
    echo "touch ended 125 282"
    echo "wait 200"
    echo "screenshot $OUT/tuner_peg.png"
    echo "quit"
)"

# A finger resting at (x, y) until the tempo slider is up, then the pill held above it.
tempo_slider_up() {
    echo "touch began 180 360"
    echo "wait 400"
    echo "touch moved 180 300"
    echo "wait 700"
}

run progressions "$NO_HELP" "$(
    to_tools_menu
    echo "tap progressions_lt"
    echo "wait 900"
    echo "screenshot $OUT/progressions.png"
    echo "tap play"
    echo "wait 4100"
    echo "screenshot $OUT/progressions_playing.png"
    tempo_slider_up
    echo "screenshot $OUT/progressions_tempo_slider.png"
    echo "touch ended 180 300"
    echo "wait 400"
    echo "tap info"
    echo "wait 300"
    echo "screenshot $OUT/progressions_details.png"
    echo "tap detailsClose"
    echo "tap pause"
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 100 1
    wheel_tap 260 3
    echo "screenshot $OUT/progressions_picker.png"
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/progressions_new_pick.png"
    echo "quit"
)"

run strumming "$NO_HELP" "$(
    to_tools_menu
    echo "tap strumming_lt"
    echo "wait 900"
    echo "screenshot $OUT/strumming.png"
    echo "tap play"
    echo "wait 2690"
    echo "screenshot $OUT/strumming_playing.png"
    tempo_slider_up
    echo "screenshot $OUT/strumming_tempo_slider.png"
    echo "touch ended 180 300"
    echo "tap pause"
    echo "wait 400"
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 180 3
    echo "screenshot $OUT/strumming_picker.png"
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/strumming_pattern_4.png"
    echo "quit"
)"

run strumming_large '{"app": {"optionAlwaysShowHelp": false, "optionLargeStrum": true}}' "$(
    to_tools_menu
    echo "tap strumming_lt"
    echo "wait 900"
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 180 2
    echo "tap pickerClose"
    echo "wait 900"
    echo "tap play"
    echo "wait 2690"
    echo "screenshot $OUT/strumming_large.png"
    echo "quit"
)"
