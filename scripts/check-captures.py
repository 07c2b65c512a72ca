#!/usr/bin/env python3
"""scripts/check-captures.py [TOP]: fails on a lambda that outlives its call
and keeps a raw pointer or reference to an object of the object model, unless
scripts/captures.allow lists it.

A lambda outlives its call when it is handed to QObject::connect,
QTimer::singleShot or QMetaObject::invokeMethod (directly or through a
wrapper call, such as a guard), or stored into a callback member (one
declared as a std::function or a type that names one, or named On...);
so does a lambda kept in a local that is later handed on, stored, or
captured by such a lambda. What it captures is then held as a data member
is, and a script may free the object before the lambda runs: a capture
keeps an object of the object model through a weak reference (kbo::Weak;
kbo::Hold while script code runs), as `this` of the object whose own end
ends the connection (or the object whose member keeps the lambda), or as a
value. A default capture ([=], [&]) hides what it keeps and fails in such a
lambda.

The object model's types are found as scripts/check-members.py finds them. A
captured name's type is read from its declaration in the enclosing function
(a parameter, a local, an enclosing lambda's parameter): `T* name`,
`T& name`, or `auto* name = ...` whose value's type is visible (kbo::Create<T>,
kbo::As<T>, a cast to T*, new T, or a function declared to answer a T*). An
init-capture `name = value` is typed by its value in the same way.

Prints each unlisted finding as file:line: Function: capture, and exits 1
when there is one; an allow entry is "path: Function: capture", and one that
no longer matches fails too. TOP is the tree to check (the checkout by
default)."""
import bisect
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from line_check import allowed  # noqa: E402
from model_code import (LIST_TYPE, data_members, matching_brace, object_model, raw_pointer_to, sources,  # noqa: E402
                        top_level_split)

# The calls whose lambda argument runs after the call returns.
LASTING_CALLS = {"connect", "singleShot", "invokeMethod"}
# A lambda's opening: a capture list where no subscript can stand (after a
# name, a closing bracket or parenthesis), followed by its parameters, a
# specifier or its body.
LAMBDA = re.compile(r"(?<![\w)\]\[])\[(?!\[)([^\[\]{};]*)\]\s*(?=\(|\{|mutable\b|->|noexcept\b|constexpr\b)")
# A block that holds declarations rather than statements.
CONTAINER = re.compile(r"\b(namespace|class|struct|union|enum)\b[^()]*$|\bextern\s*(\"\")?\s*$")
STATEMENT_MARK = re.compile(r"[;{}]")
QUALIFIED = re.compile(r"(\w+)\s*::\s*~?\w+\s*\($")
# The type a value names where it is visible in the value itself.
TYPED_VALUE = [
    re.compile(r"^(?:kbo::)?(?:Create|As|Constructed)\s*<\s*(?:const\s+)?(\w+)\s*>"),
    re.compile(r"^(?:static_cast|dynamic_cast|qobject_cast|reinterpret_cast)\s*<\s*(?:const\s+)?(\w+)\s*\*\s*>"),
    re.compile(r"^new\s+(\w+)\b"),
]


def function_blocks(code):
    """(head start, body start, body end, class) of every function body, the
    bodies of member functions defined in a class included. The class is the
    one the function is a member of, where it shows."""
    blocks = []

    def scan(begin, end, cls):
        boundary = begin
        at = begin
        while (m := STATEMENT_MARK.search(code, at, end)) is not None:
            i = m.start()
            at = i + 1
            if m.group() != "{":
                boundary = at
                continue
            head = code[boundary:i]
            close = matching_brace(code, i)
            kind = CONTAINER.search(head)
            if kind:
                inner = cls
                if kind.group(1) in ("class", "struct", "union"):
                    names = re.findall(r"\b(?:class|struct|union)\s+(?:\w+\s+)?(\w+)", head)
                    inner = names[-1] if names else cls
                scan(i + 1, close - 1, inner)
            else:
                paren = head.find("(")
                owner = QUALIFIED.search(head[:paren + 1]) if paren >= 0 else None
                blocks.append((boundary, i, close, owner.group(1) if owner else cls))
            boundary = at = close

    scan(0, len(code), "")
    return blocks


