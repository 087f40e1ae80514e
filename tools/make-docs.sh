#!/bin/sh
# Regenerates the user guide's screenshots. Every docs/shots/NAME.script is played by the
# program in headless mode, in a fresh temporary program directory (the built icon file and
# the PX.CFG of a first start) and a fresh working directory with a few sample files; the
# screen at the end of the script becomes docs/shots/NAME.png. A line "include PART" stands for
# the lines of docs/shots/PART.inc (steps that several screenshots share; parts may include
# parts).
#   tools/make-docs.sh [BUILD] [NAME...]     BUILD defaults to build; NAMEs default to all
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[ $# -gt 0 ] && shift
case $build in /*) ;; *) build=$root/$build ;; esac
prog=$build/pixora
shots=$root/docs/shots
if [ ! -x "$prog" ] || [ ! -f "$build/PXICONER.PX" ]; then
    echo "make-docs: build the program first ($prog and its PXICONER.PX)" >&2
    exit 1
fi

tmp=$(mktemp -d /tmp/pixora-docs-XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM

# The PX.CFG that the program writes at its first start: the notice that there is none, then
# Esc and "Avsluta".
mkdir "$tmp/start"
cp "$build/PXICONER.PX" "$tmp/start/"
printf 'key enter\nkey esc\nkey enter\n' > "$tmp/start.script"
(cd "$tmp/start" && "$prog" --headless --script "$tmp/start.script" --progdir .) >/dev/null
if [ ! -f "$tmp/start/PX.CFG" ]; then
    echo "make-docs: the first start wrote no PX.CFG" >&2
    exit 1
fi

trad=$(printf 'TR\303\204D.IMG')  # a name with a Swedish letter: UTF-8 on disk

# One run: NAME.script with the closing screenshot, in new directories.
spela() {
    namn=$1
    run=$tmp/run-$namn
    work=$run/home/anna/bilder  # shown as ".../home/anna/bilder" in the file manager
    mkdir -p "$run/prog" "$work/IKONER" "$work/SPEL"
    cp "$tmp/start/PXICONER.PX" "$tmp/start/PX.CFG" "$run/prog/"
    for f in BOLL.IMG GUBBE.IMG HUS.IMG SOL.IMG "$trad" SKOG.PXB HIMMEL.PAL; do
        : > "$work/$f"
    done
    awk -v dir="$shots" '
        function las(del,    f, rad, r, w) {
            f = dir "/" del ".inc"
            while ((r = (getline rad < f)) > 0)
                if (split(rad, w) >= 2 && w[1] == "include") las(w[2]); else print rad
            if (r < 0) { print "make-docs: no " f > "/dev/stderr"; exit 1 }
            close(f)
        }
        $1 == "include" { las($2); next }
        { print }' "$shots/$namn.script" > "$run/script"
    printf 'screenshot %s\n' "$run/shot.png" >> "$run/script"
    if ! (cd "$work" && "$prog" --headless --script "$run/script" --progdir "$run/prog") \
            > "$run/output" 2>&1 || [ ! -f "$run/shot.png" ]; then
        echo "make-docs: $namn.script failed:" >&2
        cat "$run/output" >&2
        exit 1
    fi
    mv "$run/shot.png" "$shots/$namn.png"
    echo "docs/shots/$namn.png"
}

if [ $# -gt 0 ]; then
    for namn in "$@"; do spela "$namn"; done
else
    for s in "$shots"/*.script; do spela "$(basename "$s" .script)"; done
fi
