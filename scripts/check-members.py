#!/usr/bin/env python3
"""scripts/check-members.py [TOP]: fails on a class or struct data member that
holds a raw pointer to an object of the object model (a T*, or a container
of them: std::vector<T*>, QList<T*>, QHash<K, T*> ...) and that
scripts/members.allow does not list.

A script may free an object through many paths (its parent's Clear, its
owner's Free, an Assign, a template loaded anew), and whatever the program
kept of it from one call to the next must then let go: a member holds an
object of the object model through its owning pointer (kbo::Owned and the
like), a weak reference (kbo::Weak), or a component reference that free
notification clears. The few raw links that remain are the tree's own links,
kept by the tree itself; each is listed with why no script can free the
target first.

The object model's types are found in the sources: every class that derives,
directly or not, from TObject. Prints each unlisted member as
file:line: Class::Member: type, and exits 1 when there is one. TOP is the
tree to check (the checkout by default)."""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from line_check import allowed  # noqa: E402
from model_code import data_members, object_model, raw_pointer_to, sources  # noqa: E402


def findings(top):
    files = sources(top)
    model = object_model(files)
    # Component references that free notification clears: set through
    # TComponent::SetReference, which asks for it.
    notified = set()
    for code in files.values():
        notified.update(re.findall(r"\bSetReference\s*\(\s*(\w+)\s*,", code))
    for rel, line, name, declared, names in data_members(files):
        if not raw_pointer_to(declared, model):
            continue
        for member_name in names:
            if member_name in notified and not re.search(r"[<,]", declared):
                continue
            yield rel, line, f"{name}::{member_name}", declared


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    listed = allowed(top / "scripts" / "members.allow") if (top / "scripts" / "members.allow").exists() else set()
    found = set()
    bad = []
    for rel, line, member, declared in findings(top):
        found.add((rel, member))
        if (rel, member) not in listed:
            bad.append(f"{rel}:{line}: {member}: {declared}")
    stale = sorted(listed - found)
    for line in bad:
        print(line)
    if bad:
        print("A member above keeps a raw pointer to an object of the object model, which a script may free "
              "first: hold it through kbo::Weak, a component reference with free notification or an owning "
              "pointer, or list it in scripts/members.allow with why no script can free the target first.")
    for path, member in stale:
        print(f"scripts/members.allow: {path}: {member}: no such member any more")
    return 1 if bad or stale else 0


if __name__ == "__main__":
    sys.exit(main())
