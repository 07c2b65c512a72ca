#!/usr/bin/env python3
"""The printing walk, for either program: the bundled sample, then a report of
mixed papers, printed from the window through the print dialog to the
cups-pdf queue of the private CUPS server that test.sh starts; each print is
one job, whose PDF's pages and text are read back."""

import glob
import os
import re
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
    mixed = os.path.join(walk.opts.data, "tests", "data", "kbv", "mixed_paper.kbv")
    queue = os.environ.get("KBO_CUPS_QUEUE", "")
    # The queue's device, as CUPS reports it.
    where = "cups-pdf:/" + queue

    def print_all():
        v.press("Print")
        dialog = v.walk.wait_window("Print")
        # The dialog offers the default printer (the cups-pdf queue), says
        # where it prints, and all pages; OK prints.
        wait_until(lambda: v.walk.first(role="label", name=re.escape(where)), f'"Where:" to say "{where}"')
        ok = wait_until(lambda: v.walk.nodes(role="push button", name="OK"), "the OK button of the print dialog")
        v.walk.activate(dialog)
        v.walk.click(*v.center(ok[-1]))
        v.walk.wait_window_gone("Print")

    def printed(name, before):
        """The one PDF the queue made of the job (cups-pdf names it after the
        job's title, the report's name; other tests print to the same queue):
        one Print is one job."""

        def finished():
            # Once the queue has no job waiting, every job of the print is done.
            if subprocess.run(["lpstat", "-o", queue], capture_output=True, text=True).stdout.strip():
                return None
            paths = set(glob.glob(os.path.join(folder, f"*{name}*.pdf"))) - before
            return paths if paths and all(pdf_pages(p) > 0 for p in paths) else None

        paths = wait_until(finished, "the printed PDF in the cups-pdf folder", timeout=90)
        if len(paths) != 1:
            raise WalkFailure(f"the print made {len(paths)} jobs: {sorted(paths)}")
        return paths.pop()

    before = set(glob.glob(os.path.join(folder, "*.pdf")))

    def start():
        v.start(sample)
        v.wait_panel(0, "Page 1 of 3")

    walk.step("start on the bundled sample", start)
    walk.step("Print, all pages, to the default queue", print_all)

    def expect_job(name, pages, words, sizes=None):
        """The job's PDF has that many pages (on those sheets) and the words."""
        path = printed(name, before)
        count = pdf_pages(path)
        if count != pages:
            raise WalkFailure(f"{path} has {count} pages, not {pages}")
        if sizes is not None and pdf_sizes(path, pages) != sizes:
            raise WalkFailure(f"{path} has the sheets {pdf_sizes(path, pages)}, not {sizes}")
        text = pdf_text(path)
        for word in words:
            if word not in text:
                raise WalkFailure(f'{path} lacks "{word}"')
        v.no_other_window()

    def read_back():
        expect_job("Invoices", 3, ("INVOICE 1001", "INVOICE 1002"), ["595 x 842 pts (A4)"] * 3)

    walk.step("the PDF has the report's three pages and their text", read_back)

    def outside_the_report():
        """Pages 4-5 of a three-page report: OK says that no page is in the
        range and leaves the dialog open to correct it; Cancel prints
        nothing."""
        jobs = set(glob.glob(os.path.join(folder, "*.pdf")))
        v.press("Print")
        dialog = v.walk.wait_window("Print")
        pages = wait_until(lambda: v.walk.first(role="radio button", name="Pages:"), 'the choice "Pages:"')
        v.walk.click(*v.center(pages))
        # The choice puts the caret into the range field.
        v.walk.type("4-5")
        ok = wait_until(lambda: v.walk.nodes(role="push button", name="OK"), "the OK button of the print dialog")
        v.walk.click(*v.center(ok[-1]))
        said = "The report has no page in the range"
        box = wait_until(lambda: ([w for w in v.walk.windows() if w not in (v.wid, dialog)] or [None])[0], "a message box")
        wait_until(lambda: v.walk.first(role="label", where=lambda n: said in (n.name or "")) is not None, f'the box to say "{said}"')
        v.walk.key("Return", wid=box)
        wait_until(lambda: box not in v.walk.windows(), "the message box to close")
        if dialog not in v.walk.windows():
            raise WalkFailure("the print dialog closed on a range outside the report")
        cancel = wait_until(lambda: v.walk.nodes(role="push button", name="Cancel"), "the Cancel button")
        v.walk.activate(dialog)
        v.walk.click(*v.center(cancel[-1]))
        v.walk.wait_window_gone("Print")
        if subprocess.run(["lpstat", "-o", queue], capture_output=True, text=True).stdout.strip():
            raise WalkFailure("a job is waiting after the print was cancelled")
        made = set(glob.glob(os.path.join(folder, "*.pdf"))) - jobs
        if made:
            raise WalkFailure(f"the cancelled print made {sorted(made)}")
        v.no_other_window()

    walk.step("Print pages 4-5 of three: the dialog says so and stays open; Cancel prints nothing", outside_the_report)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))

    def start_mixed():
        before.update(glob.glob(os.path.join(folder, "*.pdf")))
        v.start(mixed)
        v.wait_panel(0, "Page 1 of 4")

    walk.step("start on the report of mixed papers", start_mixed)
    walk.step("Print it to the default queue", print_all)

    def read_back_mixed():
        expect_job("Mixed_paper", 4, ("A4: 210 x 297 mm", "A5Landscape", "Letter", "Custom"))

    walk.step("its four pages of four papers are one job", read_back_mixed)
    walk.step("Escape closes it", lambda: v.close_by("Escape"))


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
