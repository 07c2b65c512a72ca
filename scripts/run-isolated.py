#!/usr/bin/env python3
"""scripts/run-isolated.py PROGRAM FILTER [OUT.jsonl]: runs the GoogleTest
tests of PROGRAM that FILTER selects (--gtest_filter syntax) in batches, on
KBO_JOBS cores, and goes on past a test that crashes or that a sanitizer
stops: the rest of its batch runs in a new process. Prints each test that
did not pass with the first line of its report and the first frames of the
stack, then the counts; OUT.jsonl gets every test's outcome and the end of
its output. For tables whose rows are many and may crash one by one (the
script API table with KBO_SCRIPT_API_TABLE=whole). KBO_BATCH sets the tests
a process runs (40; a program that starts slowly wants more)."""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

REPORT = re.compile(r"(ERROR: \w+Sanitizer: [^\n]*|runtime error: [^\n]*|Failure\n[^\n]*)")
FRAME = re.compile(r"#\d+ 0x[0-9a-f]+ in ([^\s(]+)")


def names(program, pattern, env):
    listed = subprocess.run([program, "--gtest_list_tests", "--gtest_filter=" + pattern], capture_output=True,
                            text=True, env=env, errors="replace").stdout
    suite, out = None, []
    for line in listed.splitlines():
        if not line.startswith(" ") and line.endswith("."):
            suite = line
        elif line.startswith("  ") and suite:
            out.append(suite + line.split()[0])
    return out


def run(program, batch, env):
    results, todo = [], list(batch)
    while todo:
        p = subprocess.run([program, "--gtest_filter=" + ":".join(todo)], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, env=env, errors="replace")
        current, lines, done = None, [], set()
        for line in p.stdout.splitlines():
            if line.startswith("[ RUN      ] "):
                current, lines = line[13:].strip(), []
            elif current and line.startswith(("[       OK ] ", "[  FAILED  ] " + current)):
                results.append({"name": current, "status": "passed" if "OK" in line[:12] else "failed",
                                "out": "\n".join(lines[-80:])})
                done.add(current)
                current = None
            elif current:
                lines.append(line)
        if current:
            results.append({"name": current, "status": "crashed", "rc": p.returncode, "out": "\n".join(lines[-200:])})
            done.add(current)
        elif not done:
            results.append({"name": todo[0], "status": "crashed", "rc": p.returncode, "out": p.stdout[-8000:]})
            done.add(todo[0])
        todo = [t for t in todo if t not in done]
    return results


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program, pattern = sys.argv[1], sys.argv[2]
    out = open(sys.argv[3], "w") if len(sys.argv) > 3 else None
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    tests = names(program, pattern, env)
    size = int(env.get("KBO_BATCH", "40"))
    jobs = int(env.get("KBO_JOBS", str(os.cpu_count() or 1)))
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        # A filter is one argument, which the system caps at 128 KiB.
        batches = [[]]
        for test in tests:
            if len(batches[-1]) == size or sum(len(t) + 1 for t in batches[-1]) + len(test) > 100000:
                batches.append([])
            batches[-1].append(test)
        for results in pool.map(lambda b: run(program, b, env), batches):
            for r in results:
                counts[r["status"]] = counts.get(r["status"], 0) + 1
                if out:
                    out.write(json.dumps(r) + "\n")
                if r["status"] != "passed":
                    report = REPORT.search(r["out"])
                    frames = " < ".join(FRAME.findall(r["out"])[:5])
                    signal = f" (signal {-r['rc']})" if r.get("rc", 0) < 0 else ""
                    print(f"{r['status']}{signal}: {r['name']}", flush=True)
                    for line in (report.group(1) if report else "", frames):
                        if line:
                            print("  " + line.replace("\n", " "), flush=True)
    print(f"{len(tests)} tests: " + ", ".join(f"{n} {s}" for s, n in sorted(counts.items())))
    return 1 if set(counts) - {"passed"} else 0


if __name__ == "__main__":
    sys.exit(main())
