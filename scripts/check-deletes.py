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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from line_check import check  # noqa: E402

DECLARATION = re.compile(r"=\s*delete\b|operator\s+delete")


def deletes(code):
    return bool(re.search(r"\bdelete\b", code)) and not DECLARATION.search(code)


def main():
    top = pathlib.Path(__file__).resolve().parent.parent
    return check(top, "deletes.allow", deletes,
                 "A delete above is not in scripts/deletes.allow: give an object of the object model back "
                 "through TObject::Free or an owning pointer, or list the line with why no script can reach it.")


if __name__ == "__main__":
    sys.exit(main())
