# Stops of the player view (sourced by scripts/screenshots): B flat in the chord library (the barre
# drawn as a bar, fingers 3 2 1 1), B flat's fifth shape (7 5 6 5) with its fret number "5fr", the finder on
# 0 4 3 2 (E minor, G6 among the other names), the progression details in F and in E flat, and the
# progressions screen with smooth changes.
PLAYER_VIEW='{"app": {"optionAlwaysShowHelp": false, "optionPlayerView": true}}'

run player_view_library "$PLAYER_VIEW" "$(
    to_chord_library
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 100 1
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/player_view_library_bb.png"
    swipe up
    swipe up
    swipe up
    swipe up
    echo "screenshot $OUT/player_view_library_bb_up_the_neck.png"
    echo "quit"
)"

run player_view_finder "$PLAYER_VIEW" "$(
    to_tool finder_lt
    drag 159 118 340
    drag 204 118 288
    drag 249 288 235
    echo "wait 300"
    echo "screenshot $OUT/player_view_finder_0432.png"
    echo "quit"
)"

for key in F Eb; do
    case $key in
        F) rows="3 2" ;;
        Eb) rows="3" ;;
    esac
    run "player_view_details_$key" "$PLAYER_VIEW" "$(
        to_tool progressions_lt
        echo "tap pickerOpen"
        echo "wait 500"
        for step in $rows; do wheel_tap 100 "$step"; done
        echo "tap pickerClose"
        echo "wait 900"
        echo "screenshot $OUT/player_view_progressions_$key.png"
        echo "tap info"
        echo "wait 300"
        echo "screenshot $OUT/player_view_details_$key.png"
        echo "quit"
    )"
done

# The progressions screen with smooth changes on: the first progression's second chord, its shape
# chosen to move the hand least around the loop.
run player_view_smooth '{"app": {"optionAlwaysShowHelp": false, "optionPlayerView": true, "optionSmoothChanges": true}}' "$(
    to_tool progressions_lt
    echo "screenshot $OUT/player_view_progressions_smooth.png"
    echo "touch began 260 360"
    echo "wait 30"
    echo "touch moved 180 360"
    echo "wait 30"
    echo "touch moved 100 360"
    echo "touch ended 100 360"
    echo "wait 700"
    echo "screenshot $OUT/player_view_progressions_smooth_2.png"
    echo "quit"
)"

# Note dots spelled in the player view: B flat on its own (Bb D F).
run player_view_notes '{"app": {"optionAlwaysShowHelp": false, "optionPlayerView": true, "optionChordNotes": true}}' "$(
    to_chord_library
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 100 3
    wheel_tap 100 1
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/player_view_library_bb_notes.png"
    echo "quit"
)"
