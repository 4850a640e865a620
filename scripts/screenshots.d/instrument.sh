# Stops of the one instrument context: every practice screen with a capo at fret 2 in low G
# tuning (sourced by scripts/screenshots; coordinates of the default device, 360 x 640 units).

LOW_G_CAPO_2='{"app": {"optionAlwaysShowHelp": false, "tuning": "low-g", "capo": 2}}'

# From start-up to a screen of the tools menu.
to_practice_screen() {
    echo "wait 2500"
    drag 180 560 180 60
    echo "wait 600"
    drag 180 560 180 60
    echo "wait 1200"
    echo "tap tools_lt"
    echo "wait 800"
    echo "tap $1"
    echo "wait 900"
}

for screen in chords_lt:library finder_lt:finder scales_lt:scales progressions_lt:progressions \
    strumming_lt:strumming tuner_lt:tuner; do
    run "low_g_capo_2_${screen#*:}" "$LOW_G_CAPO_2" "$(
        to_practice_screen "${screen%%:*}"
        echo "screenshot $OUT/low_g_capo_2_${screen#*:}.png"
        echo "quit"
    )"
done
