#!/usr/bin/env python3
"""The walk of the code editor's test window under a German keyboard
layout: a line typed with AltGr reads back through the accessibility bus
exactly as typed, the caret behind it, and one Ctrl+Z takes the whole run
of typing away. The window's first screenshot shows the highlighted script."""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, cannot_walk, main, run, wait_until, xdotool  # noqa: E402
from viewer import expect  # noqa: E402

TITLE = "Code editor"
TYPED = "x := '\u00e4@';"
# The keys of TYPED on a German layout: AltGr (ISO_Level3_Shift) with q is
# the at sign; Shift with "." ":", with "0" "=", with "#" "'" and with "," ";".
KEYS = ["x", "space", "shift+period", "shift+0", "space", "shift+numbersign", "adiaeresis",
        "ISO_Level3_Shift+q", "shift+numbersign", "shift+comma"]


class Editor:
    def __init__(self, walk):
        self.walk = walk

    def start(self):
        self.walk.start()
        self.wid = wait_until(lambda: (self.walk.windows(TITLE) or [None])[0], "the code editor window")
        self.node = wait_until(lambda: self.walk.first(name="CodeE"), "the editor in the accessibility tree")
        self.original = self.text()
        expect(self.original.startswith("{ Totals of the report }"), f"the script shown: {self.original!r}")

    def text(self):
        t = self.node.queryText()
        return t.getText(0, t.characterCount)

    def caret(self):
        return self.node.queryText().caretOffset

    def focus_end(self):
        self.walk.activate(self.wid)
        e = self.node.queryComponent().getExtents(0)
        self.walk.click(e.x + e.width // 2, e.y + 10)
        xdotool("key", "ctrl+End", "Return")
        wait_until(lambda: self.text() == self.original + "\n", "a new empty last line")

    def type_line(self):
        for key in KEYS:
            xdotool("key", key)
        expected = self.original + "\n" + TYPED
        wait_until(lambda: self.text() == expected, f"the text to end with {TYPED!r}, not {self.text()[-20:]!r}")
        wait_until(lambda: self.caret() == len(expected), f"the caret behind the typed text, not at {self.caret()}")

    def undo(self):
        xdotool("key", "ctrl+z")
        wait_until(lambda: self.text() == self.original + "\n", f"one Ctrl+Z to remove the line, not {self.text()[-20:]!r}")


def steps(walk):
    if not shutil.which("setxkbmap"):
        cannot_walk("setxkbmap is not installed (x11-xkb-utils)")
    editor = Editor(walk)
    run("setxkbmap", "-layout", "de")
    try:
        walk.step("start the code editor with its script", editor.start)
        walk.step("a new last line", editor.focus_end)
        walk.step("type a line with AltGr under a German layout", editor.type_line)
        walk.step("one Ctrl+Z removes the typed run", editor.undo)
    finally:
        run("setxkbmap", "-layout", "us", check=False)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the window ended with status {walk.proc.returncode}")


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
