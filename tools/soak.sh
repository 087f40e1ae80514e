#!/usr/bin/env bash
# soak — plays seeded random sessions (tools/monkey.cpp) through the headless program and
# fails loudly on the first finding: a crash or sanitizer report, an internal error screen
# (exit status 1), a hang, a descriptor still open at exit (or, every fourth session, leaked
# memory), a temporary file or the session directory left behind.
#
#   tools/soak.sh SEED COMMANDS      play COMMANDS commands, 20000 to a session
#   tools/soak.sh --replay SCRIPT    play one script the same way, in a fresh directory
#
# Each session runs in a directory of its own that is both the start directory and the
# program directory (icon file, start configuration and sample files copied in), with TMPDIR
# inside it;
# the program may write beneath that directory only. A session that the program ends early
# (Esc or "Avsluta" confirmed) counts the commands it played and the next session goes on.
# Uses build-asan (the sanitizer build of .ci/run) when it exists, else build; SOAK_BUILD
# names another. SOAK_SEGMENT sets the commands per session, SOAK_KEEP=1 keeps every session;
# MONKEY_NO_EXIT=1 (passed on to the generator) makes long sessions possible.
set -euo pipefail
# The whole script is read before it runs: editing it meanwhile cannot change a soak under way.
{
cd "$(dirname "$0")/.."

if [ -n "${SOAK_BUILD:-}" ]; then BUILD=$SOAK_BUILD
elif [ -d build-asan ]; then BUILD=build-asan
else BUILD=build
fi
[ -f "$BUILD/build.ninja" ] || [ -f "$BUILD/Makefile" ] || cmake -S . -B "$BUILD" -G Ninja >/dev/null
BUILD=$(cd "$BUILD" && pwd)
OUT=$(mktemp -d "${TMPDIR:-/tmp}/pixora-soak-XXXXXX")
mkdir "$OUT/bin"
# Soaks started side by side share the build directory: one builds at a time, and each plays
# copies of the programs, which a later build cannot replace under it.
exec 9>"$BUILD/.soak-lock"
flock 9
if ! bygg=$(cmake --build "$BUILD" --target pixora pixora-monkey pixora-icons pxconv 2>&1); then
    echo "$bygg" | tail -n 30 >&2
    echo "soak: the build in $BUILD failed" >&2
    rm -rf "$OUT"
    exit 1
fi
cp "$BUILD/pixora" "$BUILD/pixora-monkey" "$BUILD/pxconv" "$BUILD/PXICONER.PX" "$OUT/bin/"
exec 9>&-
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
PIXORA=$OUT/bin/pixora
MONKEY=$OUT/bin/pixora-monkey
PXCONV=$OUT/bin/pxconv

# A fresh session directory $1 (box/work, box/tmp, box/mark); the start configuration is the
# PX.CFG the program writes when it first starts in an empty directory and is ended at once.
# The sample files give the loaders something to read.
nyLada() {
    mkdir -p "$1/box/work" "$1/box/tmp" "$1/box/mark"
    cp "$OUT/bin/PXICONER.PX" "$1/box/work/"
    if [ -f "$OUT/PX.CFG" ]; then cp "$OUT/PX.CFG" "$1/box/work/"; fi
    if [ -d "$OUT/prov" ]; then cp -r "$OUT/prov/." "$1/box/work/"; fi
}

# One file of every format the program reads, made by pxconv from a sample picture, a few
# broken ones, named pipes and a sub-directory.
gorProver() {
    local p=$OUT/prov
    mkdir -p "$p/MAPP/UNDER"
    "$MONKEY" bmp "$p/BILD.BMP"
    "$PXCONV" convert "$p/BILD.BMP" "$p/BILD.IMG" 2>/dev/null
    "$PXCONV" convert "$p/BILD.BMP" "$p/BILD.PXB" --scan 2 2>/dev/null
    "$PXCONV" convert "$p/BILD.BMP" "$p/PALETT.PAL" 2>/dev/null
    "$PXCONV" convert "$p/BILD.BMP" "$p/PALETT.RGB" 2>/dev/null
    "$PXCONV" convert "$p/BILD.IMG" "$p/BILD.TXT" --to imgtext 2>/dev/null
    "$PXCONV" convert "$p/BILD.PXB" "$p/BILD.C" --to pxbtext 2>/dev/null
    "$PXCONV" convert "$p/BILD.BMP" "$p/BILD.PNG" 2>/dev/null
    "$PXCONV" pack "$p/PACK.PX" "$p/BILD.IMG" "$p/BILD.PXB" "$p/PALETT.RGB" 2>/dev/null
    head -c 100 "$p/BILD.IMG" > "$p/KORT.IMG"
    head -c 60 "$p/BILD.BMP" > "$p/KORT.BMP"
    head -c 300 "$p/BILD.PNG" > "$p/KORT.PNG"
    head -c 400 "$p/PALETT.PAL" > "$p/KORT.PAL"
    head -c 200 "$p/PALETT.RGB" > "$p/KORT.RGB"
    head -c 500 "$OUT/bin/PXICONER.PX" > "$p/SKRAP.PAL"
    head -c 1000 "$OUT/PX.CFG" > "$p/KORT.CFG"
    : > "$p/TOM.PXB"
    # A bitmap that claims to be 60000 pixels wide, and a PX-Bitmap whose size words lie.
    cp "$p/BILD.BMP" "$p/STOR.BMP"
    printf '\140\352\000\000' | dd of="$p/STOR.BMP" bs=1 seek=18 conv=notrunc 2>/dev/null
    cp "$p/BILD.PXB" "$p/FEL.PXB"
    printf '\377\377\377\377' | dd of="$p/FEL.PXB" bs=1 seek=10 conv=notrunc 2>/dev/null
    cp "$p/BILD.IMG" "$p/PALETT.PAL" "$p/MAPP/"
    # Names the host allows and code page 437 cannot show: bytes that are not UTF-8, a name
    # far too long for a list row, a blank.
    cp "$p/BILD.IMG" "$p/$(printf 'A\377\376B.IMG')"
    cp "$p/BILD.PXB" "$p/$(printf 'L%.0s' $(seq 1 200)).PXB"
    cp "$p/PALETT.PAL" "$p/med mellanslag.PAL"
    # Named pipes, which no reader may wait on.
    mkfifo "$p/ROR.IMG" "$p/ROR.PAL" "$p/ROR.BMP" "$p/ROR.CFG" "$p/ROR.PRJ"
}

# Plays script $2 in session directory $1 with timeout $3; with $4 = leaks the run looks for
# memory leaks instead of descriptors left open (the two checks exclude each other). Prints
# what went wrong, if anything.
spela() {
    local dir=$1 script=$2 tid=$3 svar fel=""
    svar=$(MONKEY_LEAKS=$([ "${4:-}" = leaks ] && echo 1 || echo 0) \
        "$MONKEY" run "$dir/box" "$dir/log" "$tid" "$PIXORA" --headless --script "$script" \
        --progdir "$dir/box/work") || true
    if [ "$svar" != "status 0" ]; then fel="$svar"; fi
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' \
        "$dir/log"; then
        fel="$fel${fel:+; }sanitizer report"
    fi
    local kvar
    # The program's own temporaries: a save in progress, a swap file that kept its name, a
    # screenshot in progress, the session directory that only a program that died leaves.
    # Whatever else the session saved, in TMPDIR too, the user named.
    kvar=$(find "$dir/box" \( -name '.pxsave-*' -o -name 'pixora-swap-*' \
        -o -name '*.png.??????' -o -path "$dir/box/work/SESSION" \) -print)
    if [ -n "$kvar" ]; then fel="$fel${fel:+; }temporary files left: $(echo $kvar)"; fi
    echo "$fel"
}

mkdir -p "$OUT/cfg"
nyLada "$OUT/cfg"
printf 'key enter\nkey esc\nkey enter\n' > "$OUT/cfg/script"
fel=$(spela "$OUT/cfg" "$OUT/cfg/script" 60)
if grep -q 'no Landlock' "$OUT/cfg/log"; then
    echo "soak: no Landlock in this kernel: the sessions cannot be kept to their directory, skipped"
    rm -rf "$OUT"
    exit 0
fi
if [ -n "$fel" ] || [ "$(stat -c %s "$OUT/cfg/box/work/PX.CFG" 2>/dev/null)" != 8418 ]; then
    echo "soak: the first start gave no configuration: $fel" >&2
    cat "$OUT/cfg/log" >&2
    exit 1
fi
cp "$OUT/cfg/box/work/PX.CFG" "$OUT/PX.CFG"
gorProver

if [ "${1:-}" = "--replay" ]; then
    [ $# -eq 2 ] || { echo "usage: tools/soak.sh --replay SCRIPT" >&2; exit 2; }
    nyLada "$OUT/replay"
    # A session's progress screenshots went to its own directory, which this run may not touch.
    grep -vE '^screenshot .*/mark/(m[0-9]+|end)\.png$' "$2" > "$OUT/replay/script" || true
    fel=$(spela "$OUT/replay" "$OUT/replay/script" 600)
    if [ -n "$fel" ]; then
        echo "soak: replay of $2: $fel (kept in $OUT/replay, log $OUT/replay/log)"
        exit 1
    fi
    echo "soak: replay of $2: no findings"
    rm -rf "$OUT"
    exit 0
fi

[ $# -eq 2 ] || { echo "usage: tools/soak.sh SEED COMMANDS | --replay SCRIPT" >&2; exit 2; }
SEED=$1
COMMANDS=$2
SEGMENT=${SOAK_SEGMENT:-20000}
echo "soak: seed $SEED, $COMMANDS commands, build $BUILD"

spelade=0
seg=0
tidiga=0
while [ "$spelade" -lt "$COMMANDS" ]; do
    n=$((COMMANDS - spelade))
    [ "$n" -le "$SEGMENT" ] || n=$SEGMENT
    dir=$OUT/seg$seg
    nyLada "$dir"
    "$MONKEY" gen "$SEED" "$seg" "$n" "$dir/box/mark" > "$dir/script"
    # Every fourth session looks for memory leaks instead of descriptors.
    fel=$(spela "$dir" "$dir/script" $((120 + n / 100)) $([ $((seg % 4)) = 3 ] && echo leaks))
    if [ -n "$fel" ]; then
        echo "soak: FINDING with seed $SEED, session $seg ($n commands): $fel" >&2
        echo "soak:   script $dir/script, log $dir/log, files $dir/box" >&2
        echo "soak:   again: $BUILD/pixora-monkey gen $SEED $seg $n > s.txt &&" \
            "tools/soak.sh --replay s.txt" >&2
        tail -n 40 "$dir/log" >&2
        exit 1
    fi
    if [ -f "$dir/box/mark/end.png" ]; then
        spelade=$((spelade + n))
    else
        tidiga=$((tidiga + 1))
        sist=$(ls "$dir/box/mark" | sed -n 's/^m0*\([0-9][0-9]*\)\.png$/\1/p' | sort -n | tail -n 1)
        spelade=$((spelade + ${sist:-0}))
    fi
    [ "${SOAK_KEEP:-0}" = 1 ] || rm -rf "$dir"
    seg=$((seg + 1))
    if [ "$seg" -gt $((20 * COMMANDS / SEGMENT + 20)) ]; then
        echo "soak: seed $SEED: the sessions keep ending early ($spelade commands in $seg)" >&2
        exit 1
    fi
done
echo "soak: seed $SEED: $spelade commands played in $seg sessions ($tidiga ended early)," \
    "no findings"
[ "${SOAK_KEEP:-0}" = 1 ] || rm -rf "$OUT"
exit 0
}
