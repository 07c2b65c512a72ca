#!/usr/bin/env bash
# scripts/script-crosscheck.sh: a developer aid, not part of the CI run. The
# language cases marked "cross" in tests/data/script/*.cases run through the
# tools of the languages the script languages resemble, and what they print
# is compared with the case's expected output: PascalScript through fpc,
# JScript through node and C++Script (its integer subset) through g++. A case
# whose expected outcome is a compile error must fail to compile there too.
# Cases where the languages differ on purpose are marked "differs" instead.
# Prints one line per case and exits non-zero when any disagrees.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec python3 - "$top/tests/data/script" "$work" <<'PY'
import pathlib, re, subprocess, sys

data, work = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])

PASCAL_PRELUDE = """{$mode delphi}
program crosscheck;
uses SysUtils, Variants, Classes;
procedure Print(v: Variant); begin WriteLn(VarToStr(v)) end;
"""
JS_PRELUDE = """function Print(v) { console.log(v === true ? "True" : v === false ? "False" : String(v)); }
"""
CPP_PRELUDE = """#include <cstdio>
static void Print(long long v) { std::printf("%lld\\n", v); }
static void Print(int v) { std::printf("%d\\n", v); }
static void Print(bool v) { std::puts(v ? "True" : "False"); }
static void Print(const char* v) { std::puts(v); }
"""


def cases(path):
    """(name, source, kind, expected lines) of each case marked cross."""
    text = path.read_text(encoding="utf-8")
    for block in re.split(r"^=== ", text, flags=re.M)[1:]:
        header, _, rest = block.partition("\n")
        if "| cross" not in header:
            continue
        source, _, outcome = rest.partition("\n--- ")
        first, _, printed = outcome.partition("\n")
        lines = [l for l in printed.split("\n")]
        while lines and not lines[-1]:
            lines.pop()
        yield header.split("|")[0].strip(), source + "\n", first, lines


def cpp_program(source):
    """The last top-level brace block becomes main."""
    depth, start, in_string = 0, -1, False
    for i, ch in enumerate(source):
        if ch == '"' and (i == 0 or source[i - 1] != "\\"):
            in_string = not in_string
        if in_string:
            continue
        if ch == "{":
            if depth == 0:
                start = i
            depth += 1
        elif ch == "}":
            depth -= 1
    return CPP_PRELUDE + source[:start] + "int main() " + source[start:] + "\n"


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, cwd=work, **kw)


def pascal(source):
    (work / "case.pas").write_text(PASCAL_PRELUDE + source)
    built = run(["fpc", "-v0", "-ocase_pas", "case.pas"])
    return None if built.returncode else run(["./case_pas"]).stdout


def jscript(source):
    (work / "case.js").write_text(JS_PRELUDE + source)
    done = run(["node", "case.js"])
    return None if done.returncode else done.stdout


def cpp(source):
    (work / "case.cpp").write_text(cpp_program(source))
    built = run(["g++", "-std=c++17", "-w", "-o", "case_cpp", "case.cpp"])
    return None if built.returncode else run(["./case_cpp"]).stdout


tools = {"PascalScript": pascal, "JScript": jscript, "C++Script": cpp}
failed = 0
for language, tool in tools.items():
    for name, source, outcome, expected in cases(data / f"{language}.cases"):
        got = tool(source)
        if outcome.startswith("error"):
            ok = got is None
            shown = "compile error" if ok else "compiled"
        else:
            ok = got is not None and got.rstrip("\n").split("\n") == expected
            shown = "compile error" if got is None else " / ".join(got.rstrip("\n").split("\n"))
        failed += not ok
        print(f"{'ok  ' if ok else 'DIFF'} {language}: {name}" + ("" if ok else f": {shown}"))
sys.exit(1 if failed else 0)
PY
