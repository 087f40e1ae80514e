#!/usr/bin/env bash
# measure-pxconv — pxconv's batch conversion beside one ImageMagick process per picture, on a
# thousand small pictures, written as the section "pxconv: a thousand small pictures" of the
# performance report (replaced there, or added at its end; the rest of the report is kept).
# Usage: tools/measure-pxconv.sh BUILD-DIR [REPORT]   (make bench runs it after measure.sh)
# Needs perl (to write the pictures) and ImageMagick (magick, or convert).
set -euo pipefail
export LC_ALL=C

build=${1:?usage: tools/measure-pxconv.sh BUILD-DIR [REPORT]}
report=${2:-docs/PERFORMANCE.md}
pxconv=$build/pxconv
count=1000        # pictures
runs=3            # runs of each way; the figures are their median
heading="## pxconv: a thousand small pictures"
[ -x "$pxconv" ] || { echo "measure-pxconv: build $build first (make build)" >&2; exit 1; }
command -v perl >/dev/null || { echo "measure-pxconv: perl is needed" >&2; exit 1; }
# ImageMagick 7 is "magick"; Debian's 6 installs its program as convert-im6.q16 with
# "convert" an alternative that may point elsewhere.
im=""
for c in magick convert-im6.q16 convert; do
    if command -v "$c" >/dev/null && "$c" -version 2>/dev/null | grep -q ImageMagick; then
        im=$(command -v "$c"); break
    fi
done
[ -n "$im" ] || { echo "measure-pxconv: ImageMagick is needed (Debian: imagemagick)" >&2; exit 1; }
[ "$(basename "$im")" = magick ] && im="$im convert"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# [SECTION] The pictures: 8-bit BMPs of 16x16 to 64x64 pixels, each with its own pattern and
# 256 colours, and the same as PNG (made by pxconv, which is measured doing it too).

mkdir "$tmp/bmp"
perl -e '
    my ($dir, $n) = @ARGV;
    for my $k (0 .. $n - 1) {
        my ($w, $h) = (16 + $k % 49, 16 + ($k * 7) % 49);
        my $rad = ($w + 3) & ~3;
        my $data = 14 + 40 + 1024;
        open(my $f, ">:raw", sprintf("%s/p%04d.bmp", $dir, $k)) or die "$!";
        print $f "BM", pack("VvvV", $data + $rad * $h, 0, 0, $data);
        print $f pack("VVVvvVVVVVV", 40, $w, $h, 1, 8, 0, $rad * $h, 2835, 2835, 256, 0);
        print $f pack("C4", ($_ * 7 + $k) & 255, ($_ * 3 + 40) & 255, 255 - $_, 0) for 0 .. 255;
        for my $y (0 .. $h - 1) {
            print $f pack("C", $_ < $w ? (($_ - $w / 2) ** 2 + ($y - $h / 2) ** 2 + $k) / 9 % 256 : 0)
                for 0 .. $rad - 1;
        }
        close($f);
    }' "$tmp/bmp" "$count"

# [SECTION] The runs

TIMEFORMAT='%R %U %S'
# Runs "$@" runs times in a fresh output directory $tmp/out; the lines "real user sys".
timed() {
    local name=$1; shift
    : >"$tmp/$name.times"
    for _ in $(seq "$runs"); do
        rm -rf "$tmp/out"; mkdir "$tmp/out"
        { time "$@" >/dev/null 2>"$tmp/err" ; } 2>>"$tmp/$name.times" ||
            { echo "measure-pxconv: $name failed" >&2; cat "$tmp/err" >&2; exit 1; }
    done
}
one_each() {  # $1: the program and its first words; $2 the input directory, $3 the extension
    local f
    for f in "$2"/*; do
        $1 "$f" "$tmp/out/$(basename "${f%.*}").$3"
    done
}
timed png_from_bmp "$pxconv" convert --to png --out-dir "$tmp/out" "$tmp"/bmp/*.bmp
mkdir "$tmp/png"
"$pxconv" convert --to png --out-dir "$tmp/png" "$tmp"/bmp/*.bmp
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
timed im one_each "$im" "$tmp/png" bmp
timed px_each one_each "$pxconv convert" "$tmp/png" bmp
timed px_batch "$pxconv" convert --to bmp --out-dir "$tmp/out" "$tmp"/png/*.png
timed px_jobs "$pxconv" convert --to bmp --out-dir "$tmp/out" --jobs "$jobs" "$tmp"/png/*.png
[ "$(ls "$tmp/out" | wc -l)" -eq "$count" ] || { echo "measure-pxconv: pictures missing" >&2; exit 1; }

# "median real s | user + sys s" of a run's lines, and the median real time alone.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
real() { awk '{ print $1 }' "$tmp/$1.times" | median; }
cpu() { awk '{ print $2 + $3 }' "$tmp/$1.times" | median; }
row() {  # description, run name
    local r c
    r=$(real "$2"); c=$(cpu "$2")
    awk -v d="$1" -v r="$r" -v c="$c" -v n="$count" -v im="$(real im)" 'BEGIN {
        printf "| %s | %.2f s | %.2f ms | %.2f s | %.1fx |\n", d, r, 1000 * r / n, c, im / r }'
}

# [SECTION] The section of the report

cpu_name=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//')
fs=$(df -T "$tmp" | awk 'NR == 2 { print $2 }')
section="$tmp/section.md"
{
    echo "$heading"
    echo
    echo "Written by \`tools/measure-pxconv.sh\` (\`make bench\` runs it). $count 8-bit pictures of"
    echo "16x16 to 64x64 pixels, each with 256 colours of its own, as PNG files converted to BMP;"
    echo "the outputs go to a new directory on the same file system ($fs). Every figure is the"
    echo "median of $runs runs, on $cpu_name with $(nproc) cores, $(date -u '+%Y-%m-%d'),"
    echo "load average $(cut -d' ' -f1-3 /proc/loadavg) after the runs."
    echo
    echo "| way | wall time | per picture | CPU (user + system) | faster than ImageMagick |"
    echo "| --- | --- | --- | --- | --- |"
    row "ImageMagick \`$(basename "${im%% *}") IN OUT\`, one process per picture" im
    row "\`pxconv convert IN OUT\`, one process per picture" px_each
    row "\`pxconv convert --to bmp FILE...\`, one process" px_batch
    row "\`pxconv convert --to bmp --jobs $jobs FILE...\`" px_jobs
    echo
    echo "The other way, the BMP files to PNG in one process: $(real png_from_bmp) s."
    echo "Most of pxconv's wall time is the disk: each output is flushed to it before it takes its"
    echo "name, so that a crash never leaves a half-written picture (ImageMagick does not flush);"
    echo "that wait is what \`--jobs\` overlaps."
} >"$section"

mkdir -p "$(dirname "$report")"
[ -f "$report" ] || echo "# Performance" >"$report"
# The old section, from its heading to the next heading of its level, gives way to the new.
awk -v h="$heading" -v s="$section" '
    $0 == h { while ((getline line < s) > 0) print line; skip = 1; done = 1; next }
    skip && /^## / { skip = 0; print "" }
    !skip { print }
    END { if (!done) { print ""; while ((getline line < s) > 0) print line } }' \
    "$report" >"$tmp/report" && cat "$tmp/report" >"$report"
echo "== written to $report"
cat "$section"
