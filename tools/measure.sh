#!/usr/bin/env bash
# measure — the measured figures of Pixora Pro, written as one Markdown report: the machine they
# ran on, the micro-benchmarks (pixora-bench) and the whole program in a real window under Xvfb:
# start-up to the first presented frame and to the finished start screen, CPU while idle and
# while the pointer moves over the magnified view, peak resident memory; then CPU while the
# pointer sweeps and while it drags a pen stroke, beside the peers GrafX2 and mtPaint when they
# are installed (Debian: apt-get install grafx2 mtpaint), all in one X server over the same path;
# and the same for the browser version when it has been built (tests/web/browser_test.py
# --measure).
# Usage: tools/measure.sh BUILD-DIR [REPORT [LABEL=PROGRAM...]]   (make bench: build
# docs/PERFORMANCE.md). Each LABEL=PROGRAM is another build of pixora measured beside this one
# in the sweep and the drag (an earlier commit, for a before and after from one run).
# Needs Xvfb, xdotool, xwd and perl (for a monotonic clock); starts and ends its own X servers.
set -euo pipefail
export LC_ALL=C

build=${1:?usage: tools/measure.sh BUILD-DIR [REPORT]}
report=${2:-docs/PERFORMANCE.md}
shift $(( $# < 2 ? $# : 2 ))
extra=("$@")      # LABEL=PROGRAM: other builds measured beside this one
prog=$build/pixora
bench=$build/pixora-bench
starts=5          # start-ups measured; the figures are their median, least and greatest
seconds=10        # length of the idle and the pointer measurements
rate=100          # pointer moves a second
rounds=5          # interleaved rounds of the sweep and the drag beside the peers ...
round_moves=500   # ... each of this many moves, 1/rate s apart
for t in Xvfb xdotool xwd perl; do
    command -v "$t" >/dev/null || { echo "measure: $t is needed" >&2; exit 1; }
done
perl -MTime::HiRes -e 1 2>/dev/null || { echo "measure: perl's Time::HiRes is needed (Debian: perl)" >&2; exit 1; }
[ -x "$prog" ] && [ -x "$bench" ] && [ -f "$build/PXICONER.PX" ] ||
    { echo "measure: build $build first (make build)" >&2; exit 1; }

progabs=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
extra_names=() extra_progs=()
for e in "${extra[@]}"; do
    p=${e#*=}
    case $p in /*) ;; *) p=$PWD/$p ;; esac
    [ -x "$p" ] || { echo "measure: $p is not a program" >&2; exit 1; }
    extra_names+=("${e%%=*}") extra_progs+=("$p")
done
tmp=$(mktemp -d)
xvfb_pid="" prog_pid="" xvfb2_pid="" peer_pids=()
# A window close would ask "Sista Chansen", and SDL makes SIGTERM one: the program is killed.
stop() {
    if [ -n "$2" ]; then kill "-$1" "$2" 2>/dev/null || true; wait "$2" 2>/dev/null || true; fi
}
cleanup() {
    local p
    for p in "${peer_pids[@]}"; do stop KILL "$p"; done
    stop KILL "$prog_pid"; stop TERM "$xvfb_pid"; stop TERM "$xvfb2_pid"; rm -rf "$tmp"
}
trap cleanup EXIT
trap 'echo "measure: failed at line $LINENO" >&2' ERR

# [SECTION] Helpers

clk_tck=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
now() { echo "$EPOCHREALTIME"; }
# "median (least-greatest)" of numbers, one a line.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.0f ms (%.0f-%.0f ms)", m, v[1], v[NR] }'
}
percent() { awk -v t="$1" -v hz="$clk_tck" -v s="$2" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'; }
# CPU time of a process and all its threads in microseconds: the scheduler's own count where
# the kernel has it (/proc/PID/task/*/sched), else utime + stime (whole clock ticks).
cpu_us() {
    if [ -r "/proc/$1/sched" ]; then
        cat /proc/"$1"/task/*/sched 2>/dev/null |
            awk '/^se.sum_exec_runtime/ { t += $NF } END { printf "%.0f\n", t * 1000 }'
    else
        awk -v hz="$clk_tck" '{ sub(/^.*\) /, ""); printf "%.0f\n", ($12 + $13) * 1e6 / hz }' "/proc/$1/stat"
    fi
}

# [SECTION] The machine

cpu=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//')
cores=$(nproc)
mem=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
kernel=$(uname -srm)
when=$(date -u '+%Y-%m-%d %H:%M UTC')
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
compiler=$(${CXX:-c++} --version 2>/dev/null | head -1 || echo unknown)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit with local changes"

# [SECTION] Micro-benchmarks

echo "== pixora-bench"
"$bench" --benchmark_min_time=0.2 --benchmark_color=false 2>&1 | tee "$tmp/bench.txt"

# [SECTION] The whole program under Xvfb

echo "== the program under Xvfb"
# Xvfb takes a free display itself and tells its number; the screen is the window's size, so a
# capture of the root window is a capture of the program's window.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "measure: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -1 "$tmp/display")"

# A program directory with the icon file and the configuration a first start writes (the
# notice of the missing file answered, then "Avsluta"), so no notice waits at start-up.
mkdir "$tmp/prog"
cp "$build/PXICONER.PX" "$tmp/prog/"
printf 'key enter\nkey esc\nkey enter\n' >"$tmp/first.script"
(cd "$tmp/prog" && "$progabs" --headless --script "$tmp/first.script" --progdir . >/dev/null 2>&1)
[ -s "$tmp/prog/PX.CFG" ] || { echo "measure: the first start wrote no PX.CFG" >&2; exit 1; }

# Starts a program; perl notes the monotonic and the wall clock just before it execs it.
launch() {
    PIXORA_REPORT_FIRST_FRAME=1 perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e \
        'printf STDERR "launch %.6f %.6f\n", clock_gettime(CLOCK_MONOTONIC), Time::HiRes::time();
         exec @ARGV or die "exec: $!"' \
        "$1" --scale 1 --progdir "$tmp/prog" 2>"$tmp/err" &
    prog_pid=$!
}

# One start-up of program $1: the first frame from the program's own report; the finished
# start screen is the first capture equal to the one the screen settles on (unchanged for a
# second). The figures go to the files first$2 and ready$2.
measure_start() {
    : >"$tmp/shots"
    launch "$1"
    local last="" since="" t h
    for _ in $(seq 400); do
        # Only the pixels: xwd leaves the pad bytes of its colour table unset.
        h=$(xwd -root -silent 2>/dev/null | tail -c $((640 * 480 * 4)) | md5sum | cut -c1-32) || true
        t=$(now)
        echo "$t $h" >>"$tmp/shots"
        if [ "$h" != "$last" ]; then last=$h since=$t
        elif awk -v a="$since" -v b="$t" 'BEGIN { exit !(b - a >= 1) }'; then break
        fi
    done
    local launch_mono launch_wall first
    read -r _ launch_mono launch_wall < <(grep -m1 '^launch ' "$tmp/err")
    first=$(sed -n 's/^pixora: first frame presented at \([0-9.]*\) s.*/\1/p' "$tmp/err")
    [ -n "$first" ] || { echo "measure: no first-frame report" >&2; cat "$tmp/err" >&2; exit 1; }
    awk -v a="$launch_mono" -v b="$first" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$tmp/first$2"
    awk -v t0="$launch_wall" -v fin="$last" '$2 == fin { printf "%.1f\n", ($1 - t0) * 1000; exit }' \
        "$tmp/shots" >>"$tmp/ready$2"
    awk 'NR > 1 { printf "%.1f\n", ($1 - p) * 1000 } { p = $1 }' "$tmp/shots" >>"$tmp/gaps"
}

: >"$tmp/first"; : >"$tmp/ready"; : >"$tmp/gaps"
# The other builds take their turns before this one in every round, so that this one's last
# start stays for what follows.
for n in $(seq "$starts"); do
    for k in "${!extra_progs[@]}"; do
        stop KILL "$prog_pid"; prog_pid=""
        measure_start "${extra_progs[k]}" ".$k"
    done
    stop KILL "$prog_pid"; prog_pid=""
    measure_start "$progabs" ""
done
xwd -root -silent >"$tmp/start.xwd"

# The last start stays for the rest: idle with the pointer at rest, then the pointer circling
# over the magnified view (cells 32..351 x 20..339, centre 191,180) without a button.
before=$(cpu_ticks "$prog_pid"); xbefore=$(cpu_ticks "$xvfb_pid"); t0=$(now)
sleep "$seconds"
idle=$(( $(cpu_ticks "$prog_pid") - before )); xidle=$(( $(cpu_ticks "$xvfb_pid") - xbefore ))
idle_s=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')

win=$(xdotool search --onlyvisible --name 'Pixora Pro' | head -1)
[ -n "$win" ] || { echo "measure: the window was not found" >&2; exit 1; }
moves=$(( seconds * rate ))
args=$(awk -v n="$moves" -v r="$rate" -v w="$win" 'BEGIN {
    for (i = 0; i < n; i++) {
        a = 2 * 3.14159265 * i / r
        printf "mousemove --window %s %d %d sleep %g ", w, 191 + 140 * cos(a), 180 + 140 * sin(a), 1 / r
    } }')
xdotool mousemove --window "$win" 331 180
sleep 0.5
before=$(cpu_ticks "$prog_pid"); xbefore=$(cpu_ticks "$xvfb_pid"); t0=$(now)
# shellcheck disable=SC2086  # one argument per word, as xdotool chains its commands
xdotool $args
moving=$(( $(cpu_ticks "$prog_pid") - before )); xmoving=$(( $(cpu_ticks "$xvfb_pid") - xbefore ))
moving_s=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
xwd -root -silent >"$tmp/moving.xwd"
hwm=$(awk '/^VmHWM:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$prog_pid/status")
rss=$(awk '/^VmRSS:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$prog_pid/status")
kill -0 "$prog_pid" || { echo "measure: the program ended during the measurement" >&2; exit 1; }
stop KILL "$prog_pid"; prog_pid=""

# [SECTION] Pointer sweep and pen drag beside the peers

echo "== sweep and drag beside the peers"
# One X server for every program, each window in a cell of its own; the same pointer path is
# played over each program's drawing area in turn, round after round, so that whatever else
# the machine does falls on all of them alike.
names=() pids=() wins=() cxs=() cys=() kinds=()
cell_w=720 cell_h=620
nprog=$(( 1 + ${#extra_progs[@]} + 2 ))
screen_w=$(( 3 * cell_w )) screen_h=$(( (nprog + 2) / 3 * cell_h ))
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$tmp/display2" 2>"$tmp/xvfb2.log" &
xvfb2_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display2" ] && break; sleep 0.05; done
[ -s "$tmp/display2" ] || { echo "measure: the second Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$tmp/display2")"
# GrafX2 keeps its settings and safety backups in ~/.config/grafx2 only when that exists.
mkdir -p "$tmp/home/.config/grafx2"

# The visible window of a process, waiting for it to appear.
window_of() {
    local w=""
    for _ in $(seq 200); do
        w=$(xdotool search --all --onlyvisible --pid "$1" ${2:+--name "$2"} 2>/dev/null | head -1) || true
        [ -n "$w" ] && break
        sleep 0.05
    done
    echo "$w"
}
# Adds a started program: name, pid, window, centre of its drawing area in window pixels.
add_prog() {
    local i=${#names[@]}
    xdotool windowmove "$3" $(( i % 3 * cell_w )) $(( i / 3 * cell_h ))
    names+=("$1") pids+=("$2") wins+=("$3") cxs+=("$4") cys+=("$5")
    peer_pids+=("$2")
}
start_pixora() {
    local dir="$tmp/prog-${#names[@]}" pid w
    mkdir "$dir"
    cp "$tmp/prog/PXICONER.PX" "$tmp/prog/PX.CFG" "$dir/"
    "$2" --scale 1 --progdir "$dir" >/dev/null 2>&1 &
    pid=$!
    w=$(window_of "$pid" 'Pixora Pro')
    [ -n "$w" ] || { echo "measure: $1 showed no window" >&2; exit 1; }
    # The magnified view, where the pen draws (its cells 32..351 x 20..339).
    add_prog "$1" "$pid" "$w" 191 180
}
start_pixora "Pixora Pro" "$progabs"
for k in "${!extra_progs[@]}"; do start_pixora "Pixora Pro, ${extra_names[k]}" "${extra_progs[k]}"; done
if command -v grafx2 >/dev/null; then
    HOME="$tmp/home" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 grafx2 >/dev/null 2>&1 &
    pid=$!
    w=$(window_of "$pid" GrafX2)
    if [ -n "$w" ]; then
        add_prog "GrafX2 (software renderer)" "$pid" "$w" 320 180
        sleep 1
        xdotool mousemove --window "$w" 320 180 click 1   # away with the start-up notice
    fi
fi
if command -v mtpaint >/dev/null; then
    HOME="$tmp/home" mtpaint >/dev/null 2>&1 &
    pid=$!
    w=$(window_of "$pid" mtPaint)
    if [ -n "$w" ]; then
        xdotool windowsize "$w" 700 580
        add_prog "mtPaint" "$pid" "$w" 386 320
        # Its settings window goes to the spare corner; the paint tool is the first of its tools.
        for t in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            [ "$t" = "$w" ] || xdotool windowmove "$t" $(( screen_w - 300 )) $(( screen_h - 220 ))
        done
        sleep 0.5
        xdotool mousemove --window "$w" 16 78 click 1
    fi
fi
sleep 1

# The path: a circle of radius r around the centre, rate moves a second, 100 a turn; a drag
# holds the left button from the first move to the last.
path() {
    awk -v n="$round_moves" -v rt="$rate" -v w="$1" -v cx="$2" -v cy="$3" -v r="$4" -v drag="$5" 'BEGIN {
        printf "mousemove --window %s %d %d ", w, cx + r, cy
        if (drag) printf "mousedown 1 "
        for (i = 1; i <= n; i++) {
            a = 2 * 3.14159265 * i / 100
            printf "mousemove --window %s %d %d sleep %g ", w, cx + r * cos(a), cy + r * sin(a), 1 / rt
        }
        if (drag) printf "mouseup 1"
    }'
}
declare -A cpu_sum secs_sum xcpu_sum
# One pass of the path over program i: adds its CPU, the X server's and the time taken.
play() {
    local i=$1 kind=$2 r=$3 args before xbefore t0
    args=$(path "${wins[i]}" "${cxs[i]}" "${cys[i]}" "$r" "$([ "$kind" = drag ] && echo 1 || echo 0)")
    xdotool mousemove --window "${wins[i]}" "${cxs[i]}" "${cys[i]}"
    sleep 0.3
    before=$(cpu_us "${pids[i]}"); xbefore=$(cpu_us "$xvfb2_pid"); t0=$(now)
    # shellcheck disable=SC2086  # one argument per word, as xdotool chains its commands
    xdotool $args
    cpu_sum[$i,$kind]=$(( ${cpu_sum[$i,$kind]:-0} + $(cpu_us "${pids[i]}") - before ))
    xcpu_sum[$i,$kind]=$(( ${xcpu_sum[$i,$kind]:-0} + $(cpu_us "$xvfb2_pid") - xbefore ))
    secs_sum[$i,$kind]=$(awk -v s="${secs_sum[$i,$kind]:-0}" -v a="$t0" -v b="$(now)" 'BEGIN { print s + b - a }')
    kill -0 "${pids[i]}" 2>/dev/null || { echo "measure: ${names[i]} ended during the sweep" >&2; exit 1; }
}
for round in $(seq "$rounds"); do
    for i in "${!names[@]}"; do
        play "$i" sweep 140
        # Each round's stroke is a new circle, so that it paints pixels it has not painted yet.
        play "$i" drag $(( 150 - 10 * round ))
    done
done
xwd -root -silent >"$tmp/peers.xwd"
pct() { awk -v us="$1" -v s="$2" 'BEGIN { printf "%.2f", us / 1e4 / s }'; }
peer_best_sweep="" peer_best_drag=""
for i in "${!names[@]}"; do
    sw=$(pct "${cpu_sum[$i,sweep]}" "${secs_sum[$i,sweep]}")
    dr=$(pct "${cpu_sum[$i,drag]}" "${secs_sum[$i,drag]}")
    sweep_pct[i]=$sw drag_pct[i]=$dr
    xsweep_pct[i]=$(pct "${xcpu_sum[$i,sweep]}" "${secs_sum[$i,sweep]}")
    xdrag_pct[i]=$(pct "${xcpu_sum[$i,drag]}" "${secs_sum[$i,drag]}")
    hwm_of[i]=$(awk '/^VmHWM:/ { printf "%.1f MiB", $2 / 1024 }' "/proc/${pids[i]}/status")
    case ${names[i]} in Pixora*) continue ;; esac
    if [ -z "$peer_best_sweep" ] || awk -v a="$sw" -v b="$peer_best_sweep" 'BEGIN { exit !(a < b) }'; then peer_best_sweep=$sw; fi
    if [ -z "$peer_best_drag" ] || awk -v a="$dr" -v b="$peer_best_drag" 'BEGIN { exit !(a < b) }'; then peer_best_drag=$dr; fi
done
ratio() { [ -n "$2" ] && awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else printf "-" }' || echo "-"; }
{
    echo "| program | pointer sweep | pen drag | sweep / best peer | drag / best peer | X server: sweep / drag | peak memory |"
    echo "| --- | --- | --- | --- | --- | --- | --- |"
    for i in "${!names[@]}"; do
        echo "| ${names[i]} | ${sweep_pct[i]} % | ${drag_pct[i]} % | $(ratio "${sweep_pct[i]}" "$peer_best_sweep") | $(ratio "${drag_pct[i]}" "$peer_best_drag") | ${xsweep_pct[i]} % / ${xdrag_pct[i]} % | ${hwm_of[i]} |"
    done
} >"$tmp/peers.md"
peer_note="GrafX2 and mtPaint are measured when they are installed (Debian: \`apt-get install grafx2 mtpaint\`)."
[ -n "$peer_best_sweep" ] || peer_note="No peer was installed in this run. $peer_note"
cat "$tmp/peers.md"

load_after=$(cut -d' ' -f1-3 /proc/loadavg)

first=$(spread <"$tmp/first")
ready=$(spread <"$tmp/ready")
extra_starts=""
for k in "${!extra_progs[@]}"; do
    extra_starts+="| ${extra_names[k]} | $(spread <"$tmp/first.$k") | $(spread <"$tmp/ready.$k") |
"
done
gap=$(spread <"$tmp/gaps")
idle_pct=$(percent "$idle" "$idle_s")
moving_pct=$(percent "$moving" "$moving_s")
xidle_pct=$(percent "$xidle" "$idle_s")
xmoving_pct=$(percent "$xmoving" "$moving_s")
actual_rate=$(awk -v n="$moves" -v s="$moving_s" 'BEGIN { printf "%.0f", n / s }')

# [SECTION] The report

mkdir -p "$(dirname "$report")"
{
    cat <<EOF
# Performance

Measured figures of Pixora Pro, written by \`make bench\` (tools/measure.sh). Every figure is
from one run on the machine below; run \`make bench\` again to measure another machine.

## Machine

| | |
| --- | --- |
| CPU | $cpu |
| cores | $cores |
| memory | $mem |
| kernel | $kernel |
| date | $when |
| load average (1, 5, 15 min) before / after | $load_before / $load_after |
| compiler, build type | $compiler, ${build_type:-unknown} |
| source | commit $commit |

## The whole program

The program (\`pixora --scale 1\`) in a real window under Xvfb (640x480, 24 bits), with the icon
file and a PX.CFG written by a first start, so that it goes straight to the start screen.

| measurement | figure |
| --- | --- |
| start-up to the first presented frame, median of $starts starts (least-greatest) | $first |
| start-up to the finished start screen, fade-in done, median of $starts starts | $ready |
| CPU while idle for ${seconds} s | $idle ticks of 1/$clk_tck s in $(printf '%.1f' "$idle_s") s = $idle_pct of a core |
| CPU while the pointer circles over the magnified view (${moves} moves, $actual_rate a second) | $moving ticks in $(printf '%.1f' "$moving_s") s = $moving_pct of a core |
| peak resident memory (VmHWM) at the end | $hwm (resident now $rss) |
| the X server meanwhile: idle / pointer moving | $xidle_pct / $xmoving_pct of a core |

$([ -n "$extra_starts" ] && printf '%s\n\n%s\n%s\n%s' \
    "The other builds measured in this run, started in turn with this one (median of $starts starts):" \
    "| build | first presented frame | finished start screen |" "| --- | --- | --- |" "$extra_starts")

How each is taken:
- Start-up is timed from the moment just before the program is executed (perl notes the clock
  and execs it). The first presented frame is the program's own report: with the environment
  variable \`PIXORA_REPORT_FIRST_FRAME\` set, the window host writes
  \`pixora: first frame presented at <CLOCK_MONOTONIC seconds> s\` to standard error once the
  first frame has been handed to the X server. The finished start screen is the first capture
  of the screen (\`xwd\`; captures $gap apart) that equals the capture the screen settles on
  (unchanged for a second); its figure is the time that capture was complete, so it is late
  by up to one capture interval.
- CPU is utime + stime from /proc/PID/stat before and after, in clock ticks.
- The pointer moves are one \`xdotool\` command chain: a move to a point of a circle of radius
  140 around the centre of the magnified view (191,180), then a sleep of 1/$rate s, $rate
  points a turn; no button is held.
- Peak resident memory is VmHWM from /proc/PID/status after all the above.
- The machine is shared: other work may have run at the same time (see the load averages).

## Pointer sweep and pen drag beside the peers

Every program below runs at the same time in one Xvfb (${screen_w}x${screen_h}, 24 bits), each
window in a cell of its own. The same path is played over each program's drawing area (Pixora
Pro: the magnified view, centre 191,180; GrafX2: its picture, 320,180; mtPaint: its canvas,
386,320, in a 700x580 window with its paint tool): $round_moves \`xdotool\` moves 1/$rate s apart
along a circle of radius 140 around the centre, 100 points a turn, once without a button (the
sweep) and once with the left button held from the first move to the last (the drag, a pen
stroke; round n draws a circle of radius 150 - 10n, so that every round paints new pixels).
The programs take turns, $rounds rounds in all; each figure is the CPU of the whole process
(all its threads, the scheduler's count in /proc/PID/task/*/sched) over the time the path
took, summed over the rounds; the X server's CPU over the same passes is beside it. GrafX2
runs with \`SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0\`, its fastest way on a
machine without a GPU.
$peer_note
The aim: Pixora Pro at most 0.6x the CPU of the better peer in both, and at most 2 % of a core
on a quiet machine.

$(cat "$tmp/peers.md")
$([ ${#extra_progs[@]} -gt 0 ] && printf '\n%s\n%s\n' \
    "\"Pixora Pro\" is the build measured; the rows \"Pixora Pro, ...\" are the other builds named" \
    "when the run was started (\`tools/measure.sh BUILD REPORT LABEL=PROGRAM...\`).")

## Micro-benchmarks

\`pixora-bench --benchmark_min_time=0.2\` (Google Benchmark; its DEBUG warning is about
the distribution's build of the benchmark library, not about the code measured):

\`\`\`
$(cat "$tmp/bench.txt")
\`\`\`
EOF
    # The browser version, where it has been built (make web) and Chromium is there.
    root=$(cd "$(dirname "$0")/.." && pwd)
    if [ -f "$root/build-web/index.wasm" ] && command -v chromium >/dev/null; then
        echo
        python3 "$root/tests/web/browser_test.py" --native "$progabs" --web "$root/build-web" \
            --measure "$tmp/web.md" >/dev/null && cat "$tmp/web.md"
    fi
} >"$report"
echo "== written to $report"
sed -n '/^## The whole program/,/^How each/p' "$report" | sed '$d'
