#!/usr/bin/env python3
"""The walk of kobalo-viewer-gtk: the program on the GTK platform theme
starts as the Qt program does, and opens and saves through GTK's file
dialogs."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import main  # noqa: E402
from viewer import Viewer  # noqa: E402
from walk_qt import open_and_save, start_up  # noqa: E402


def open_and_save_the_sample(walk):
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")
    walk.step("start on the bundled sample", lambda: (v.start(sample), v.wait_panel(0, "Page 1 of 3")))
    open_and_save(v, native=True)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def steps(walk):
    start_up(walk)
    open_and_save_the_sample(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
