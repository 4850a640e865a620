# Stops of the options, about and news screens (sourced by scripts/screenshots).

run options '{"app": {"optionAlwaysShowHelp": false, "optionLeftHandMode": true}}' "$(
    to_title_menu
    echo "tap options_lt"
    echo "wait 900"
    echo "screenshot $OUT/options.png"
    echo "tap tuning"
    echo "wait 200"
    echo "screenshot $OUT/options_low_g.png"
    echo "quit"
)"

run about '{"app": {"optionAlwaysShowHelp": false}}' "$(
    to_title_menu
    echo "tap about_lt"
    echo "wait 900"
    echo "screenshot $OUT/about_top.png"
    drag 180 560 180 100
    echo "wait 300"
    drag 180 560 180 100
    echo "wait 1200"
    echo "screenshot $OUT/about_middle.png"
    for i in 1 2 3 4 5 6; do
        drag 180 560 180 100
        echo "wait 300"
    done
    echo "wait 1500"
    echo "screenshot $OUT/about_end.png"
    echo "quit"
)"

# The news screen after a failed download (no API host is set): the alert, then the page.
run news_failed '{"app": {"optionAlwaysShowHelp": false}}' "$(
    to_title_menu
    echo "tap news_lt"
    echo "wait 900"
    echo "screenshot $OUT/news_failed_alert.png"
    echo "tap alertButton1"
    echo "wait 500"
    echo "screenshot $OUT/news_failed.png"
    echo "quit"
)"

# The news screen with posts, from a local server standing in for the social network.
mkdir -p "$work/news_api/1.1/statuses" "$work/news"
cat > "$work/news_api/1.1/statuses/user_timeline.json" <<'POSTS'
[
 {"created_at": "Sat Dec 20 18:30:00 +0000 2025",
  "text": "New lesson: the island strum, slow and then up to speed. Grab your uke &amp; play along!",
  "entities": {"urls": [{"url": "https://example.org/lessons/island-strum"}]},
  "user": {"screen_name": "strumora"}},
 {"created_at": "Tue Dec 16 09:05:12 +0000 2025",
  "text": "Tip of the week: keep your thumb behind the neck for clean barre chords. Works for &lt;3 chords too.",
  "entities": {"urls": []},
  "user": {"screen_name": "strumora"}},
 {"created_at": "Fri Dec 12 20:00:00 +0000 2025",
  "text": "Thank you for 10,000 downloads! More songs are on their way.",
  "entities": {"urls": [{"url": "https://example.org/news"}]},
  "user": {"screen_name": "strumora"}}
]
POSTS
python3 - "$work/news_api" "$work/news_api.port" <<'SERVER' &
import functools, http.server, os, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
with open(sys.argv[2] + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
SERVER
news_server=$!
for _ in $(seq 50); do [ -s "$work/news_api.port" ] && break; sleep 0.1; done
cat > "$work/news/settings.json" <<SETTINGS
{"twitterApiHost": "http://127.0.0.1:$(cat "$work/news_api.port")", "twitterAccount": "strumora",
 "twitterBearerToken": "AAAAAAAAAAAAAAAAAAAAA%2Bscreenshots"}
SETTINGS
run news '{"app": {"optionAlwaysShowHelp": false}}' "$(
    to_title_menu
    echo "tap news_lt"
    echo "wait 900"
    echo "screenshot $OUT/news_posts.png"
    drag 180 560 180 100
    echo "wait 300"
    drag 180 560 180 100
    echo "wait 1500"
    echo "screenshot $OUT/news_end.png"
    echo "quit"
)"
kill "$news_server"
wait "$news_server" 2>/dev/null || true
