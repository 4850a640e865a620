#!/usr/bin/env bash
# The browser test of the web build: builds the page (scripts/web.sh --build-only) and the native
# app the test compares it with, then drives the page in headless Chromium with puppeteer-core on
# a phone-sized touch screen and on a tablet (tests/web/browser/). Installs Chromium and the npm
# packages when missing; the packages go to a cache outside the clone, one folder per lock file.
# Usage: scripts/web-browser-test.sh [--no-build] [-- CMAKE_ARGS...]
#   --no-build: test the builds that are there; arguments after "--" go to the web build's cmake.
# Settings: BUILD_DIR (native build, default build/), WEB_BUILD_DIR (default build-web-app/; the page
# is WEB_BUILD_DIR/site/WEB_PAGE, default strumora.html),
# OUT (screenshots and the first-load figures, default WEB_BUILD_DIR/screenshots), CHROMIUM (the
# browser, default chromium on PATH), NATIVE_DEVICE (the native app's --device for the phone's
# references, default 390x844@3: the browser device of the phone viewport, which the page is), WEB_CACHE (the cache folder, as
# for scripts/web-setup.sh), ONLY (a comma-separated list of the test's runs to do, e.g.
# ONLY=offline,back; all by default).
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "web-browser-test: FAILED: $*" >&2
    exit 1
}

build=1
web_args=()
while [ $# -gt 0 ]; do
    case $1 in
        --no-build) build=0 ;;
        --) shift; web_args=("$@"); break ;;
        *) fail "unknown argument '$1' (usage: scripts/web-browser-test.sh [--no-build] [-- CMAKE_ARGS...])" ;;
    esac
    shift
done

BUILD_DIR=${BUILD_DIR:-build}
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web-app}
OUT=${OUT:-$WEB_BUILD_DIR/screenshots}
tests=tests/web/browser

# Chromium: a setting, else the one on PATH, else Debian's package (scripts/deps.sh lists it).
if [ -n "${CHROMIUM:-}" ]; then
    chromium=$(command -v "$CHROMIUM") || fail "CHROMIUM is '$CHROMIUM', which is no program"
else
    chromium=$(command -v chromium || command -v chromium-browser || true)
fi
if [ -z "$chromium" ]; then
    echo "web-browser-test: installing Debian's chromium (scripts/deps.sh)"
    scripts/deps.sh test || fail "scripts/deps.sh could not install chromium (or set CHROMIUM to a browser)"
    chromium=$(command -v chromium) || fail "chromium is not on PATH after scripts/deps.sh"
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "web-browser-test: installing Debian's nodejs and npm (scripts/deps.sh web)"
    scripts/deps.sh web || fail "scripts/deps.sh could not install node and npm"
fi
command -v node >/dev/null || fail "node is missing (Debian's nodejs package has it)"
command -v npm >/dev/null || fail "npm is missing (Debian's npm package has it)"

# The npm packages of the test, installed once per lock file into the cache and reused.
hash=$(cat "$tests/package.json" "$tests/package-lock.json" | sha256sum | cut -c1-16)
cache=${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/strumora-web}
modules=$cache/node-$hash
if [ ! -f "$modules/.installed" ]; then
    echo "web-browser-test: installing the test's npm packages into $modules"
    mkdir -p "$cache"
    staging=$(mktemp -d "$cache/node-$hash.XXXXXX")
    cp "$tests/package.json" "$tests/package-lock.json" "$staging/"
    # Only the JavaScript of the packages: puppeteer-core downloads no browser, and no install
    # script of a dependency needs to run.
    if ! (cd "$staging" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
        rm -rf "$staging"
        fail "npm ci of $tests/package-lock.json failed"
    fi
    touch "$staging/.installed"
    rm -rf "$modules"
    mv "$staging" "$modules"
fi

if [ "$build" = 1 ]; then
    [ -x scripts/web.sh ] || fail "scripts/web.sh is missing: it builds the page"
    echo "web-browser-test: building the page into $WEB_BUILD_DIR"
    site=$(NATIVE_BUILD_DIR=$BUILD_DIR BUILD_DIR=$WEB_BUILD_DIR scripts/web.sh --build-only ${web_args[@]+-- "${web_args[@]}"}) ||
        fail "scripts/web.sh --build-only failed"
    echo "web-browser-test: building the native app and CLI in $BUILD_DIR for the reference screenshots and readings"
    cmake --build "$BUILD_DIR" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target strumora strumora-cli >/dev/null ||
        fail "the native build of the app failed"
else
    site=$WEB_BUILD_DIR/site
fi
[ -x "$BUILD_DIR/strumora" ] || fail "no native app at $BUILD_DIR/strumora (run without --no-build)"
[ -x "$BUILD_DIR/strumora-cli" ] || fail "no native CLI at $BUILD_DIR/strumora-cli (run without --no-build)"
page=${WEB_PAGE:-strumora.html}
[ -f "$site/$page" ] || fail "no page at $site/$page (run without --no-build)"

echo "web-browser-test: testing $site in $chromium"
if ! node "$tests/browser-test.mjs" --web-dir "$site" --native "$BUILD_DIR/strumora" --out "$OUT" \
    --node-modules "$modules/node_modules" --chromium "$chromium" --page "$page" \
    ${NATIVE_DEVICE:+--device "$NATIVE_DEVICE"} ${ONLY:+--only "$ONLY"}; then
    fail "the browser test failed (screenshots and the page's console in $OUT)"
fi
