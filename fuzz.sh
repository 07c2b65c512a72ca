#!/usr/bin/env bash
# ./fuzz.sh NAME [SECONDS [LIBFUZZER OPTIONS...]]: installs what is missing,
# builds the fuzz targets with clang, libFuzzer and the sanitizers in
# build/fuzz and fuzzes kbo_fuzz_NAME (fuzz/NAME_fuzz.cpp) for SECONDS (60 by
# default). New inputs go to build/fuzz/corpus/NAME, findings to
# build/fuzz/findings/NAME; the seeds of fuzz/corpus/NAME, the regression
# inputs of fuzz/regressions/NAME and the target's further seed folders
# (fuzz/CMakeLists.txt) start it off.
# A target's bounds per input (-timeout, -rss_limit_mb, -malloc_limit_mb)
# come from fuzz/NAME.options, one option a line; options given here come
# after them and so win.
# ./fuzz.sh --build only builds the targets.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
name=${1:?usage: ./fuzz.sh NAME [SECONDS [LIBFUZZER OPTIONS...]] or ./fuzz.sh --build}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
"$top/scripts/setup.sh"
dir="$top/build/fuzz"
CXX=clang++ "$top/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKBO_FUZZ=ON -DKBO_BUILD_TESTS=OFF -DKBO_BUILD_APPS=OFF -DKBO_BUILD_BENCH=OFF -DKBO_SANITIZE=OFF \
  -DKBO_WERROR=OFF
if [ "$name" = --build ]; then exit 0; fi
exe="$dir/fuzz/kbo_fuzz_$name"
if [ ! -x "$exe" ]; then
  echo "No fuzz target named \"$name\"; there are:" $(cd "$top/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz.cpp//') >&2
  exit 2
fi
corpus="$dir/corpus/$name"
findings="$dir/findings/$name"
mkdir -p "$corpus" "$findings"
seeds=()
if [ -f "$dir/fuzz/$name.seeds" ]; then mapfile -t seeds <"$dir/fuzz/$name.seeds"; fi
dict=()
if [ -f "$top/fuzz/$name.dict" ]; then dict=(-dict="$top/fuzz/$name.dict"); fi
bounds=()
if [ -f "$top/fuzz/$name.options" ]; then mapfile -t bounds < <(grep -v '^\s*\(#\|$\)' "$top/fuzz/$name.options"); fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Unlike test.sh, thread-local storage is a root of the leak check here:
# libFuzzer checks between inputs, while what thread_local objects keep
# (glibc's list of their destructors, Qt's animation timer) still lives.
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
# A new target may have no regression inputs yet.
regressions=()
if [ -d "$top/fuzz/regressions/$name" ]; then regressions=("$top/fuzz/regressions/$name"); fi
exec "$exe" -max_total_time="$seconds" -timeout=20 -artifact_prefix="$findings/" "${dict[@]}" "${bounds[@]}" "$@" \
  "$corpus" "$top/fuzz/corpus/$name" "${regressions[@]}" "${seeds[@]}"
