#!/bin/sh
# Starts Pixora Pro in a window. Without a display it says so and plays a short demo
# headless instead, writing its screenshots into the build directory.
BUILD=${1:-build}
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$BUILD/pixora"
fi
out="$BUILD/demo"
mkdir -p "$out"
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): playing the demo headless."
sed "s#@OUT@#$out#g" tools/demo.script > "$BUILD/demo.script"
if "$BUILD/pixora" --headless --script "$BUILD/demo.script" --progdir "$BUILD"; then
  echo "Screenshots written to $out/:"
  ls "$out"
else
  echo "The demo failed." >&2
  exit 1
fi
