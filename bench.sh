#!/usr/bin/env bash
# ./bench.sh NAME [OPTIONS...]: installs what is missing, builds the Release
# benchmarks in build/bench and runs kbo_bench_NAME (bench/NAME_bench.cpp)
# with the options given.
# ./bench.sh --count NAME CASE: counts the instructions of one measured call
# of that program's case under callgrind, and shows where they go.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
count=
if [ "${1:-}" = --count ]; then
  count=${3:?usage: ./bench.sh --count NAME CASE}
  shift
fi
name=${1:?usage: ./bench.sh NAME [OPTIONS...]}
shift
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build/bench" -DCMAKE_BUILD_TYPE=Release -DKBO_BUILD_BENCH=ON \
  -DKBO_BUILD_TESTS=OFF -DKBO_BUILD_APPS=ON -DKBO_SANITIZE=OFF -DKBO_WERROR=OFF
exe="$top/build/bench/bench/kbo_bench_$name"
if [ ! -x "$exe" ]; then
  echo "No benchmark named \"$name\"; there are:" $(cd "$top/bench" && ls *_bench.cpp | sed 's/_bench.cpp//') >&2
  exit 2
fi
export QT_QPA_PLATFORM=offscreen
if [ -z "$count" ]; then
  exec "$exe" "$@"
fi
# Symbols bound at start, so that the count holds no lazy binding.
out="$top/build/bench/callgrind.$name.$count"
LD_BIND_NOW=1 valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
  "$exe" --count="$count" 2>"$out.log" | tee "$out.stdout"
callgrind_annotate "$out" | sed -n '/PROGRAM TOTALS/,$p' | head -30 || true
total=$(sed -n 's/^totals: \([0-9]*\).*/\1/p' "$out")
read -r units unit < <(sed -n 's/^counted: //p' "$out.stdout")
awk -v t="$total" -v n="$units" -v u="${unit%s}" -v what="$name $count" \
  'BEGIN { printf "%s: %.0f instructions, %.2f per %s (%d %ss)\n", what, t, t / n, u, n, u }'
