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
