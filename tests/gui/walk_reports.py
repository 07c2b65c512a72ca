#!/usr/bin/env python3
"""The walk of kobalo-viewer-qt over the sample reports made for it: a search
through ten pages, paging through 500 pages, and the links of a page followed
to another page and to the desktop's opener of web addresses."""

import os
import shlex
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import main, wait_until  # noqa: E402
from viewer import GREY, Viewer, expect, sample  # noqa: E402

# The word that stands on page 7 of ten_pages.kbv and nowhere else.
WORD = "quokka"
# How long the 500 pages may take from the program's start to their first page.
START_BOUND = 20.0
# The links of page 1 of links.kbv: their colours on the screen and the
# address of the web link.
PAGE_LINK = "#C0E0FF"
WEB_LINK = "#C0FFC0"
URL = "https://example.org/kobalo-walk"


def report(walk, name):
    return sample(walk.opts.data, "tests", "data", "kbv", name)


def search_ten_pages(walk):
    v = Viewer(walk)
    walk.step("start on ten pages", lambda: (v.start(report(walk, "ten_pages.kbv")), v.wait_panel(0, "Page 1 of 10")))

    def found():
        # The hit near the foot of page 7 is scrolled into view, and the
        # page in view becomes the current one.
        v.find_text(WORD)
        v.wait_panel(0, "Page 7 of 10")
        v.no_other_window()

    walk.step(f'Find "{WORD}": page 7 is shown', found)

    def again():
        v.focus_pages()
        walk.key("F3")
        v.expect_box("The end of the report was reached")
        expect(v.panel(0) == "Page 7 of 10", f'the view moved to "{v.panel(0)}"')

    walk.step("F3 past the only hit: the end of the report was reached", again)

    def nowhere():
        v.find_text("wombat")
        v.expect_box("Text not found")
        v.no_other_window()

    walk.step('Find a word on no page: "Text not found"', nowhere)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def page_through_500(walk):
    v = Viewer(walk)
    pages = "Page {} of 500"

    def start():
        began = time.monotonic()
        v.start(report(walk, "pages_500.kbv"))
        v.wait_panel(0, pages.format(1), timeout=START_BOUND)
        took = time.monotonic() - began
        expect(took <= START_BOUND, f"the first of 500 pages took {took:.1f} s to show")

    walk.step("start on 500 pages", start)

    def keys():
        v.focus_pages()
        for key, page in (("End", 500), ("Home", 1), ("ctrl+Next", 2)):
            walk.key(key)
            v.wait_panel(0, pages.format(page))

    walk.step("the keys End, Home and Ctrl+PgDn", keys)
    walk.step("250 typed into the page box", lambda: (v.type_page(250), v.wait_panel(0, pages.format(250))))

    def outline():
        # Chapter 47 begins on page 461.
        item = wait_until(lambda: v.node_named("Chapter 47"), 'the outline item "Chapter 47"')
        v.walk.click(*v.center(item))
        v.wait_panel(0, pages.format(461))

    walk.step("an outline item shows its page", outline)

    def below_page_number():
        """The colour of the first thumbnail 30 pixels below its top, three
        quarters across: beside and below its page number."""
        start, length = v.thumbnails()[0]
        column = v.column(start + length * 3 // 4)
        top = next(y for y in range(1, len(column)) if column[y - 1] == GREY and column[y] != GREY)
        return column[top + 30]

    def show_thumbnails():
        v.press("Thumbnails")
        wait_until(v.thumbnails, "the thumbnails")
        # The page number in a thumbnail's corner is small.
        wait_until(lambda: below_page_number() == "#FFFFFF", f"the thumbnail to be white below its page number (it is {below_page_number()})")

    walk.step("the Thumbnails button shows them", show_thumbnails)
    walk.step("the Thumbnails button hides them", lambda: (v.press("Thumbnails"), wait_until(lambda: not v.thumbnails(), "the thumbnails to hide")))
    for button, page in (("Last", 500), ("First", 1)):
        walk.step(f"the {button} button", lambda b=button, p=page: (v.press(b), v.wait_panel(0, pages.format(p))))
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def fake_opener(walk):
    """An xdg-open of the walk's own, which writes what it is given into a
    file: the program hands web addresses to the desktop's opener, which Qt
    finds as xdg-open on PATH. Answers its folder and its file."""
    folder = os.path.join(walk.home, "bin")
    opened = os.path.join(walk.home, "opened.txt")
    os.makedirs(folder)
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as f:
        part = shlex.quote(opened + ".part")
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > {part} && mv {part} {shlex.quote(opened)}\n')
    os.chmod(script, 0o755)
    return folder, opened


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


def link_centre(v, colour):
    """The centre of the link shown in colour on the page in view, found down
    a column of the sheet; None while it is not on the screen."""
    sheets = [start for start, length in v.sheets(v.row(v.sheet_row())) if length > 700]
    if not sheets:
        return None
    # The links start at the left margin and are 400 pixels wide at 100 %.
    x = sheets[0] + 300
    ys = [y for y, c in enumerate(v.column(x)) if c == colour]
    return (x, (ys[0] + ys[-1]) // 2) if ys else None


def follow_links(walk):
    v = Viewer(walk)
    folder, opened = fake_opener(walk)

    def start():
        path = os.environ["PATH"]
        os.environ["PATH"] = folder + os.pathsep + path
        try:
            v.start(report(walk, "links.kbv"))
        finally:
            os.environ["PATH"] = path
        v.wait_panel(0, "Page 1 of 4")

    walk.step("start on the links, with an opener of web addresses of the walk's own", start)

    def to_page():
        walk.click(*wait_until(lambda: link_centre(v, PAGE_LINK), "the link to page 3"))
        v.wait_panel(0, "Page 3 of 4")

    walk.step("the link to page 3 shows it", to_page)

    def to_web():
        v.press("First")
        v.wait_panel(0, "Page 1 of 4")
        walk.click(*wait_until(lambda: link_centre(v, WEB_LINK), "the link to the web"))
        wait_until(lambda: read(opened) == URL + "\n", f'the opener to be given {URL} (it has "{read(opened)}")')
        v.no_other_window()

    walk.step("the web link goes to the desktop's opener", to_web)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def steps(walk):
    search_ten_pages(walk)
    page_through_500(walk)
    follow_links(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
