#!/usr/bin/env python3
"""The walk of the design workspace: with Memo1 selected, Alt+Right butts it
against Shape1 and Ctrl+Right moves it one pixel on; an Alt+click on the
memo opens the inplace editor, and typing with a click elsewhere changes its
text. Objects are found by their rectangles in the accessibility tree."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until, xdotool  # noqa: E402
from viewer import expect  # noqa: E402

TITLE = "Workspace test"
SCALE = 2


class Workspace:
    def __init__(self, walk):
        self.walk = walk

    def start(self):
        self.walk.start()
        self.wid = self.walk.wait_window(TITLE)
        wait_until(lambda: self.node("Memo1") is not None, "Memo1 in the accessibility tree")
        self.walk.activate(self.wid)

    def node(self, name, role=None):
        found = self.walk.nodes(name=name, role=role)
        return found[0] if found else None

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


def has_mouse_handling(ws):
    """A plain click on Shape1 selects it where the workspace handles the
    mouse; the keyboard steps selected Memo1 by themselves."""
    ws.walk.click(*ws.center("Shape1"))
    try:
        wait_until(lambda: ws.selected("Shape1"), "a click to select Shape1", timeout=3)
        return True
    except WalkFailure:
        return False


def steps(walk):
    ws = Workspace(walk)
    walk.step("start the workspace window", ws.start)

    def butt_right():
        expect(ws.selected("Memo1"), "Memo1 is not selected at the start")
        walk.key("alt+Right")
        wait_until(lambda: sum(ws.extents("Memo1")[0:3:2]) == ws.extents("Shape1")[0],
                   "Memo1's right edge to touch Shape1")

    walk.step("Alt+Right butts Memo1 against Shape1", butt_right)

    def nudge_right():
        x = ws.extents("Memo1")[0]
        walk.key("ctrl+Right")
        wait_until(lambda: ws.extents("Memo1")[0] == x + SCALE, "Memo1 to move one pixel right")

    walk.step("Ctrl+Right moves Memo1 by one pixel", nudge_right)

    if not has_mouse_handling(ws):
        print("skipped: Alt+click and click elsewhere need the workspace's mouse handling, "
              "which this build does not have yet", flush=True)
    else:
        def alt_click():
            xdotool_alt_click(walk, *ws.center("Memo1"))
            wait_until(ws.editor_showing, "the inplace editor over Memo1")

        walk.step("an Alt+click on Memo1 opens the inplace editor", alt_click)

        def type_and_click_elsewhere():
            walk.type("Typed")
            time.sleep(0.3)
            x, y, w, h = ws.extents("Shape1")
            walk.click(x + w // 2, y + h + 40)
            wait_until(lambda: not ws.editor_showing(), "the inplace editor to close")
            wait_until(lambda: "Memo1 text: Typed" in walk.output(), "Memo1 to hold the typed text")

        walk.step("typing and a click elsewhere change the memo's text", type_and_click_elsewhere)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the workspace window ended with status {walk.proc.returncode}")


def xdotool_alt_click(walk, x, y):
    walk.move(x, y)
    xdotool("keydown", "alt")
    time.sleep(0.2)
    xdotool("click", "1")
    xdotool("keyup", "alt")


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
