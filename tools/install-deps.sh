#!/bin/sh
# Installs the Debian packages the build, the tests and the real-window test need.
# Only what is missing is installed; sudo is used when not running as root.
set -e
need=""
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
for p in g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev googletest libgtest-dev \
         libbenchmark-dev xvfb xdotool x11-apps imagemagick fp-compiler nasm \
         clang libclang-rt-14-dev perl; do
  have_pkg "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "Installing:$need"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $need >/dev/null
