#!/usr/bin/env python3
"""scripts/check-layers.py: fails when a library file includes a header of a
layer above its own, or of a layer beside it. Tests, benchmarks and fuzz
targets may include anything. Prints each offending include as
file:line: message, and exits 1 when there is one."""
import pathlib
import re
import sys

# The layers, lowest first; the folders of one entry stand side by side and
# don't include each other.
LAYERS = [
    ["platform"],
    ["script"],
    ["model"],
    ["pages"],
    ["engine", "preview", "barcode"],
    ["designer"],
    ["designtools"],
    ["editors"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


def problems(top):
    for folder in RANK:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1).split("/", 1)[0]
                if target not in RANK or target == folder:
                    continue
                if RANK[target] > RANK[folder]:
                    why = f"{folder}/ includes {match.group(1)} of a layer above it"
                elif RANK[target] == RANK[folder]:
                    why = f"{folder}/ includes {match.group(1)} of a layer beside it"
                else:
                    continue
                yield f"{path.relative_to(top)}:{number}: {why}"


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(problems(top))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
