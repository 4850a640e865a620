# Stops of the one instrument context: every practice screen with a capo at fret 2 in low G
# tuning (sourced by scripts/screenshots; coordinates of the default device, 360 x 640 units).

LOW_G_CAPO_2='{"app": {"optionAlwaysShowHelp": false, "tuning": "low-g", "capo": 2}}'

for screen in chords_lt:library finder_lt:finder scales_lt:scales progressions_lt:progressions \
    strumming_lt:strumming tuner_lt:tuner; do
    run "low_g_capo_2_${screen#*:}" "$LOW_G_CAPO_2" "$(
        to_tool "${screen%%:*}"
        echo "screenshot $OUT/low_g_capo_2_${screen#*:}.png"
        echo "quit"
    )"
done

# The chord finder above a capo at fret 7: the zones dragged to the bottom stop at fret 10, the
# neck's 17th, and the rows beyond it are shaded.
run finder_capo_7 '{"app": {"optionAlwaysShowHelp": false, "capo": 7}}' "$(
    to_tool finder_lt
    # C major above capo 7 is the F shape (2, 0, 1, 0).
    drag 114 235 630
    drag 159 118 630
    drag 204 181 630
    drag 249 118 630
    drag 20 560 20 300
    echo "wait 1500"
    echo "screenshot $OUT/finder_capo_7.png"
    echo "quit"
)"

# The second position of C major in low G above capo 2: a box of four frets, climbing in pitch.
run low_g_capo_2_scale_position "$LOW_G_CAPO_2" "$(
    to_tool scales_lt
    swipe up
    swipe up
    echo "screenshot $OUT/low_g_capo_2_scale_position.png"
    echo "quit"
)"

# The tuner listening to a recording in place of the microphone: in chromatic mode, and once all
# four strings have been held in tune (each string's note held for a second in turn).
tuner_mic_run() {  # name, recording, taps after listen
    local name=$1 mic=$2 taps=$3
    mkdir -p "$work/$name"
    echo "$NO_HELP" > "$work/$name/preferences.json"
    {
        to_tool tuner_lt
        echo "tap listen"
        for t in $taps; do echo "tap $t"; done
        echo "wait 4300"
        echo "screenshot $OUT/$name.png"
        echo "quit"
    } > "$work/$name.txt"
    echo "screenshots: $name"
    if ! timeout 120 "$BIN" --headless --data-dir "$work/$name" --script "$work/$name.txt" \
        --log "$work/$name.log" --mic "$mic" 2>/dev/null; then
        echo "screenshots: the $name run failed; its log ends:" >&2
        tail -5 "$work/$name.log" >&2
        exit 1
    fi
}
sox -n -r 48000 -c 1 -b 16 "$work/f_sharp_5.wav" synth 5 sine 739.99 gain -12
for hz in 392 261.63 329.63 440; do
    sox -n -r 48000 -c 1 -b 16 "$work/string_$hz.wav" synth 1.1 sine $hz gain -12
done
sox "$work"/string_392.wav "$work"/string_261.63.wav "$work"/string_329.63.wav "$work"/string_440.wav \
    "$work/strings.wav"
tuner_mic_run tuner_chromatic "$work/f_sharp_5.wav" "chromatic"
tuner_mic_run tuner_all_in_tune "$work/strings.wav" ""

# The options screen scrolled to its end: the tuning and the reference pitch, lowered to 432 Hz.
run options_reference_pitch '{"app": {"optionAlwaysShowHelp": false, "referencePitch": 433}}' "$(
    to_title_menu
    echo "tap options_lt"
    echo "wait 900"
    drag 180 560 180 100
    echo "wait 600"
    echo "tap referenceDown"
    echo "wait 200"
    echo "screenshot $OUT/options_reference_pitch.png"
    echo "quit"
)"

# The options screen making a tuning of the player's own: named, its strings written, saved (the
# tuning button then names it).
run options_custom_tuning "$NO_HELP" "$(
    to_title_menu
    echo "tap options_lt"
    echo "wait 900"
    drag 180 560 180 60
    echo "wait 300"
    drag 180 560 180 60
    echo "wait 600"
    echo "tap customName"
    echo "type Open A"
    echo "tap customStrings"
    echo "type A3 D4 F#4 B4"
    echo "tap customSave"
    echo "wait 300"
    echo "screenshot $OUT/options_custom_tuning.png"
    echo "quit"
)"
