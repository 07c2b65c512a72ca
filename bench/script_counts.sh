#!/usr/bin/env bash
# bench/script_counts.sh [KEY...]: the instruction counts of the script
# benchmark's programs (loop, fib, append100k, append200k, append400k by
# default) in PascalScript and JScript, one run each under callgrind, with
# Lua 5.4 running the same workload's chunk in the same run. Lua's count is
# that of "lua5.4 -e CHUNK" less that of "lua5.4 -e ''" (its start-up).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
keys=("$@")
[ ${#keys[@]} -gt 0 ] || keys=(loop fib append100k append200k append400k)
exe="$top/build/bench/bench/kbo_bench_script"
"$top/bench.sh" --count script "${keys[0]}_pascal" >/dev/null
lua_count() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" lua5.4 -e "$1" >/dev/null 2>&1
  sed -n 's/^totals: \([0-9]*\).*/\1/p' "$out"
  rm -f "$out"
}
start=$(lua_count '')
printf '| program | PascalScript | JScript | Lua 5.4 | PascalScript / Lua | JScript / Lua |\n|---|---|---|---|---|---|\n'
for key in "${keys[@]}"; do
  lua=$(($(lua_count "$("$exe" --lua="$key")") - start))
  counts=()
  for language in pascal jscript; do
    counts+=("$("$top/bench.sh" --count script "${key}_$language" | sed -n 's/^script [^:]*: \([0-9]*\) instructions.*/\1/p')")
  done
  awk -v k="$key" -v p="${counts[0]}" -v j="${counts[1]}" -v l="$lua" \
    'BEGIN { printf "| %s | %.1f M | %.1f M | %.1f M | %.2fx | %.2fx |\n", k, p / 1e6, j / 1e6, l / 1e6, p / l, j / l }'
done
