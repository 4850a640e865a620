#!/usr/bin/env bash
# Installs Debian's Emscripten (only when missing) and builds the WebAssembly libraries the web
# build links into a cache outside the clone, reused while it matches the compiler and sources:
# GoogleTest (from Debian's googletest sources), nlohmann-json (header-only: Debian's headers and
# CMake files), RapidJSON (header-only: Debian's headers), and SDL2, SDL2_ttf, SDL2_image,
# SDL2_mixer and FreeType from Debian's source packages (fetched with apt into the cache, through a private apt configuration with deb-src
# entries for the mirrors and suites the system's apt already uses: the system's own sources are
# not changed). `web-setup.sh --prefix` only prints the prefix they are installed into.
# WEB_CACHE sets the cache folder (default: ${XDG_CACHE_HOME:-~/.cache}/strumora-web).
set -euo pipefail
cd "$(dirname "$0")/.."

# sox encodes the page's sounds as Ogg Vorbis and pngquant quantizes its images, at build time;
# SQLite's build makes its one-file amalgamation with tclsh (tcl).
PACKAGES=(emscripten googletest nlohmann-json3-dev rapidjson-dev dpkg-dev sox pngquant tcl)
# The SDL libraries' Debian source packages, in the order they are built (each needs the ones
# before it).
SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer)
# Raised whenever the way the libraries are built changes, so that every cache is rebuilt.
RECIPE=3
# The same for SQLite alone.
SQLITE_RECIPE=1
cache=${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/strumora-web}
prefix=$cache/prefix
if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Emscripten needs a node of version 12 or later; the one a machine already has (from Debian or
# elsewhere) serves, else Debian's is installed.
command -v node >/dev/null || missing+=(nodejs)
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Emscripten's tools are node scripts that expect Debian's node modules (acorn), whichever node
# runs them.
export NODE_PATH=/usr/share/nodejs

# The cache holds what these versions built; anything else is rebuilt from scratch.
stamp="emscripten $(dpkg-query -W -f='${Version}' emscripten)"
stamp+=" googletest $(dpkg-query -W -f='${Version}' googletest)"
stamp+=" nlohmann-json $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
stamp+=" recipe $RECIPE"
# RapidJSON is headers only too, and copied on every run (a cache built before it was used gets it
# without building the rest again).
copy_rapidjson() {
    mkdir -p "$prefix/include"
    rm -rf "$prefix/include/rapidjson"
    cp -r /usr/include/rapidjson "$prefix/include/"
}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# --- Debian's source packages, through a private apt configuration -------------------------------
# deb-src twins of the system's enabled deb entries; lists and downloads in the cache.
apt_dir=$cache/apt
apt_ready=0
fetch_sources() {  # source packages... -> downloaded into $cache/src
    if [ "$apt_ready" = 0 ]; then
        rm -rf "$apt_dir"
        mkdir -p "$apt_dir/sources.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
        : >"$apt_dir/sources.list"
        local f
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$apt_dir/sources.list"
        done
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/sources.d/$(basename "$f")"
        done
        apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.d"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Dir::Cache::Archives=$apt_dir/archives"
            -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
        apt-get "${apt_opts[@]}" update >"$cache/apt.log" 2>&1 || { cat "$cache/apt.log" >&2; exit 1; }
        apt_ready=1
    fi
    mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get "${apt_opts[@]}" source --download-only "$@" >>"$cache/apt.log" 2>&1) \
        || { tail -20 "$cache/apt.log" >&2; echo "web-setup: cannot fetch the source packages $*" >&2; exit 1; }
}

