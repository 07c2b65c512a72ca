#!/usr/bin/env bash
# scripts/check-format.sh: fails when clang-format (the project's
# .clang-format) would change a C++ file of the checkout (tracked, or new
# and not ignored), and shows the change it would make. One clang-format
# checks every file (a start per file costs more than the check); only the
# files it flags are formatted again to show the difference.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
report=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 -r clang-format --style=file --dry-run --Werror 2>&1) && exit 0
files=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ -z "$files" ]; then
  echo "$report" >&2
  exit 1
fi
while IFS= read -r file; do
  clang-format --style=file "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" - || true
done <<<"$files"
echo "Files above differ from clang-format; run clang-format -i on them." >&2
exit 1
