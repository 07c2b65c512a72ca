#!/usr/bin/env python3
"""The walk of kobalo-viewer-gtk: the program on the GTK platform theme
starts as the Qt program does."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import main  # noqa: E402
from walk_qt import start_with_broken_file, start_with_missing_file, start_without_file  # noqa: E402


def steps(walk):
    start_without_file(walk)
    start_with_missing_file(walk)
    start_with_broken_file(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
