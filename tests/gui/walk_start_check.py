#!/usr/bin/env python3
"""A walk that cannot start (here: no display) fails in CI (CI=true), whose
set-up installs the display, so that a run whose walks were all skipped
cannot pass; a developer's run without a display reports it as skipped.
Both say why. The walk run is walk_workspace.py, which needs nothing but
its driver to start."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REASON = "the check's display was taken away"
# ctest's "skipped", as the walks' CMake entries declare it.
SKIP = 77


def walk(ci):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "CI")}
    env["KBO_DISPLAY_SKIP_REASON"] = REASON
    if ci:
        env["CI"] = "true"
    r = subprocess.run([sys.executable, os.path.join(HERE, "walk_workspace.py")], env=env, capture_output=True,
                       text=True, timeout=120)
    return r.returncode, r.stdout + r.stderr


def main():
    failures = []
    for ci, status, said in ((True, 1, f"walk failed: it cannot start in CI: {REASON}"),
                             (False, SKIP, f"walk skipped: {REASON}")):
        code, out = walk(ci)
        if code != status or said not in out:
            failures.append(f"{'with' if ci else 'without'} CI: status {code}, not {status}; said:\n{out}")
    for failure in failures:
        print(failure)
    print("the walk's start failed in CI and was skipped outside it" if not failures else "check failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
