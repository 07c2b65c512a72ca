#!/usr/bin/env python3
"""The walks' display start (scripts/start-display.sh) takes the server's
display number whole. Xvfb writes the number and then a newline, two writes
that a busy machine can set far apart; here a stand-in for Xvfb runs the
real server and passes its number on in two writes half a second apart. The
display must start at its first try, and say nothing of a failed one. Like
a walk, the check is skipped without the display's tools, except in CI
(CI=true), where it fails."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
START = os.path.join(HERE, "..", "..", "scripts", "start-display.sh")
SKIP = 77

STAND_IN = """#!/bin/bash
# Xvfb -displayfd FD ARGS...: the real server, its number passed on late.
fd=$2
shift 2
number=$(mktemp)
{real} -displayfd 9 "$@" 9>"$number" &
server=$!
trap 'kill $server' TERM
until IFS= read -r display <"$number"; do
  kill -0 $server 2>/dev/null || exit 1
  sleep 0.05
done
rm -f "$number"
printf '%s' "$display" >&$fd
sleep 0.5
printf '\\n' >&$fd
exec {{fd}}>&-
wait $server
"""


def main():
    missing = [t for t in ("Xvfb", "xauth", "openbox", "xdotool", "xdpyinfo", "xprop") if not shutil.which(t)]
    if missing:
        print(f"check {'failed' if os.environ.get('CI', '').lower() in ('true', '1') else 'skipped'}: "
              f"{', '.join(missing)} not installed")
        return 1 if os.environ.get("CI", "").lower() in ("true", "1") else SKIP
    with tempfile.TemporaryDirectory(prefix="kbo-display-start-") as top:
        bin_dir = os.path.join(top, "bin")
        os.makedirs(bin_dir)
        stand_in = os.path.join(bin_dir, "Xvfb")
        with open(stand_in, "w") as f:
            f.write(STAND_IN.format(real=shutil.which("Xvfb")))
        os.chmod(stand_in, 0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
        env["PATH"] = bin_dir + os.pathsep + env["PATH"]
        r = subprocess.run(["bash", START, os.path.join(top, "display")], env=env, capture_output=True,
                           text=True, timeout=300)
        started = dict(line.removeprefix("export ").split("=", 1) for line in r.stdout.split() if "=" in line)
        for pid in (started.get("KBO_WM_PID"), started.get("KBO_XVFB_PID")):
            if pid:
                subprocess.run(["kill", pid], capture_output=True)
        if r.returncode != 0 or "did not start" in r.stderr or not started.get("DISPLAY"):
            print(f"the display did not start at its first try (status {r.returncode}):\n{r.stderr}")
            return 1
    print(f"the display started at its first try on {started['DISPLAY']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