# --- SQLite ---------------------------------------------------------------------------------------
# Debian's source with Debian's patches (its security fixes among them). Its build makes the
# amalgamation (sqlite3.c) natively with tclsh; that one file is compiled with Emscripten. The page
# runs SQLite on one thread and never loads extensions; it has no shared memory, so WAL is left out
# (the page's log uses a rollback journal). No memory-mapped I/O: the page's files are in memory.
sqlite_stamp="emscripten $(dpkg-query -W -f='${Version}' emscripten) recipe $SQLITE_RECIPE"
build_sqlite() {
    [ -f "$prefix/sqlite.stamp" ] && [ "$(cat "$prefix/sqlite.stamp")" = "$sqlite_stamp" ] && return 0
    echo "web-setup: building SQLite into $prefix"
    rm -rf "$cache/src/sqlite3"*
    fetch_sources sqlite3
    local dsc dir=$cache/src/sqlite3
    dsc=$(ls "$cache/src"/sqlite3_*.dsc | head -1)
    dpkg-source -x "$dsc" "$dir" >"$dir.log" 2>&1 || { tail -20 "$dir.log" >&2; exit 1; }
    mkdir -p "$dir/amalgamation"
    (cd "$dir/amalgamation" && ../configure --disable-tcl && make sqlite3.c) >>"$dir.log" 2>&1 \
        || { tail -30 "$dir.log" >&2; echo "web-setup: SQLite's amalgamation could not be made" >&2; exit 1; }
    emcc -Os -c "$dir/amalgamation/sqlite3.c" -o "$dir/amalgamation/sqlite3.o" -DSQLITE_THREADSAFE=0 \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -DSQLITE_MAX_MMAP_SIZE=0 -DSQLITE_DQS=0 >>"$dir.log" 2>&1 || { tail -30 "$dir.log" >&2; exit 1; }
    mkdir -p "$prefix/include" "$prefix/lib"
    rm -f "$prefix/lib/libsqlite3.a"
    emar rcs "$prefix/lib/libsqlite3.a" "$dir/amalgamation/sqlite3.o"
    cp "$dir/amalgamation/sqlite3.h" "$dir/amalgamation/sqlite3ext.h" "$prefix/include/"
    rm -rf "$dir" "$cache/src"/sqlite3_*
    echo "$sqlite_stamp" >"$prefix/sqlite.stamp"
}

if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
    copy_rapidjson
    build_sqlite
    exit 0
fi

echo "web-setup: building the WebAssembly libraries into $prefix"
rm -rf "$prefix" "$cache/googletest-build"
mkdir -p "$prefix/include" "$prefix/share/cmake"

# GoogleTest without threads (the tests run single-threaded under node) and with exceptions, which
# Emscripten leaves off unless asked.
emcmake cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
cmake --build "$cache/googletest-build" -j"$jobs" >/dev/null
cmake --install "$cache/googletest-build" >/dev/null
rm -rf "$cache/googletest-build"

# nlohmann-json is headers only: the same files serve every target. Its CMake files find the headers
# relative to themselves.
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# --- The SDL libraries from Debian's source packages ---------------------------------------------
rm -rf "$cache/src"
fetch_sources "${SOURCES[@]}"

# Only the upstream sources are used (Debian's packaging patches concern its own builds).
unpack() {  # source package -> prints the unpacked folder
    local tarball
    tarball=$(ls "$cache/src/$1"_*.orig.tar.* | grep -v '\.asc$' | grep -v -- '-ft2' | head -1)
    local dir=$cache/src/$1
    mkdir -p "$dir"
    tar -xf "$tarball" -C "$dir" --strip-components=1
    echo "$dir"
}
build() {  # source package, cmake options...
    local name=$1
    shift
    local dir
    dir=$(unpack "$name")
    emcmake cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        "$@" >"$dir.log" 2>&1 || { tail -30 "$dir.log" >&2; exit 1; }
    cmake --build "$dir/build" -j"$jobs" >>"$dir.log" 2>&1 || { tail -30 "$dir.log" >&2; exit 1; }
    cmake --install "$dir/build" >>"$dir.log" 2>&1
    rm -rf "$dir"
}
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# PNG and JPEG through stb_image (no libpng); none of the other formats.
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
# WAV, and Ogg Vorbis through the stb_vorbis decoder in SDL_mixer's own source (no codec library
# to build): the page's sounds are Ogg files, a tenth of the WAV files' size.
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
ls "$cache/src"/*.dsc | xargs -n1 basename >"$prefix/sources.txt"
rm -rf "$cache/src" "$apt_dir"

# The installed CMake files name static targets (SDL2_ttf::SDL2_ttf-static); the app links the
# names the native packages give (SDL2_ttf::SDL2_ttf). SDL2_image's file also asks for libjpeg and
# libpng, which the stb backend does not use.
cmake_dir=$prefix/lib/cmake
for lib in SDL2_ttf SDL2_image SDL2_mixer; do
    cat >>"$cmake_dir/$lib/${lib}Config.cmake" <<CMAKE

# Added by scripts/web-setup.sh: the target name the native packages give.
if(TARGET $lib::$lib-static AND NOT TARGET $lib::$lib)
  add_library($lib::$lib INTERFACE IMPORTED)
  set_target_properties($lib::$lib PROPERTIES INTERFACE_LINK_LIBRARIES $lib::$lib-static)
endif()
CMAKE
done
sed -i 's/^\(\s*\)find_dependency(\(JPEG\|PNG\))/\1# (stb backend: no \2)/' "$cmake_dir/SDL2_image/SDL2_imageConfig.cmake"

copy_rapidjson
build_sqlite
echo "$stamp" >"$prefix/stamp"
