#!/bin/sh
# Installs the Debian packages that one use of the project needs, and only those:
#   tools/install-deps.sh run       building and running: compiler, CMake, Ninja, pkg-config,
#                                   SDL2 and libpng development files
#   tools/install-deps.sh package   and what make package needs: dpkg-dev (dpkg-shlibdeps,
#                                   dpkg-buildflags) and file
#   tools/install-deps.sh test      and everything the tests, the benchmarks, the fuzzers,
#                                   the package check and the browser test use
#   tools/install-deps.sh web       the browser build alone: compiler, CMake, Ninja, Emscripten
# Only what is missing is installed, without the packages apt merely recommends; the line
# naming them comes first, then apt's own output. sudo is used when not running as root.
set -e
run="g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev"
package="$run dpkg-dev file"
# GoogleTest and Google Benchmark; Xvfb, xdotool and xwd for the real-window test and the
# measurements (perl times them); ImageMagick, Free Pascal and nasm read what the program
# writes; clang builds the fuzzers; lintian and appstream check the package; Emscripten and
# Chromium build and run the browser version.
test="$package googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-apps perl imagemagick
      fp-compiler nasm clang libclang-rt-14-dev lintian appstream emscripten chromium"
# Emscripten with its system libraries prebuilt (nothing is fetched when building); the
# browser test drives Chromium.
web="g++ cmake ninja-build emscripten"
case "${1:-}" in
    run) want=$run what="building and running Pixora Pro" ;;
    package) want=$package what="building its Debian package" ;;
    test) want=$test what="building and running its tests" ;;
    web) want=$web what="building its browser version" ;;
    *) echo "usage: tools/install-deps.sh run|package|web|test" >&2; exit 2 ;;
esac

need=""
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
for p in $want; do
  have_pkg "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "Installing with apt-get, for $what:$need"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $need
