#!/usr/bin/env python3
"""The walk of the hostile prepared reports (made at build time by
scripts/make-hostile-kbv.py into the folder KBO_HOSTILE_KBV names): the real
program started on each file, under the walk's memory limit and with a time
bound per file. A file that cannot be loaded (bad-*) leaves a working empty
window whose status bar names the file and the reason, with no message box;
a file whose damage is tolerated (odd-*) shows its report, every page draws,
a damaged page tells it in at most one message box, and showing the pages
again tells nothing more. Escape ends the program with status 0."""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, wait_until  # noqa: E402
from viewer import TITLE, TITLE_PATTERN, Viewer  # noqa: E402

# Seconds one file may take from the start of the program to its end, in
# the sanitizer build too.
BOUND = 45.0
# Texts of the program's internals that must never reach the user.
INTERNAL_TEXT = re.compile(r"std::|bad_alloc|bad_array|basic_string|vector|length_error|out_of_range|[Ll]ist index|nullptr|Access violation")
# What the viewer tells of damaged pages: "Page 3: ...", "Pages 2, 5-7: ...",
# "Pages 1-20 and 5 more: ...".
PAGE_DAMAGE = re.compile(r"Pages? [0-9]+(-[0-9]+)?(, [0-9]+(-[0-9]+)?)*( and [0-9]+ more)?: \S")


def hostile_files():
    folder = os.environ.get("KBO_HOSTILE_KBV", "")
    if not os.path.isdir(folder):
        raise WalkFailure(f'KBO_HOSTILE_KBV names no folder of hostile files: "{folder}"')
    names = sorted(n for n in os.listdir(folder) if n.endswith(".kbv") and n[:4] in ("bad-", "odd-"))
    if not any(n.startswith("bad-") for n in names) or not any(n.startswith("odd-") for n in names):
        raise WalkFailure(f"{folder} lacks bad-* or odd-* files")
    # KBO_HOSTILE_SHARD "k/n" walks every n-th file from the k-th on.
    k, n = (int(x) for x in os.environ.get("KBO_HOSTILE_SHARD", "1/1").split("/"))
    return [os.path.join(folder, name) for name in names[k - 1 :: n]]


def ended(status):
    """How the program ended, in words."""
    if status < 0:
        return f"killed by {signal.Signals(-status).name}"
    return f"status {status}"


