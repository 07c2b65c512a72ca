#!/usr/bin/env bash
# scripts/check-format.sh: fails when clang-format (the project's
# .clang-format) would change a C++ file of the checkout (tracked, or new
# and not ignored), and shows the change it would make.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
status=0
while IFS= read -r -d '' file; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (clang-format)" "$file" -; then
    status=1
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ $status -ne 0 ]; then echo "Files above differ from clang-format; run clang-format -i on them." >&2; fi
exit $status
