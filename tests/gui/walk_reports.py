#!/usr/bin/env python3
"""The walk of kobalo-viewer-qt over the sample reports made for it: a search
through ten pages, paging through 500 pages, the links of a page followed
to another page and to the desktop's opener of web addresses, and the links
that ask first: Return on their question opens nothing."""

import os
import shlex
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import main, wait_until  # noqa: E402
from designer import extents, screen_region  # noqa: E402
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
# The links of its page 2 that ask first: a mail address that names a file
# to attach, a file, and the detail template "detail.kbt" beside the report.
MAIL_LINK = "#FFC0C0"
MAIL = "mailto:someone@example.org?subject=Walk&attach=/etc/hostname"
FILE_LINK = "#FFFFC0"
DETAIL_LINK = "#FFC0FF"
DETAIL = '<?xml version="1.0"?><TkboReport><TkboReportPage Name="Page1"/></TkboReport>'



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
    """An xdg-open of the walk's own, which adds what it is given to a file,
    a line a call: the program hands addresses and files to the desktop's
    opener, which Qt finds as xdg-open on PATH. Answers its folder and its
    file."""
    folder = os.path.join(walk.home, "bin")
    opened = os.path.join(walk.home, "opened.txt")
    os.makedirs(folder)
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> {shlex.quote(opened)}\n')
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
    # The report and the detail template of its link, in a folder of the walk's own.
    links = os.path.join(walk.home, "links.kbv")
    shutil.copy(report(walk, "links.kbv"), links)
    with open(os.path.join(walk.home, "detail.kbt"), "w") as f:
        f.write(DETAIL)

    def start():
        path = os.environ["PATH"]
        os.environ["PATH"] = folder + os.pathsep + path
        try:
            v.start(links)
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

    def question(colour, what, says):
        """Clicks the link of page 2 shown in colour: the question that comes
        up says says. Answers the question's window."""
        v.press("First")
        v.wait_panel(0, "Page 1 of 4")
        v.press("Next")
        v.wait_panel(0, "Page 2 of 4")
        walk.click(*wait_until(lambda: link_centre(v, colour), what))
        box = v.new_window(f"the question before {what}")
        wait_until(lambda: walk.first(role="label", where=lambda n: says in (n.name or "")) is not None, f'the question to say "{says}"')
        return box

    def detail_tab():
        # The status bar names a link's value (the tab's name) too.
        return walk.nodes(role="page tab", name="Details")

    def returned(colour, what, says):
        """Return on the question: it closes, and the window goes on (the
        Next button answers) with nothing opened."""
        box = question(colour, what, says)
        walk.key("Return", wid=box)
        wait_until(lambda: box not in walk.all_windows(), "the question to close")
        v.press("Next")
        v.wait_panel(0, "Page 3 of 4")
        v.no_other_window()
        expect(read(opened) == URL + "\n", f'the opener was given more than the web link: "{read(opened)}"')
        expect(not detail_tab(), "a tab of the detail report opened")

    def yes(box):
        button = wait_until(lambda: walk.nodes(role="push button", name="Yes"), "the Yes button of the question")
        walk.click(*v.center(button[-1]))
        wait_until(lambda: box not in walk.all_windows(), "the question to close")

    for colour, what, says in (
        (MAIL_LINK, "the mail link naming a file", f'Open "{MAIL}"'),
        (FILE_LINK, "the link to a file", 'Open "/etc/hostname"'),
        (DETAIL_LINK, "the link to a detail template", "Load the report template"),
    ):
        walk.step(f"Return on the question before {what} opens nothing", lambda c=colour, w=what, q=says: returned(c, w, q))

    def mail_yes():
        # The opener sees what Yes opens: Return above gave it nothing.
        yes(question(MAIL_LINK, "the mail link naming a file", f'Open "{MAIL}"'))
        wait_until(lambda: read(opened) == URL + "\n" + MAIL + "\n", f'the opener to be given the mail link (it has "{read(opened)}")')

    walk.step("Yes on the question before the mail link opens it", mail_yes)

    def detail_yes():
        yes(question(DETAIL_LINK, "the link to a detail template", "Load the report template"))
        wait_until(detail_tab, "the tab of the detail report")

    walk.step("Yes on the question before the detail template shows it in a tab", detail_yes)

    def close_glyph():
        """A click on the right part of the detail tab's close glyph, where
        it is drawn, closes the tab."""
        tab = wait_until(detail_tab, "the tab of the detail report")[0]
        tx, ty, tw, th = extents(tab)
        # What the bar shows of the tab: the tab may reach below it.
        bx, by, bw, bh = extents(tab.parent)
        top, bottom = max(ty, by) + 2, min(ty + th, by + bh) - 1
        # The glyph is the first ink from the tab's left, up to the gap
        # before the caption.
        rows = screen_region(tx + 3, top, tw - 6, bottom - top)
        counts = {}
        for row in rows:
            for c in row:
                counts[c] = counts.get(c, 0) + 1
        background = max(counts, key=counts.get)
        columns = [x for x in range(len(rows[0]))
                   if any(sum(abs(a - b) for a, b in zip(row[x], background)) > 150 for row in rows)]
        expect(columns, "nothing drawn on the tab")
        glyph = [columns[0]]
        for x in columns[1:]:
            if x - glyph[-1] > 2:
                break
            glyph.append(x)
        walk.click(tx + 3 + glyph[-1] - 1, (top + bottom) // 2)
        wait_until(lambda: not detail_tab(), "the detail tab to close")

    walk.step("a click on the right of the tab's close glyph closes the tab", close_glyph)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def steps(walk):
    search_ten_pages(walk)
    page_through_500(walk)
    follow_links(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
