#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager and a user would: the desktop entry, the
# AppStream metadata and the man pages validate, lintian reports no errors, the package installs
# with apt, the app starts through its desktop entry (under Xvfb, with no sound device) until the
# title is up, and the package removes cleanly. Installs and removes the package system-wide, so
# it is for CI and throw-away machines. Extra arguments go to cmake.
# Usage: scripts/package-test.sh [CMAKE_ARGS...]   (BUILD_DIR default build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-deb}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "package-test: installing the package needs root or sudo" >&2
        exit 1
    fi
    SUDO=sudo
fi
scripts/deps.sh package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

BUILD_DIR=$BUILD_DIR BUILD_TYPE=Release scripts/build.sh -DSTRUMORA_TESTS=OFF -DSTRUMORA_BENCH=OFF \
    -DSTRUMORA_DEBIAN_DOCS=ON "$@"
(cd "$BUILD_DIR" && rm -f strumora_*.deb && cpack -G DEB)
deb=$(ls "$BUILD_DIR"/strumora_*.deb)
echo "package-test: $deb"

echo "package-test: desktop entry, AppStream metadata, man pages"
desktop-file-validate packaging/org.strumora.Strumora.desktop
appstreamcli validate --no-net "$BUILD_DIR/packaging/org.strumora.Strumora.metainfo.xml"
for page in "$BUILD_DIR"/packaging/man/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "package-test: $page does not render cleanly:" >&2
        echo "$warnings" >&2
        exit 1
    fi
done

echo "package-test: lintian"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root' | tee "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
    echo "package-test: lintian reports errors" >&2
    exit 1
fi

echo "package-test: install"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "./$deb" >/dev/null
test -x /usr/bin/strumora && test -x /usr/bin/strumora-cli
strumora-cli name 0 0 0 3 | grep -q "C major"
man -w strumora >/dev/null && man -w strumora-cli >/dev/null

echo "package-test: start through the desktop entry"
# The entry's command is run as a desktop would (dex), in a home of its own; it writes its local
# data once the title has been shown, then is stopped.
home="$work/home"
mkdir -p "$home"
(HOME="$home" SDL_AUDIODRIVER=dummy timeout 15 xvfb-run -a \
    dex -w /usr/share/applications/org.strumora.Strumora.desktop >"$work/app.out" 2>&1) || status=$?
if [ "${status:-0}" -ne 124 ] || [ ! -f "$home/.local/share/strumora/appdata.json" ]; then
    echo "package-test: the installed app did not reach its title (status ${status:-0}):" >&2
    tail -20 "$work/app.out" >&2
    exit 1
fi

echo "package-test: remove"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y strumora >/dev/null
if [ -e /usr/bin/strumora ] || [ -e /usr/share/strumora ] || [ -e /usr/share/applications/org.strumora.Strumora.desktop ]; then
    echo "package-test: files are left after removal" >&2
    exit 1
fi
echo "package-test: passed"
