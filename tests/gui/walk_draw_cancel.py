#!/usr/bin/env python3
"""The walk of a page that takes long to draw: a prepared report whose first
page holds thousands of views, each bounded in cost, that together take the
viewer many seconds to draw. The window answers while the page draws (it
draws in slices, one paint each), Escape stops the draw and the status line
says so, and the window stays open; a second Escape closes it. Sent SIGTERM
while a page draws, the program leaves in order, with status 143."""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until  # noqa: E402
from viewer import Viewer, expect  # noqa: E402

STOPPED = "Page 1 was not drawn to the end: drawing was stopped."
# Views of 680 x 900 pixels with an elliptic gradient, all on page 1: each
# costs what it shows, together far more than a second.
VIEWS = 4000


def heavy_report(walk):
    """The invoice sample with VIEWS more views on its first page."""
    with open(os.path.join(walk.opts.data, "tests", "data", "kbv", "invoice.kbv"), encoding="utf-8") as f:
        text = f.read()
    view = '<b2 t="100"><m7 Width="680" Height="900" FillType="ftGradient" Fill.GradientStyle="gsElliptic" u="heavy"/></b2>'
    page0 = re.search(r"<page0>", text)
    if not page0:
        raise WalkFailure("the invoice sample has no first page")
    text = text[: page0.end()] + view * VIEWS + text[page0.end() :]
    path = os.path.join(tempfile.mkdtemp(dir=walk.home), "heavy.kbv")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def steps(walk):
    path = heavy_report(walk)
    v = Viewer(walk)

    def escape_stops_the_draw():
        # The window answers the accessibility tree while the page draws.
        v.start(path)
        v.wait_panel(0, "Page 1 of 3", timeout=60)
        v.key("Escape")
        wait_until(lambda: not walk.running() or v.panel(1) == STOPPED, f'status panel 1 to read "{STOPPED}"', 60)
        expect(walk.running(), f"Escape ended the program while the page drew, status {walk.proc.returncode}")
        walk.screenshot("stopped")

    walk.step("Escape stops a long draw and the window stays", escape_stops_the_draw)

    def second_escape_closes():
        v.key("Escape")
        status, out = walk.wait_exit(60)
        expect(status == 0, f"the second Escape ended the program with status {status}:\n{out}")

    walk.step("a second Escape closes the window", second_escape_closes)

    def sigterm_leaves_in_order():
        v.start(path)
        v.wait_panel(0, "Page 1 of 3", timeout=60)
        walk.proc.terminate()
        status, out = walk.wait_exit(60)
        expect(status == 143, f"SIGTERM ended the program with status {status}, not 143 (128 + SIGTERM):\n{out}")
        expect("Stopped on request (SIGTERM)" in out, f"the program did not say why it ended:\n{out}")

    walk.step("SIGTERM while a page draws ends the program in order", sigterm_leaves_in_order)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
