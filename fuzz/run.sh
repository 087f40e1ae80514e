#!/usr/bin/env bash
# Builds the file-reader fuzz targets with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs each for a number of seconds.
#   fuzz/run.sh [SECONDS] [TARGET...]     SECONDS defaults to 10; TARGET img pxb pal rgb gpl jasc act hex icons bmp png pngcodec krt prj
# Environment: FUZZ_BUILD (build directory, default build-fuzz), FUZZ_JOBS (compile jobs).
# New inputs go to FUZZ_BUILD/corpus-TARGET (the seeds in fuzz/corpus/TARGET stay as they are);
# a crash leaves its input in FUZZ_BUILD/crash-TARGET-*. Exit status 1 if any target failed.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
secs="${1:-10}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(img pxb pal rgb gpl jasc act hex icons bmp png pngcodec krt prj)
build="${FUZZ_BUILD:-$root/build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"

if ! command -v clang++ >/dev/null; then
    echo "clang++ missing: apt-get install -y clang libclang-rt-14-dev (or the version available)" >&2
    exit 2
fi

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -I"$root/src" -I"$here")
san=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
libs=($(pkg-config --libs libpng 2>/dev/null || echo -lpng) -lz)

# The program's modules, the entry point and the window backend excepted (the targets run the
# headless host), as one archive: a target links only what it uses.
mkdir -p "$build/obj"
export build root
compile() {
    src="$1"; shift
    obj="$build/obj/$(echo "${src#$root/src/}" | tr / _).o"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$root/src" -name '*.h' -newer "$obj" -print -quit)" ]; then
        clang++ "$@" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
    fi
    echo "$obj"
}
export -f compile
find "$root/src" -name '*.cpp' ! -path '*/shell/main.cpp' ! -path '*/host/host_sdl.cpp' -print0 |
    xargs -0 -P "$jobs" -I{} bash -c 'compile "$@"' _ {} "${flags[@]}" "${san[@]}" > "$build/objs.txt"
rm -f "$build/libpixora_fuzz.a"
ar qc "$build/libpixora_fuzz.a" $(cat "$build/objs.txt")

status=0
for t in "${targets[@]}"; do
    src="$here/fuzz_$t.cpp"
    [ -f "$src" ] || { echo "no target $t" >&2; status=1; continue; }
    clang++ "${flags[@]}" "${san[@]}" -fsanitize=fuzzer "$src" "$build/libpixora_fuzz.a" \
        "${libs[@]}" -o "$build/fuzz_$t"
    mkdir -p "$build/corpus-$t"
    echo "== $t: $secs s"
    if ! (cd "$build" && "./fuzz_$t" -max_total_time="$secs" -max_len=70000 -print_final_stats=1 \
              -artifact_prefix="$build/crash-$t-" "$build/corpus-$t" "$here/corpus/$t" \
              > "$build/fuzz_$t.log" 2>&1); then
        echo "!! $t failed, see $build/fuzz_$t.log" >&2
        tail -n 40 "$build/fuzz_$t.log" >&2
        status=1
    else
        grep -E "^stat::number_of_executed_units|^stat::new_units_added|cov:" "$build/fuzz_$t.log" | tail -n 3
    fi
done
exit $status
