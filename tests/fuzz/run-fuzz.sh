#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one: its regression inputs once each, then
# libFuzzer for a fixed time on a copy of its seed corpus. Exits nonzero on any finding,
# 77 when clang with libFuzzer is missing (CTest's skip code).
#   run-fuzz.sh <target> <seconds> <source-root> <build-dir>
set -euo pipefail

if [[ $# -ne 4 ]]; then
    echo "usage: $0 <target> <seconds> <source-root> <build-dir>" >&2
    exit 2
fi
target=$1
seconds=$2
source_root=$(cd "$3" && pwd)
build_dir=$4
fuzz_source="$source_root/tests/fuzz"
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

skip() {
    echo "clang with libFuzzer not found: fuzzing skipped"
    exit 77
}
command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1 || skip
# The runtime comes in a package of its own: link a trivial target to know it is there.
probe="$build_dir/libfuzzer-probe"
if [[ ! -x $probe ]]; then
    printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
        'extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }' \
        | clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o "$probe" >/dev/null 2>&1 || skip
fi

if [[ ! -f $build_dir/build.ninja ]]; then
    CC=clang CXX=clang++ cmake -S "$fuzz_source" -B "$build_dir" -G Ninja \
        -DORVANTA_SOURCE_ROOT="$source_root" >"$build_dir/configure.log" 2>&1 || {
        cat "$build_dir/configure.log" >&2
        exit 1
    }
fi
cmake --build "$build_dir" --target "fuzz_$target" -j2

binary="$build_dir/fuzz_$target"
work="$build_dir/run/$target"
mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
# Seeds are copied: libFuzzer adds what it finds to its corpus folder, never in the sources.
if [[ -d $fuzz_source/corpus/$target ]]; then
    cp -R "$fuzz_source/corpus/$target/." "$work/corpus/"
fi

export TMPDIR="$work/tmp"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# libFuzzer reports its own findings with 77 unless told otherwise, which CTest reads as a
# skip.
# A fixed seed by default: the short runs of the test suite walk the same inputs each time, so
# a red run is reproducible and never a roll of the dice. ORVANTA_FUZZ_SEED=0 lets libFuzzer
# pick one, for longer runs by hand.
options=(-seed="${ORVANTA_FUZZ_SEED:-1}" -rss_limit_mb=2048 -timeout=10 -error_exitcode=1 -timeout_exitcode=1
    -artifact_prefix="$work/artifacts/")

regressions="$fuzz_source/regressions/$target"
if [[ -d $regressions ]] && [[ -n $(ls -A "$regressions") ]]; then
    echo "== regression inputs of $target"
    "$binary" "${options[@]}" "$regressions"/*
fi

dictionary=()
if [[ -f $fuzz_source/$target.dict ]]; then
    dictionary=(-dict="$fuzz_source/$target.dict")
fi
echo "== fuzzing $target for $seconds s"
"$binary" "${options[@]}" "${dictionary[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    "$work/corpus"
