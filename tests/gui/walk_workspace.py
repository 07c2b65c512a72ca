#!/usr/bin/env python3
"""The walk of the design workspace in its test window, Memo1 selected: the
memo dragged by two and a half grid steps moves by two; Alt+Right butts it
against Shape1 and Ctrl+Right moves it one pixel on; an Alt+click on the
memo opens the inplace editor, and typing with a click elsewhere changes its
text; a drag released outside the window leaves no gesture behind, so the
next click selects another object. Objects are found by their rectangles in
the accessibility tree."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until, xdotool  # noqa: E402
from viewer import expect  # noqa: E402

TITLE = "Workspace test"
SCALE = 2
# One millimetre of the grid at the window's scale, in pixels.
GRID = 3.77953 * SCALE


class Workspace:
    def __init__(self, walk):
        self.walk = walk

    def start(self):
        self.walk.start()
        self.wid = self.walk.wait_window(TITLE)
        wait_until(lambda: self.node("Memo1") and self.node("Shape1"), "the memo and the shape")
        self.walk.activate(self.wid)

    def node(self, name, role=None):
        return self.walk.first(name=name, role=role)

    def extents(self, name):
        e = self.node(name).queryComponent().getExtents(0)
        return e.x, e.y, e.width, e.height

    def center(self, name):
        x, y, w, h = self.extents(name)
        return x + w // 2, y + h // 2

    def selected(self, name):
        import pyatspi

        try:
            return self.node(name).getState().contains(pyatspi.STATE_SELECTED)
        except Exception:
            return False

    def editor_showing(self):
        import pyatspi

        node = self.node("Inplace editor")
        try:
            return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False


def alt_click(walk, x, y):
    """Holds Alt over the point, as a user does before clicking: the
    workspace arms its inplace editor when Alt goes down."""
    walk.move(x, y)
    xdotool("keydown", "alt")
    time.sleep(0.2)
    xdotool("click", "1")
    xdotool("keyup", "alt")


def steps(walk):
    ws = Workspace(walk)
    walk.step("start the workspace window", ws.start)

    def drag_memo():
        x, y, _, _ = ws.extents("Memo1")
        cx, cy = ws.center("Memo1")
        walk.drag(cx, cy, round(2.5 * GRID), 0)
        moved = wait_until(lambda: ws.extents("Memo1")[0] != x and ws.extents("Memo1"), "the memo to move")
        expect(moved[0] - x == round(2 * GRID), f"the memo moved {moved[0] - x} pixels, not two grid steps")
        expect(moved[1] == y, "the memo moved vertically")
        expect(ws.selected("Memo1"), "the dragged memo is not selected")

    walk.step("a memo dragged 2.5 grid steps moves 2", drag_memo)

    def butt_right():
        expect(ws.selected("Memo1"), "Memo1 is not selected")
        walk.key("alt+Right")
        wait_until(lambda: sum(ws.extents("Memo1")[0:3:2]) == ws.extents("Shape1")[0],
                   "Memo1's right edge to touch Shape1")

    walk.step("Alt+Right butts Memo1 against Shape1", butt_right)

    def offset():
        # From Shape1, which stays put: the scroll box may scroll meanwhile.
        return ws.extents("Memo1")[0] - ws.extents("Shape1")[0]

    def nudge_right():
        x = offset()
        walk.key("ctrl+Right")
        wait_until(lambda: offset() == x + SCALE, "Memo1 to move one pixel right")

    walk.step("Ctrl+Right moves Memo1 by one pixel", nudge_right)

    def open_editor():
        alt_click(walk, *ws.center("Memo1"))
        wait_until(ws.editor_showing, "the inplace editor over Memo1")

    walk.step("an Alt+click on Memo1 opens the inplace editor", open_editor)

    def type_and_click_elsewhere():
        walk.type("Typed")
        time.sleep(0.3)
        x, y, w, h = ws.extents("Shape1")
        walk.click(x + w // 2, y + h + 40)
        wait_until(lambda: not ws.editor_showing(), "the inplace editor to close")
        wait_until(lambda: "Memo1 text: Typed" in walk.output(), "Memo1 to hold the typed text")

    walk.step("typing and a click elsewhere change the memo's text", type_and_click_elsewhere)

    def drag_outside():
        walk.click(*ws.center("Memo1"))
        wait_until(lambda: ws.selected("Memo1"), "the memo to be selected")
        cx, cy = ws.center("Memo1")
        wx, wy, ww, wh = walk.geometry(ws.wid)
        walk.drag(cx, cy, wx + ww + 40 - cx, wy + wh + 40 - cy)
        walk.click(*ws.center("Shape1"))
        wait_until(lambda: ws.selected("Shape1"), "the shape to be selected")
        expect(not ws.selected("Memo1"), "the memo is still selected")

    walk.step("after a drag released outside the window a click selects the shape", drag_outside)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the workspace window ended with status {walk.proc.returncode}")


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
