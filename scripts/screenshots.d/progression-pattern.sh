# A progression strummed in a pattern: pattern 5 chosen on the strumming screen, then the
# progressions screen in that pattern at two bars per chord, playing.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

run progression_pattern "$NO_HELP" "$(
    to_tools_menu
    echo "tap strumming_lt"
    echo "wait 900"
    echo "tap pickerOpen"
    echo "wait 500"
    wheel_tap 180 3
    wheel_tap 180 1
    echo "tap pickerClose"
    echo "wait 900"
    echo "screenshot $OUT/strumming_pattern_5.png"
    echo "tap back"
    echo "wait 900"
    echo "tap progressions_lt"
    echo "wait 900"
    echo "tap strumMode"
    echo "tap barsPerChord"
    echo "tap play"
    echo "wait 5690"
    echo "screenshot $OUT/progression_pattern.png"
    echo "tap pause"
    echo "quit"
)"
