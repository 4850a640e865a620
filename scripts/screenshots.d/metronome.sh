# Stops of the metronome: the tools menu scrolled to it, the screen in 6/8 with accents and swung
# sixteenths (stored settings), playing, and its help page.
# Sourced by scripts/screenshots; coordinates are those of the default device (360 x 640 units).

METRONOME_PREFS='{"app": {"optionAlwaysShowHelp": false, "metronomeBpm": 96, "metronomeMeter": "6/8",
  "metronomeGrouping": "3+3", "metronomeAccents": "ansanm", "metronomeSubdivision": "sixteenths",
  "metronomeSwing": 66, "metronomeCountIn": 1}}'

run metronome "$METRONOME_PREFS" "$(
    to_tools_menu
    drag 180 600 180 100
    echo "wait 600"
    drag 180 600 180 100
    echo "wait 800"
    echo "screenshot $OUT/tools_menu_metronome.png"
    echo "tap metronome_lt"
    echo "wait 900"
    echo "screenshot $OUT/metronome_6_8.png"
    echo "tap play"
    echo "wait 2540"
    echo "screenshot $OUT/metronome_playing.png"
    echo "tap pause"
    echo "tap help"
    echo "wait 500"
    echo "screenshot $OUT/metronome_help.png"
    echo "quit"
)"

# The speed trainer from 100 to 140 bpm, 10 bpm a bar, in 4/4: two bars in, at 120.
TRAINER_PREFS='{"app": {"optionAlwaysShowHelp": false, "metronomeBpm": 100, "metronomeMeter": "4/4",
  "trainerTarget": 140, "trainerStep": 10, "trainerInterval": 1, "metronomeCountIn": 0}}'

run metronome_trainer "$TRAINER_PREFS" "$(
    to_tools_menu
    drag 180 600 180 100
    echo "wait 600"
    drag 180 600 180 100
    echo "wait 800"
    echo "tap metronome_lt"
    echo "wait 900"
    echo "tap trainer"
    echo "wait 300"
    echo "tap play"
    echo "wait 5300"
    echo "screenshot $OUT/metronome_trainer.png"
    echo "tap pause"
    echo "quit"
)"
