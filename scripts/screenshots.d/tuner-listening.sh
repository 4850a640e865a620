# Stops of the tuner listening: a recording heard in place of the microphone, flat, sharp and in
# tune, and the tuner with no microphone at all. Sourced by scripts/screenshots.

listen_run() {  # name, recording ("" = no microphone)
    local name=$1 mic=$2
    mkdir -p "$work/$name"
    echo "$NO_HELP" > "$work/$name/preferences.json"
    {
        to_tool tuner_lt
        echo "tap listen"
        echo "wait 1200"
        echo "screenshot $OUT/tuner_listening_$name.png"
        echo "quit"
    } > "$work/$name.txt"
    echo "screenshots: tuner_listening_$name"
    local args=(--headless --data-dir "$work/$name" --script "$work/$name.txt" --log "$work/$name.log")
    [ -n "$mic" ] && args+=(--mic "$mic")
    if ! timeout 120 "$BIN" "${args[@]}" 2>/dev/null; then
        echo "screenshots: the tuner_listening_$name run failed; its log ends:" >&2
        tail -5 "$work/$name.log" >&2
        exit 1
    fi
}

# A string of the given frequency, plucked at the start of the recording.
pluck_wav() {  # file, frequency in Hz
    sox -n -r 48000 -c 1 -b 16 "$1" synth 3 pluck "$2" fade 0 3 2.5 gain -6
}

pluck_wav "$work/flat.wav" 385.5     # G4 - 29 cents
pluck_wav "$work/sharp.wav" 334.5    # E4 + 25 cents
pluck_wav "$work/in_tune.wav" 261.63 # C4
listen_run flat "$work/flat.wav"
listen_run sharp "$work/sharp.wav"
listen_run in_tune "$work/in_tune.wav"
listen_run no_microphone ""
