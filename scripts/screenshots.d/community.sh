# The community screens, reached from the "Ukulele Clubs" button at the end of the about page:
# the community menu, the club directory at each step (intro, picker, chosen country, the clubs of
# a state, scrolled down a large state), the "First select a country!" alert and a list of
# community pages.

# From start-up through the title menu and the about page to the community menu.
to_community() {
    echo "wait 2500"
    drag 180 560 180 60
    echo "wait 600"
    drag 180 560 180 60
    echo "wait 1200"
    echo "tap about_lt"
    echo "wait 900"
    # The Ukulele Clubs button stands under the about page's last paragraph.
    for _ in 1 2 3 4 5 6; do
        drag 180 560 180 100
        echo "wait 300"
    done
    echo "wait 1500"
    echo "tap community"
    echo "wait 900"
}

# A tap on the open one-column picker wheel, rows below its band.
club_wheel_tap() {
    local rows=$1
    echo "touch began 180 $((529 + 32 * rows))"
    echo "touch ended 180 $((529 + 32 * rows))"
    echo "wait 500"
}

run community "$NO_HELP" "$(
    to_community
    echo "screenshot $OUT/community_menu.png"
    echo "tap help"
    echo "wait 500"
    echo "screenshot $OUT/community_help.png"
    echo "tap help"
    echo "wait 500"
    echo "tap shops"
    echo "wait 900"
    echo "screenshot $OUT/community_feed_shops.png"
    echo "tap back"
    echo "wait 900"
    echo "tap clubs"
    echo "wait 900"
    echo "screenshot $OUT/clubs_step1.png"
    echo "tap stateSelect"
    echo "wait 300"
    echo "screenshot $OUT/clubs_select_country_first.png"
    echo "key back down"
    echo "key back up"
    echo "wait 300"
    echo "tap countrySelect"
    echo "wait 500"
    club_wheel_tap 2
    echo "screenshot $OUT/clubs_country_picker.png"
    echo "tap pickerClose"
    echo "wait 500"
    echo "screenshot $OUT/clubs_step2.png"
    echo "tap stateSelect"
    echo "wait 500"
    club_wheel_tap 1
    echo "tap pickerClose"
    echo "wait 500"
    echo "screenshot $OUT/clubs_england.png"
    drag 180 560 180 160
    echo "wait 600"
    drag 180 560 180 160
    echo "wait 600"
    echo "screenshot $OUT/clubs_england_scrolled.png"
    for _ in 1 2 3 4 5 6; do
        drag 180 560 180 60
        echo "wait 600"
    done
    echo "wait 600"
    echo "screenshot $OUT/clubs_england_end.png"
    echo "tap help"
    echo "wait 500"
    echo "screenshot $OUT/clubs_help.png"
    echo "quit"
)"
