#!/bin/sh
# Runs $STRUMORA_PROGRAM with the arguments and gives its help in the shape help2man reads as a
# synopsis: a "usage:" line followed by indented command lines becomes "Usage: ..." and "  or: ...".
set -eu
"$STRUMORA_PROGRAM" "$@" 2>&1 | awk '
    /^usage:$/ { synopsis = 1; first = 1; next }
    synopsis && /^  [^ ]/ {
        sub(/^  /, "")
        if (first) { print "Usage: " $0; first = 0 } else { print "  or:  " $0 }
        next
    }
    { if (synopsis) { print ""; synopsis = 0 } print }
'
