# Stops of the chord finder and the scales screen (sourced by scripts/screenshots).
# The finder's zones sit on the strings at x 114, 159, 204 and 249; fret rows lie at y 118 (open),
# 181, 235, 288, 340, 396, 449, 503, 556 and 611 (frets 1 to 9) on an unscrolled board.


# A double tap on the scales screen's touch surface.
double_tap() {
    echo "touch began 180 330"
    echo "touch ended 180 330"
    echo "wait 60"
    echo "touch began 180 330"
    echo "touch ended 180 330"
    echo "wait 700"
}

run finder "$NO_HELP" "$(
    to_tool finder_lt
    echo "screenshot $OUT/finder_c_major.png"
    # 0, 3, 3, 2: an augmented chord with six names, of which the header shows four.
    drag 159 118 288
    drag 204 118 288
    drag 249 288 235
    echo "wait 300"
    echo "screenshot $OUT/finder_many_names.png"
    # 0, 3, 3, 6: no chord type fits.
    drag 249 235 449
    echo "wait 300"
    echo "screenshot $OUT/finder_unknown.png"
    echo "quit"
)"

run scales "$NO_HELP" "$(
    to_tool scales_lt
    echo "screenshot $OUT/scales_c_major.png"
    swipe up
    swipe up
    echo "screenshot $OUT/scales_c_major_position_2.png"
    double_tap
    echo "screenshot $OUT/scales_c_major_position_2_alone.png"
    double_tap
    swipe down
    swipe down
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 260 3
    wheel_tap 260 3
    wheel_tap 260 1
    echo "screenshot $OUT/scales_picker.png"
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/scales_a_minor_pentatonic.png"
    echo "quit"
)"

run scales_left_hand '{"app": {"optionAlwaysShowHelp": false, "optionLeftHandMode": true}}' "$(
    to_tool scales_lt
    swipe up
    swipe up
    echo "screenshot $OUT/scales_left_hand_position_2.png"
    echo "quit"
)"
