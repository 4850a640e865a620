# The latency calibration, opened from the metronome screen.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

run latency "$NO_HELP" "$(
    echo "wait 2500"
    drag 180 560 180 60
    echo "wait 600"
    drag 180 560 180 60
    echo "wait 1200"
    echo "tap tools_lt"
    echo "wait 800"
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
