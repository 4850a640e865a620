#!/bin/sh
# strumora --import FILE stores the song in the data folder's songs/ and then starts the app;
# a file that is no song is refused with its name and nothing is stored.
set -eu
app=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'C   G\nhello there\n' >"$dir/Hello.txt"
printf '\001\002\003' >"$dir/binary.cho"
"$app" --headless --data-dir "$dir/data" --import "$dir/Hello.txt" --import "$dir/binary.cho" \
  --startup-report >"$dir/out" 2>"$dir/err"
grep -q "Imported 'Hello' as Hello.cho" "$dir/out"
grep -q "binary.cho: the file is not text" "$dir/err"
grep -q '\[C\]hell\[G\]o there' "$dir/data/documents/songs/Hello.cho"
[ "$(ls "$dir/data/documents/songs")" = "Hello.cho" ]
