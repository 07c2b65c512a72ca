#!/usr/bin/env bash
# scripts/build.sh DIR [CMAKE OPTIONS...]: configures (once) and builds with
# Ninja, on KBO_JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) cores, else on all.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
# ccache: paths relative to the checkout, so that another clone of the same
# sources hits the same cache entries.
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=true
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$top" -B "$dir" -G Ninja "$@"
else
  cmake "$dir" "$@" >/dev/null
fi
cmake --build "$dir" -j "$("$top/scripts/jobs.sh")"
