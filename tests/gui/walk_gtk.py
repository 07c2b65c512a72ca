#!/usr/bin/env python3
"""The walk of kobalo-viewer-gtk: the program on the GTK platform theme
starts as the Qt program does, and opens and saves through GTK's file
dialogs."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import main  # noqa: E402
from viewer import Viewer  # noqa: E402
from walk_qt import open_and_save, start_with_broken_file, start_with_missing_file, start_without_file  # noqa: E402


def open_and_save_the_sample(walk):
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")
    walk.step("start on the bundled sample", lambda: (v.start(sample), v.wait_panel(0, "Page 1 of 3")))
    open_and_save(v, native=True)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def steps(walk):
    start_without_file(walk)
    start_with_missing_file(walk)
    start_with_broken_file(walk)
    open_and_save_the_sample(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