def enclosing(blocks, starts, pos):
    """The function block that holds Pos, or None."""
    at = bisect.bisect_right(starts, pos) - 1
    while at >= 0:
        head, _, end, _ = blocks[at]
        if head <= pos < end:
            return blocks[at]
        at -= 1
    return None


def open_paren(code, pos, floor):
    """The position of the parenthesis whose arguments Pos stands among, or
    -1 when Pos stands in a statement of its own."""
    depth = 0
    for i in range(pos - 1, floor - 1, -1):
        c = code[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return i if c == "(" else -1
            depth -= 1
        elif c == ";" and depth == 0:
            return -1
    return -1


def lasting_use(code, pos, floor, callbacks):
    """How the lambda at Pos outlives its call, as (what takes it, the object
    it is stored in): the call that takes it (directly or through a wrapper
    such as a guard, which keeps it) or the member it is stored into, and
    the name of the object whose member that is; None when the lambda runs
    (or goes) before the call returns."""
    at = pos
    while (paren := open_paren(code, at, floor)) >= 0:
        callee = re.search(r"(\w+)\s*$", code[max(floor, paren - 80):paren])
        if not callee:
            return None
        if callee.group(1) in LASTING_CALLS:
            return callee.group(1), None
        at = paren - len(code[max(floor, paren - 80):paren]) + callee.start()
    # "Name = [": an assignment, not a comparison (whose "=" follows another sign).
    assigned = re.search(r"(?:(\w+)\s*(?:->|\.)\s*)?(\w+)\s*=\s*$", code[max(floor, at - 120):at])
    if assigned and (assigned.group(2) in callbacks or re.match(r"On[A-Z]", assigned.group(2))):
        return assigned.group(2), assigned.group(1)
    return None


class Types:
    """The declared types of names in a function, and of what values answer."""

    def __init__(self, model, answers, members):
        self.model = model
        self.answers = answers
        # Each class's data members that hold a raw pointer to one.
        self.members = {}
        for _, _, cls, declared, names in members:
            target = raw_pointer_to(declared, model)
            if target and target != LIST_TYPE:
                for name in names:
                    self.members[(cls, name)] = target

    def of_name(self, text, name):
        """The object-model type Name holds a raw pointer or reference to,
        from its last declaration in Text; None when it holds none or it
        cannot be told."""
        n = re.escape(name)
        declared = None
        pattern = (rf"(?:(\b(?!auto\b)\w+)\s*(?:const\s*)?[*&]+\s*(?:const\s+)?|\bauto\s*(?:const\s*)?([*&]*)\s*)"
                   rf"\b{n}\b\s*(=\s*[^;,)]*|[;,):{{]|\[)")
        for m in re.finditer(pattern, text):
            if m.group(1):
                declared = m.group(1) if m.group(1) in self.model else None
            else:
                value = m.group(3).lstrip("=").strip() if m.group(3).startswith("=") else ""
                declared = self.of_value(text[:m.start()], value)
        return declared

    def of_value(self, text, value, cls=""):
        """The object-model type Value is a raw pointer to, if it shows; a
        bare name is a local's or else a data member's of Cls."""
        value = value.strip()
        for pattern in TYPED_VALUE:
            m = pattern.match(value)
            if m:
                return m.group(1) if m.group(1) in self.model else None
        moved = re.match(r"^std::move\s*\(\s*(\w+)\s*\)$", value)
        if moved:
            return self.of_name(text, moved.group(1))
        if re.match(r"^\w+$", value) and value != "this":
            return self.of_name(text, value) or self.members.get((cls, value))
        call = re.match(r"^(?:[\w.]+(?:->|\.))?(\w+)\s*\(", value)
        if call and not re.search(r"\bkbo::(Weak|Hold)\b", value):
            return self.answers.get(call.group(1))
        return None


def answers_of(files, model):
    """What each function name answers when every declaration of it answers
    a raw pointer to one object-model type."""
    found = {}
    for code in files.values():
        for m in re.finditer(r"(?<![\w:<,])(\w+)\s*\*\s*(?:\w+::)*(\w+)\s*\([^;{)]*\)\s*(const\s*)?(override\s*)?[;{]",
                             code):
            found.setdefault(m.group(2), set()).add(m.group(1) if m.group(1) in model else None)
    return {name: next(iter(types)) for name, types in found.items() if len(types) == 1 and None not in types}


def callback_members(files, members):
    """The data members that keep a callable: declared as a std::function, or
    as a type that names one."""
    aliases = set()
    for code in files.values():
        aliases.update(re.findall(r"\busing\s+(\w+)\s*=\s*std::function\s*<", code))
    names = set()
    for _, _, _, declared, declared_names in members:
        if re.search(r"\bfunction\s*<", declared) or declared.split("::")[-1] in aliases:
            names.update(declared_names)
    return names


def lasting_lambdas(code, blocks, starts, callbacks):
    """(match, function block, use, holder) of each lambda of Code that
    outlives its call: handed on or stored as lasting_use tells, or kept in
    a local that is (handed to a lasting call, stored, or captured by a
    lasting lambda) later in the function."""
    found, local = [], []
    for m in LAMBDA.finditer(code):
        block = enclosing(blocks, starts, m.start())
        if not block:
            continue
        lasting = lasting_use(code, m.start(), block[0], callbacks)
        if lasting:
            found.append((m, block, *lasting))
            continue
        named = re.search(r"\b(?:auto|std::function\s*<[^;{}]*>)\s+(\w+)\s*=\s*$", code[block[0]:m.start()])
        if named:
            local.append((m, block, named.group(1)))
    # A local lambda handed on: by a later use of its name; each round may
    # find a lambda whose capture list names another.
    grew = True
    while grew and local:
        grew = False
        captured = [(f[0].start(1), f[0].end(1)) for f in found]
        for item in list(local):
            m, block, name = item
            for use in re.finditer(rf"\b{name}\b", code[m.end():block[2]]):
                at = m.end() + use.start()
                if any(begin <= at < end for begin, end in captured):
                    lasting = (f"a lambda that captures {name}", None)
                else:
                    lasting = lasting_use(code, at, block[0], callbacks)
                if lasting:
                    found.append((m, block, f"{name}, then {lasting[0]}", None))
                    local.remove(item)
                    grew = True
                    break
    return found


def findings(top):
    files = sources(top)
    model = object_model(files)
    members = list(data_members(files))
    types = Types(model, answers_of(files, model), members)
    callbacks = callback_members(files, members)
    for rel, code in files.items():
        if "[" not in code:
            continue
        blocks = function_blocks(code)
        starts = [b[0] for b in blocks]
        for m, block, use, holder in lasting_lambdas(code, blocks, starts, callbacks):
            head, body, _, cls = block
            line = code.count("\n", 0, m.start()) + 1
            name = function_name(code[head:body])
            function = f"{cls}::{name}" if cls else name
            before = code[head:m.start()]
            for capture in top_level_split(m.group(1)):
                capture = re.sub(r"\s+", " ", capture.strip())
                # The object that keeps the lambda, as `this` does, ends it.
                if not capture or capture in ("this", "*this", holder, f"&{holder}"):
                    continue
                if capture in ("=", "&"):
                    yield rel, line, function, capture, f"a default capture in a lambda given to {use}"
                    continue
                init = re.match(r"^&?\s*(\w+)\s*=\s*(.*)$", capture)
                if init:
                    target = types.of_value(before, init.group(2), cls)
                else:
                    target = types.of_name(before, capture.lstrip("&").strip())
                if target:
                    what = "reference" if capture.startswith("&") else "pointer"
                    yield rel, line, function, capture, f"a raw {what} to a {target}, kept by {use}"


def function_name(head):
    """The name of the function whose head this is."""
    m = re.search(r"(~?\w+)\s*$", head.split("(")[0])
    return m.group(1) if m else "?"


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    allow = top / "scripts" / "captures.allow"
    listed = allowed(allow) if allow.exists() else set()
    found = set()
    bad = []
    for rel, line, function, capture, why in findings(top):
        key = (rel, f"{function}: {capture}")
        found.add(key)
        if key not in listed:
            bad.append(f"{rel}:{line}: {function}: {capture}: {why}")
    for line in bad:
        print(line)
    if bad:
        print("A lambda above outlives its call and keeps an object of the object model that a script may free "
              "before it runs: capture a kbo::Weak (or `this` of the object whose end ends the connection, or a "
              "value), or list it in scripts/captures.allow with why no script can free the target first.")
    for path, text in sorted(listed - found):
        print(f"scripts/captures.allow: {path}: {text}: no such capture any more")
    return 1 if bad or listed - found else 0


if __name__ == "__main__":
    sys.exit(main())
