#!/usr/bin/env python3
"""The walk of the design workspace in its test window: a memo dragged by
two and a half grid steps moves by two; a drag released outside the window
leaves no gesture behind, so the next click selects another object."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until  # noqa: E402
from viewer import expect  # noqa: E402

TITLE = "Workspace test"
# One millimetre of the grid at the window's scale of 2, in pixels.
GRID = 3.77953 * 2


class Workspace:
    def __init__(self, walk):
        self.walk = walk

    def start(self):
        self.walk.start()
        self.wid = self.walk.wait_window(TITLE)
        self.walk.activate(self.wid)
        wait_until(lambda: self.node("Memo1") and self.node("Shape1"), "the memo and the shape")

    def node(self, name):
        found = self.walk.nodes(name=name)
        return found[0] if found else None

    def extents(self, name):
        e = self.node(name).queryComponent().getExtents(0)
        return e.x, e.y, e.width, e.height

    def selected(self, name):
        import pyatspi

        return self.node(name).getState().contains(pyatspi.STATE_SELECTED)

    def centre(self, name):
        x, y, w, h = self.extents(name)
        return x + w // 2, y + h // 2


def steps(walk):
    ws = Workspace(walk)
    walk.step("start the workspace window", ws.start)

    def drag_memo():
        x, y, _, _ = ws.extents("Memo1")
        cx, cy = ws.centre("Memo1")
        walk.drag(cx, cy, round(2.5 * GRID), 0)
        moved = wait_until(lambda: ws.extents("Memo1")[0] != x and ws.extents("Memo1"), "the memo to move")
        expect(moved[0] - x == round(2 * GRID), f"the memo moved {moved[0] - x} pixels, not two grid steps")
        expect(moved[1] == y, "the memo moved vertically")
        expect(ws.selected("Memo1"), "the dragged memo is not selected")

    walk.step("a memo dragged 2.5 grid steps moves 2", drag_memo)

    def drag_outside():
        cx, cy = ws.centre("Memo1")
        wx, wy, ww, wh = walk.geometry(ws.wid)
        walk.drag(cx, cy, wx + ww + 40 - cx, wy + wh + 40 - cy)
        sx, sy = ws.centre("Shape1")
        walk.click(sx, sy)
        wait_until(lambda: ws.selected("Shape1"), "the shape to be selected")
        expect(not ws.selected("Memo1"), "the memo is still selected")

    walk.step("after a drag released outside the window a click selects the shape", drag_outside)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the window ended with status {walk.proc.returncode}")


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
