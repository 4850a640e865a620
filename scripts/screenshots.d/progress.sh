# Stops of the progress screen (sourced by scripts/screenshots): with no practice yet, after a month of
# generated practice (up to today) down to its listening scores, and today's sessions in the day's panel.
to_progress() {
    to_tools_menu
    drag 180 560 180 160
    echo "wait 600"
    echo "tap progress_lt"
    echo "wait 900"
}
run progress_empty "$NO_HELP" "$(
    to_progress
    echo "screenshot $OUT/progress_empty.png"
    echo "quit"
)"
mkdir -p "$work/progress_month"
"$BUILD_DIR/bench/practicelog/practice_log_seed" "$work/progress_month" 30 3 >/dev/null
run progress_month "$NO_HELP" "$(
    to_progress
    echo "screenshot $OUT/progress_month.png"
    echo "tap bar-$(date +%F)"
    echo "wait 500"
    echo "screenshot $OUT/progress_day.png"
    echo "tap closeDay"
    echo "wait 300"
    drag 180 560 180 160
    echo "wait 600"
    echo "screenshot $OUT/progress_month_scrolled.png"
    drag 180 560 180 160
    echo "wait 600"
    echo "screenshot $OUT/progress_month_scores.png"
    echo "quit"
)"
