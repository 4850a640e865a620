# Stops of the video screens (sourced by scripts/screenshots): both menus, the search dialog and a
# result, the feeds by title and by artist, a playlist, the viewer overlay and its page as Chromium
# draws it.

to_video_menu() {
    echo "wait 2500"
    drag 180 560 180 60
    echo "wait 600"
    drag 180 560 180 60
    echo "wait 1200"
    echo "tap videos_lt"
    echo "wait 900"
}

# The first row of a feed (under the header box of the 360-unit-wide default device).
first_row() {
    echo "touch began 180 150"
    echo "touch ended 180 150"
    echo "wait 700"
}

run videos "$NO_HELP" "$(
    to_video_menu
    echo "screenshot $OUT/video_menu.png"
    echo "tap search"
    echo "wait 300"
    echo "type song"
    echo "wait 300"
    echo "screenshot $OUT/video_search_dialog.png"
    echo "key enter down"
    echo "key enter up"
    echo "wait 900"
    echo "screenshot $OUT/video_search_results.png"
    echo "tap back"
    echo "wait 900"
    echo "tap title"
    echo "wait 900"
    echo "screenshot $OUT/video_feed_title.png"
    echo "tap back"
    echo "wait 900"
    echo "tap artist"
    echo "wait 900"
    echo "screenshot $OUT/video_feed_artist.png"
    echo "tap back"
    echo "wait 900"
    echo "tap playlist"
    echo "wait 900"
    echo "screenshot $OUT/video_playlists.png"
    first_row
    echo "screenshot $OUT/video_playlist_level2.png"
    first_row
    echo "screenshot $OUT/video_viewer.png"
    # Without a server the network test fails; the back key dismisses its alert.
    echo "key back down"
    echo "key back up"
    echo "wait 300"
    echo "screenshot $OUT/video_viewer_page_panel.png"
    echo "tap back"
    echo "wait 500"
    echo "tap back"
    echo "wait 500"
    echo "tap back"
    echo "wait 900"
    echo "tap back"
    echo "wait 900"
    echo "tap lessons_lt"
    echo "wait 900"
    echo "screenshot $OUT/lesson_menu.png"
    echo "quit"
)"

# The viewer page the run wrote, drawn by a real browser.
page=$(find "$work/videos" -name playVideo.html | head -1)
if [ -n "$page" ] && command -v chromium >/dev/null; then
    profile=$(mktemp -d)
    sandbox=()
    [ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
    timeout 60 chromium --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" \
        --window-size=375,667 --screenshot="$OUT/video_viewer_page.png" "file://$page" >/dev/null 2>&1 ||
        echo "screenshots: chromium could not draw the viewer page" >&2
    rm -rf "$profile"
fi
