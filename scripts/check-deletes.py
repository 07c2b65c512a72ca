#!/usr/bin/env python3
"""scripts/check-deletes.py: fails on a delete expression in the program's
code that scripts/deletes.allow does not list.

Objects of the object model give their memory back in one place
(platform/kernel/kboFreeDeferral.cpp), which keeps it while code that may
still point at it runs; a delete of one goes there by itself (TObject's
operator delete). What else is deleted directly must be something no script
can free or replace while code uses it: each such line is listed, with why,
so that a new one is looked at before it lands. Prints each unlisted line as
file:line: text, and exits 1 when there is one."""
import pathlib
import re
import sys

FOLDERS = ["platform", "script", "model", "pages", "engine", "preview", "barcode", "designer",
           "designtools", "editors", "app"]
SOURCES = {".h", ".cpp"}
DECLARATION = re.compile(r"=\s*delete\b|operator\s+delete")


def code_of(line):
    """The line without its comment and string literals."""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def allowed(top):
    entries = set()
    for raw in (top / "scripts" / "deletes.allow").read_text().splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        path, _, text = line.partition(": ")
        entries.add((path, text.strip()))
    return entries


def main():
    top = pathlib.Path(__file__).resolve().parent.parent
    listed = allowed(top)
    found = set()
    bad = []
    for folder in FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            rel = path.relative_to(top).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                code = code_of(line)
                if not re.search(r"\bdelete\b", code) or DECLARATION.search(code):
                    continue
                key = (rel, line.strip())
                found.add(key)
                if key not in listed:
                    bad.append(f"{rel}:{number}: {line.strip()}")
    stale = sorted(listed - found)
    for line in bad:
        print(line)
    if bad:
        print("A delete above is not in scripts/deletes.allow: give an object of the object model back "
              "through TObject::Free or an owning pointer, or list the line with why no script can reach it.")
    for path, text in stale:
        print(f"scripts/deletes.allow: {path}: {text}: no such line any more")
    return 1 if bad or stale else 0


if __name__ == "__main__":
    sys.exit(main())
