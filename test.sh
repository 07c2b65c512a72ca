#!/usr/bin/env bash
# ./test.sh [--sanitize]: installs what is missing, builds with warnings as
# errors and runs the whole test suite offscreen. The last line is CTest's summary.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
dir="$top/build/test"
opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKBO_WERROR=ON -DKBO_BUILD_BENCH=OFF -DKBO_SANITIZE=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build/sanitize"
  opts=(-DCMAKE_BUILD_TYPE=Debug -DKBO_WERROR=ON -DKBO_BUILD_BENCH=OFF -DKBO_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fi
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$dir" "${opts[@]}"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
cd "$dir"
ctest --output-on-failure -j "$(nproc)"
