#!/bin/sh
# A file dropped on the app's real window (under Xvfb, through the X server's drag and drop, which
# SDL turns into its drop event) is imported as a song; a file that is no song is refused and
# nothing is stored.
# Usage: window-drop-check.sh STRUMORA XDND_DROP
set -eu
app=$1
drop=$2
dir=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "window-drop-check: $*" >&2
    [ -f "$dir/app.log" ] && tail -5 "$dir/app.log" >&2
    exit 1
}

# Xvfb picks a free display and writes its number to fd 3 once it takes clients.
Xvfb -displayfd 3 -screen 0 720x1280x24 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
done
[ -s "$dir/display" ] || fail "the X server (Xvfb) did not start"
DISPLAY=:$(head -1 "$dir/display")
export DISPLAY

mkdir -p "$dir/data"
echo '{"app": {"optionAlwaysShowHelp": false}}' >"$dir/data/preferences.json"
SDL_AUDIODRIVER=dummy "$app" --data-dir "$dir/data" --log "$dir/app.log" >/dev/null 2>&1 &
app_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name Strumora 2>/dev/null | head -1) && [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended before its window came up"
    sleep 0.1
done
[ -n "$window" ] || fail "no window came up"

printf 'Dropped Tune\n\nC       G\nAll the day\n' >"$dir/Dropped Tune.txt"
"$drop" "$window" "$dir/Dropped Tune.txt" || fail "the drop did not go through"
printf '\001\002\003' >"$dir/binary.cho"
"$drop" "$window" "$dir/binary.cho" || fail "the second drop did not go through"

for _ in $(seq 100); do
    grep -q "binary.cho: the file is not text" "$dir/app.log" 2>/dev/null && break
    sleep 0.1
done
grep -q "Imported 'Dropped Tune' as Dropped-Tune.cho" "$dir/app.log" || fail "the dropped song was not imported"
grep -q "binary.cho: the file is not text" "$dir/app.log" || fail "the binary file was not refused"
grep -q '\[C\]All the \[G\]day' "$dir/data/documents/songs/Dropped-Tune.cho" || fail "the stored song is wrong"
[ "$(ls "$dir/data/documents/songs")" = "Dropped-Tune.cho" ] || fail "something else was stored"
kill -0 "$app_pid" 2>/dev/null || fail "the app ended"
echo "window-drop-check: passed"
