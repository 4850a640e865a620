#!/usr/bin/env bash
# Runs every example of the README's command-line section (the indented lines that start with
# build/strumora-cli or sox) in a folder of its own, against BUILD_DIR's binaries, and fails on the
# first that fails. The other commands of the README are run by CI's own steps (the test command,
# the install and the package) or need a display or a network, as the README says.
# Usage: scripts/readme-check.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The examples are run from the top of a clone: they may name the build and the shipped files.
ln -s "$BUILD_DIR" "$work/build"
ln -s "$PWD/resources" "$work/resources"
count=0
while IFS= read -r line; do
    command=${line%%  #*}
    echo "readme-check: $command"
    if ! (cd "$work" && bash -c "$command" >"$work/out.txt" 2>&1); then
        echo "readme-check: failed:" >&2
        tail -5 "$work/out.txt" >&2
        exit 1
    fi
    count=$((count + 1))
done < <(grep -E '^    (build/strumora-cli|sox) ' README.md)
[ "$count" -gt 0 ] || { echo "readme-check: no examples found in README.md" >&2; exit 1; }
echo "readme-check: $count examples ran"
