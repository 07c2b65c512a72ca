"""What the line checks of the CI run share (scripts/check-deletes.py,
scripts/check-images.py): the program's sources looked at, each line's code
without comments and strings, and an allow file of "path: the line as it
stands" entries that must each still be found."""
import pathlib
import re

FOLDERS = ["platform", "script", "model", "pages", "engine", "preview", "barcode", "designer",
           "designtools", "editors", "app"]
SOURCES = {".h", ".cpp"}


def code_of(line):
    """The line without its comment and string literals."""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def allowed(path):
    entries = set()
    for raw in path.read_text().splitlines():
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        file, _, text = line.partition(": ")
        entries.add((file, text.strip()))
    return entries


def check(top, allow_name, flagged, advice):
    """Prints each line of the sources below Top whose code Flagged finds and
    scripts/ALLOW_NAME does not list, then Advice, and each listed line no
    longer found; answers the exit status, 1 when there is either."""
    listed = allowed(top / "scripts" / allow_name)
    found = set()
    bad = []
    for folder in FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix not in SOURCES:
                continue
            rel = path.relative_to(top).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if not flagged(code_of(line)):
                    continue
                key = (rel, line.strip())
                found.add(key)
                if key not in listed:
                    bad.append(f"{rel}:{number}: {line.strip()}")
    stale = sorted(listed - found)
    for line in bad:
        print(line)
    if bad:
        print(advice)
    for path, text in stale:
        print(f"scripts/{allow_name}: {path}: {text}: no such line any more")
    return 1 if bad or stale else 0
