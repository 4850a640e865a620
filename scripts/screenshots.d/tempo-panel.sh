# The shared tempo panel opened over the progressions screen (in fine mode, one step up from 60, in
# 6/8 with swung sixteenths and a soft second beat) and over the strumming screen, at phone size,
# and over the progressions screen at tablet size (in 12/8, the longest row of dots).
# Sourced by scripts/screenshots after tablet.sh (tablet_tools_menu); coordinates are those of the
# default device (360 x 640 units).

run tempo_panel "$NO_HELP" "$(
    to_tools_menu
    echo "tap progressions_lt"
    echo "wait 900"
    echo "tap tempoOpen"
    echo "tap fine"
    echo "tap faster"
    echo "tap meter"
    echo "tap meter"
    echo "tap subdivision"
    echo "tap swing"
    echo "tap beat2"
    echo "wait 300"
    echo "screenshot $OUT/progressions_tempo_panel.png"
    echo "tap tempoDone"
    echo "tap back"
    echo "wait 900"
    echo "tap strumming_lt"
    echo "wait 900"
    echo "tap tempoOpen"
    echo "wait 300"
    echo "screenshot $OUT/strumming_tempo_panel.png"
    echo "quit"
)"

DEVICE=ipad run tablet_tempo_panel "$NO_HELP" "$(
    tablet_tools_menu 0
    echo "tap progressions_lt"
    echo "wait 900"
    echo "tap tempoOpen"
    for _ in 1 2 3 4 5; do echo "tap meter"; done
    echo "wait 300"
    echo "screenshot $OUT/tablet_progressions_tempo_panel.png"
    echo "quit"
)"
