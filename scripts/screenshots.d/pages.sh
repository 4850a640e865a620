# Stops of the options, about and news screens (sourced by scripts/screenshots).

# From start-up to the title page scrolled to its menu.
to_title_menu() {
    echo "wait 2500"
    drag 180 560 180 60
    echo "wait 600"
    drag 180 560 180 60
    echo "wait 1200"
}

run options '{"app": {"optionAlwaysShowHelp": false, "optionLeftHandMode": true}}' "$(
    to_title_menu
    echo "tap options_lt"
    echo "wait 900"
    echo "screenshot $OUT/options.png"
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
