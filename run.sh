#!/usr/bin/env bash
# ./run.sh [FILE.kbv]: installs what is missing, builds the release build and
# opens kobalo-viewer-qt on FILE (or on the bundled sample report).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKBO_BUILD_TESTS=OFF -DKBO_BUILD_BENCH=OFF
file=${1:-}
if [ -z "$file" ] && [ -f "$top/resources/samples/sample.kbv" ]; then
  file="$top/resources/samples/sample.kbv"
fi
exec "$top/build/release/app/kobalo-viewer-qt" ${file:+"$file"}