class Case:
    """One hostile file: the program started on it and driven to its end
    within BOUND seconds."""

    def __init__(self, walk, path):
        self.walk = walk
        self.path = path
        self.v = Viewer(walk)
        self.end = time.monotonic() + BOUND
        # What each message box said, by the status of the page shown when
        # it came.
        self.boxes = {}

    def status(self):
        """The status bar as read last, for failures."""
        try:
            return f'status panel 0 reads "{self.v.panel(0)}", panel 1 "{self.v.panel(1)}"'
        except Exception:
            return "the status bar is not read yet"

    def until(self, condition, what):
        """Waits for condition within the bound and answers its value; a
        message box on the way is taken, and the program ending is a
        failure."""

        def check():
            if not self.walk.running():
                raise WalkFailure(f"the program ended, {ended(self.walk.proc.returncode)}, while waiting for {what}:\n{self.walk.output()}")
            self.take_boxes()
            return condition()

        left = self.end - time.monotonic()
        try:
            if left <= 0:
                raise WalkFailure(f"timed out waiting for {what}")
            return wait_until(check, what, left)
        except WalkFailure as e:
            if not str(e).startswith("timed out"):
                raise
            raise WalkFailure(f"{e}, past the bound of {BOUND:.0f} s; {self.status()}")

    # ----- message boxes -----------------------------------------------
    def box_text(self):
        """The texts of the labels of the program's message boxes, read
        through the accessibility tree."""
        texts = []
        for app in self.walk.apps():
            for i in range(app.childCount):
                top = app.getChildAtIndex(i)
                if top is not None and top.getRoleName() in ("alert", "dialog"):
                    texts += [n.name for n in self.walk.nodes(top, role="label") if n.name]
        return " | ".join(texts)

    def take_boxes(self):
        """Closes the program's message boxes, keeping what each said; an
        internal text in one is a failure."""
        if not self.v.wid:
            return
        for box in self.v.other_windows():
            page = self.v.panel(0) if getattr(self.v, "panels", None) else "the start"
            text = wait_until(self.box_text, "the message box's text", 10)
            print(f"  message box on {page}: {text}", flush=True)
            if INTERNAL_TEXT.search(text):
                raise WalkFailure(f'a message box tells an internal text: "{text}"')
            self.boxes.setdefault(page, []).append(text)
            self.walk.key("Return", wid=box)
            wait_until(lambda b=box: b not in self.walk.windows(), "the message box to close", 10)

    # ----- the program --------------------------------------------------
    def start(self):
        v = self.v
        self.walk.start(self.path)
        v.wid = self.until(lambda: (self.walk.windows(pattern=TITLE_PATTERN) or [None])[0], f'the window "{TITLE}"')
        self.until(v.locate, "the window's status panels, tool bar, zoom box and page box")
        self.until(lambda: v.panel(0).startswith("Page "), "the status bar")

    def page_shown(self, pages):
        """The number of the page status panel 0 tells, 0 for another text."""
        m = re.fullmatch(rf"Page ([0-9]+) of {pages}", self.v.panel(0))
        return int(m.group(1)) if m else 0

    def close(self):
        """Escape ends the program with status 0; the screen before it is
        kept."""
        self.take_boxes()
        self.walk.screenshot(os.path.basename(self.path))
        self.v.key("Escape")
        try:
            status, out = self.walk.wait_exit(max(self.end - time.monotonic(), 0.1))
        except WalkFailure:
            raise WalkFailure(f"the program did not end on Escape within the bound of {BOUND:.0f} s")
        if status != 0:
            raise WalkFailure(f"Escape ended the program with {ended(status)}:\n{out}")

    # ----- the two kinds of file ---------------------------------------
    def cannot_load(self):
        """An empty window naming the file and the reason, no message box."""
        v = self.v
        self.start()
        self.until(lambda: v.panel(0) == "Page 0 of 0", 'status panel 0 to read "Page 0 of 0"')
        prefix = self.path + ": "
        self.until(lambda: v.panel(1).startswith(prefix) and v.panel(1)[len(prefix) :].strip(), "status panel 1 to name the file and the reason")
        reason = v.panel(1)[len(prefix) :]
        print(f"  reason: {reason}", flush=True)
        if INTERNAL_TEXT.search(reason):
            raise WalkFailure(f'status panel 1 tells an internal text: "{reason}"')
        if self.boxes:
            raise WalkFailure(f"a message box came up: {self.boxes}")
        v.no_other_window()
        self.close()

    def tolerated(self):
        """The report shows from page 1, status panel 1 empty or telling the
        damaged pages; Next
        brings every page into view, First and End show them again, and a
        page tells its damage in one message box at most, the first time."""
        v = self.v
        self.start()
        shown = self.until(lambda: re.fullmatch(r"Page 1 of ([1-9][0-9]*)", v.panel(0)), 'status panel 0 to read "Page 1 of N"')
        pages = int(shown.group(1))
        # A damaged page tells what is wrong on status panel 1, with its
        # page numbers, in words of the report rather than internal names.
        told = v.panel(1)
        if told and not PAGE_DAMAGE.match(told):
            raise WalkFailure(f'status panel 1 reads "{told}"')
        if told and INTERNAL_TEXT.search(told):
            raise WalkFailure(f'status panel 1 tells an internal text: "{told}"')
        # Pages side by side in a row come into view together: Next may go
        # past a page, but never stands still or goes back.
        page = 1
        while page < pages:
            v.press("Next")
            page = self.until(lambda p=page: self.page_shown(pages) > p and self.page_shown(pages), f"a page after page {page}")
        self.take_boxes()
        first = {page: list(texts) for page, texts in self.boxes.items()}
        for page, texts in first.items():
            if len(texts) > 1:
                raise WalkFailure(f"{len(texts)} message boxes on {page}: {texts}")
        v.press("First")
        self.until(lambda: self.page_shown(pages) == 1, "the first page")
        v.key("End")
        self.until(lambda: self.page_shown(pages) == pages, "the last page")
        self.take_boxes()
        if self.boxes != first:
            raise WalkFailure(f"the pages shown again brought more message boxes: {self.boxes}")
        self.close()


def steps(walk):
    failures = []
    for path in hostile_files():
        name = os.path.basename(path)
        case = Case(walk, path)
        began = time.monotonic()
        print(f"step: {name}", flush=True)
        try:
            case.cannot_load() if name.startswith("bad-") else case.tolerated()
        except WalkFailure as e:
            failures.append(f"{name}: {e}")
            print(f"  failed: {e}; screenshot {walk.screenshot(name + '-failed')}", flush=True)
        finally:
            walk.kill()
            print(f"  {time.monotonic() - began:.1f} s", flush=True)
    if failures:
        raise WalkFailure(f"{len(failures)} hostile files failed:\n" + "\n".join(failures))


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
