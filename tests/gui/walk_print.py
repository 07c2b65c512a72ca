#!/usr/bin/env python3
"""The printing walk, for either program: the bundled sample printed from its
window through the print dialog to the cups-pdf queue of the private CUPS
server that test.sh starts; the PDF's pages and text are read back."""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import SKIP, WalkFailure, main, wait_until  # noqa: E402
from viewer import Viewer  # noqa: E402


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True).stdout


def pdf_pages(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return 0


def pdf_sizes(path, pages):
    """The size of each page as pdfinfo names it ("595 x 842 pts (A4)")."""
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", str(pages), path], capture_output=True, text=True).stdout
    return [line.split("size:", 1)[1].strip() for line in out.splitlines() if line.startswith("Page ") and " size:" in line]


def steps(walk):
    folder = os.environ.get("KBO_CUPS_PDF_OUT")
    if not folder:
        print("walk skipped: " + os.environ.get("KBO_CUPS_SKIP_REASON", "KBO_CUPS_PDF_OUT is not set (no CUPS server)"))
        sys.exit(SKIP)
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")
    before = set(glob.glob(os.path.join(folder, "*.pdf")))

    def start():
        v.start(sample)
        v.wait_panel(0, "Page 1 of 3")

    walk.step("start on the bundled sample", start)

    def print_all():
        v.press("Print")
        dialog = v.walk.wait_window("Print")
        # The dialog offers the default printer (the cups-pdf queue) and all
        # pages; OK prints.
        ok = wait_until(lambda: v.walk.nodes(role="push button", name="OK"), "the OK button of the print dialog")
        v.walk.activate(dialog)
        v.walk.click(*v.center(ok[-1]))
        v.walk.wait_window_gone("Print")

    walk.step("Print, all pages, to the default queue", print_all)

    def read_back():
        def finished():
            # cups-pdf names the file after the job, whose title is the
            # report's name; other tests print to the same queue.
            for path in set(glob.glob(os.path.join(folder, "*Invoices*.pdf"))) - before:
                if pdf_pages(path) > 0:
                    return path
            return None

        path = wait_until(finished, "the printed PDF in the cups-pdf folder", timeout=90)
        pages = pdf_pages(path)
        if pages != 3:
            raise WalkFailure(f"{path} has {pages} pages, not 3")
        sizes = pdf_sizes(path, pages)
        if sizes != ["595 x 842 pts (A4)"] * 3:
            raise WalkFailure(f"{path} has the sheets {sizes}, not three A4")
        text = pdf_text(path)
        for word in ("INVOICE 1001", "INVOICE 1002"):
            if word not in text:
                raise WalkFailure(f'{path} lacks "{word}"')
        v.no_other_window()

    walk.step("the PDF has the report's three pages and their text", read_back)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
