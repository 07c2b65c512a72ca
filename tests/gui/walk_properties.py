#!/usr/bin/env python3
"""The walk of the object inspector over a memo: the HAlign row's list
button drops the value list down; a second click closes it and it stays
closed; choosing haRight shows it in the row."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until  # noqa: E402
from viewer import expect  # noqa: E402

TITLE = "Inspector test"


class Inspector:
    def __init__(self, walk):
        self.walk = walk

    def start(self):
        self.walk.start()
        self.wid = self.walk.wait_window(TITLE)
        wait_until(lambda: self.row("HAlign") is not None, "the HAlign row in the accessibility tree")

    def node(self, name, role=None):
        return self.walk.first(name=name, role=role)

    def row(self, name):
        return self.node(name, role="table row")

    def value(self, name):
        row = self.row(name)
        return row.description if row is not None else None

    def center(self, node, dx=None):
        e = node.queryComponent().getExtents(0)
        x = e.x + (dx if dx is not None else e.width // 2)
        return x, e.y + e.height // 2

    def popups(self):
        return [w for w in self.walk.all_windows() if w != self.wid]

    def choose_row(self, name):
        # The value column's right half: no check area, no border.
        row = self.row(name)
        e = row.queryComponent().getExtents(0)
        self.walk.click(e.x + e.width * 3 // 4 - 20, e.y + e.height // 2)
        wait_until(lambda: self.node("ComboBtn") is not None and self.showing(self.node("ComboBtn")),
                   f"the list button on the {name} row")

    def showing(self, node):
        import pyatspi

        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def click_list_button(self):
        self.walk.click(*self.center(self.node("ComboBtn")))

    def open_list(self):
        self.click_list_button()
        return wait_until(lambda: (self.popups() or [None])[0], "the value list")


def steps(walk):
    ins = Inspector(walk)
    walk.step("start the inspector window", ins.start)
    walk.step("a click on the HAlign row's value keeps it current", lambda: ins.choose_row("HAlign"))
    walk.step("the list button opens the value list", ins.open_list)

    def second_click_closes():
        time.sleep(0.3)
        ins.click_list_button()
        wait_until(lambda: not ins.popups(), "the value list to close")
        time.sleep(0.5)
        expect(not ins.popups(), "the click that closed the list opened it again")

    walk.step("a second click closes the list and it stays closed", second_click_closes)

    def choose_right():
        time.sleep(0.3)
        popup = ins.open_list()
        # The entries, sorted, each one row high under a one-pixel frame.
        x, y, w, h = walk.geometry(popup)
        entries = ["haBlock", "haCenter", "haLeft", "haRight"]
        row = (h - 2) // len(entries)
        walk.click(x + w // 2, y + 1 + row * entries.index("haRight") + row // 2)
        wait_until(lambda: not ins.popups(), "the value list to close after the choice")
        wait_until(lambda: ins.value("HAlign") == "haRight", "the HAlign row to read haRight")

    walk.step("choosing haRight shows it in the row", choose_right)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the inspector window ended with status {walk.proc.returncode}")


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
