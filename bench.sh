#!/usr/bin/env bash
# ./bench.sh NAME [OPTIONS...]: installs what is missing, builds the Release
# benchmarks in build/bench and runs kbo_bench_NAME (bench/NAME_bench.cpp)
# with the options given.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
name=${1:?usage: ./bench.sh NAME [OPTIONS...]}
shift
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build/bench" -DCMAKE_BUILD_TYPE=Release -DKBO_BUILD_BENCH=ON \
  -DKBO_BUILD_TESTS=OFF -DKBO_BUILD_APPS=OFF -DKBO_SANITIZE=OFF -DKBO_WERROR=OFF
exe="$top/build/bench/bench/kbo_bench_$name"
if [ ! -x "$exe" ]; then
  echo "No benchmark named \"$name\"; there are:" $(cd "$top/bench" && ls *_bench.cpp | sed 's/_bench.cpp//') >&2
  exit 2
fi
export QT_QPA_PLATFORM=offscreen
exec "$exe" "$@"
