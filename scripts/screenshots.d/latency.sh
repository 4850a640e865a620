# The latency calibration, opened from the metronome screen.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

run latency "$NO_HELP" "$(
    to_tools_menu
    drag 180 600 180 100
    echo "wait 600"
    drag 180 600 180 100
    echo "wait 800"
    echo "tap metronome_lt"
    echo "wait 900"
    echo "tap latency"
    echo "wait 900"
    echo "screenshot $OUT/latency.png"
    echo "quit"
)"
