#!/usr/bin/env python3
"""The walk of a host program of the report library over templates of the
engine's corpus (tests/data/engine): the preview it shows has the template
behind it, so a click on a drill-down group prepares the report again with
the group open, the menu's "Collapse all" refreshes it closed, page settings
for all pages prepare it again on the new paper, and a link opens a detail
report in a tab of its own once the user agreed to load it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import screen  # noqa: E402
from kbowalk import WalkFailure, main, wait_until  # noqa: E402
from viewer import GREY, Viewer, expect, sample  # noqa: E402

# The colour of the links of detail_link.kbt on the screen.
LINK = "#C0E0FF"
# The left margin of the corpus's pages at 100 %: 10 mm.
MARGIN = 38


def template(walk, name):
    return sample(walk.opts.data, "tests", "data", "engine", name + ".kbt")


def dark(colour):
    """Whether an (r, g, b) colour is dark: text rather than paper."""
    return sum(colour) < 3 * 128


def first_sheet(v):
    """The first sheet's left edge, width, top and height on the screen; a
    sheet taller than the page area ends at the area's foot."""
    sheets = v.sheets(v.row(v.sheet_row()))
    if not sheets:
        raise WalkFailure("no sheet on the screen")
    left, width = sheets[0]
    x, y, w, h = v.walk.geometry(v.wid)
    # Up and down from the row that crossed it, above the status bar and the
    # horizontal scroll bar (the tool bar's glyphs hold the grey too).
    column = v.column(left + width // 2)[: y + h - 40]
    row = v.sheet_row()
    top = next((i + 1 for i in range(row, 0, -1) if column[i] == GREY), None)
    if top is None:
        raise WalkFailure("no sheet down the page area")
    bottom = next((i for i in range(row, len(column)) if column[i] == GREY), len(column))
    return left, width, top, bottom - top


def quiet(read):
    """Read as the condition of a wait: None while the sheet is away, as it
    may be a moment while the report is prepared again."""
    try:
        return read()
    except WalkFailure:
        return None


def text_lines(v):
    """The top of each line of text in the first 150 pixels right of the
    first sheet's left margin: rows with a dark pixel, grouped where rows
    without one part them."""
    left, _, sheet_top, height = first_sheet(v)
    # Inside the margins, clear of the sheet's outline.
    x, top = left + MARGIN, sheet_top + MARGIN // 2
    rows = set()
    for y, row in enumerate(screen.region(x, top, 150, height - MARGIN)):
        if any(dark(c) for c in row):
            rows.add(y)
    tops, last = [], None
    for y in sorted(rows):
        if last is None or y - last > 2:
            tops.append(top + y)
        last = y
    return x, tops


def settled_lines(v, count, what):
    """Waits for count lines of text and answers their tops."""
    wait_until(lambda: quiet(lambda: len(text_lines(v)[1]) == count), f"{what}: {count} lines of text")
    return text_lines(v)


def choose_from_menu(walk, v, x, y, index):
    """Item index of the page area's menu, opened by a right click at x, y."""
    # The menu opens under the pointer: Qt takes the next press only after
    # the pointer has moved.
    walk.move(x + 20, y + 100)
    walk.click(x, y, button=3)
    menu = v.new_window("the page area's menu")
    walk.key(*["Down"] * (1 + index), "Return")
    wait_until(lambda: menu not in walk.all_windows(), "the menu to close")


def drill_down(walk):
    # Three regions of four sales each; collapsed, each shows its header and
    # its footer, and the summary follows.
    v = Viewer(walk, "drilldown_collapsed")
    walk.step("start on the collapsed groups", lambda: (v.start(template(walk, "drilldown_collapsed")), v.wait_panel(0, "Page 1 of 1"), v.type_zoom("100")))

    def expand():
        x, tops = settled_lines(v, 7, "three headers, three footers and the summary")
        walk.click(x + 10, tops[0] + 5)
        settled_lines(v, 11, "the first group open, with its four sales")

    walk.step("a click on the first group's header opens it", expand)

    def collapse():
        x, tops = text_lines(v)
        choose_from_menu(walk, v, x + 300, tops[0] + 5, 0)
        settled_lines(v, 7, "every group closed again")

    walk.step('"Collapse all" in the menu closes it', collapse)

    def expand_all():
        x, tops = text_lines(v)
        choose_from_menu(walk, v, x + 300, tops[0] + 5, 1)
        settled_lines(v, 3 * 6 + 1, "every group open")

    walk.step('"Expand all" in the menu opens every group', expand_all)

    def landscape():
        # At 25 % the whole sheet is on the screen.
        v.type_zoom("25")
        _, width, _, height = first_sheet(v)
        expect(height > width, f"the sheet is {width} x {height} pixels before")
        v.press("Page Settings")
        box = walk.wait_window("Page Settings")
        for name in ("Landscape", "Apply to all pages"):
            button = wait_until(lambda n=name: walk.first(role="radio button", name=n), f'the choice "{name}"')
            walk.click(*v.center(button))
        ok = wait_until(lambda: walk.nodes(role="push button", name="OK"), "the OK button")
        walk.activate(box)
        walk.click(*v.center(ok[-1]))
        walk.wait_window_gone("Page Settings")
        # Prepared again on the new paper: every group still open.
        wait_until(lambda: quiet(lambda: first_sheet(v)[1] > first_sheet(v)[3]), "the sheet to be wider than high")
        v.type_zoom("100")
        settled_lines(v, 3 * 6 + 1, "the report prepared again, its groups open")

    walk.step("Page Settings, landscape for all pages, prepares the report again", landscape)
    walk.step("Escape asks whether to save the changed pages; No closes the window", lambda: v.close_unsaved("Escape"))


def link_rows(v):
    """The middle of each link's stretch down a column of the first sheet."""
    left, _, top, height = first_sheet(v)
    x = left + MARGIN + 300
    column = v.column(x)
    rows, start = [], None
    for y in range(top, top + height):
        if column[y] == LINK and start is None:
            start = y
        elif column[y] != LINK and start is not None:
            rows.append((x, (start + y) // 2))
            start = None
    return rows


def button_named(walk, caption):
    found = [n for n in walk.nodes(role="push button") if (n.name or "").replace("&", "") == caption]
    return found[0] if found else None


def detail_report(walk):
    v = Viewer(walk, "detail_link")
    walk.step("start on the rows that link to a detail report", lambda: (v.start(template(walk, "detail_link")), v.wait_panel(0, "Page 1 of 1"), v.type_zoom("100")))

    def open_detail():
        rows = wait_until(lambda: quiet(lambda: len(link_rows(v)) == 3 and link_rows(v)), "the three links")
        walk.click(*rows[1])
        box = v.new_window("the question whether to load the detail template")
        wait_until(lambda: walk.first(role="label", where=lambda n: "detail_target.kbt" in (n.name or "") and "run its script" in (n.name or "")) is not None, "the question to name the template")
        yes = wait_until(lambda: button_named(walk, "Yes"), 'the button "Yes"')
        walk.activate(box)
        walk.click(*v.center(yes))
        wait_until(lambda: box not in walk.all_windows(), "the question to close")
        wait_until(lambda: walk.first(role="page tab", name="Order details"), 'the tab "Order details"')

    walk.step("a link, once agreed, opens its detail report in a tab", open_detail)

    def order_two():
        # The second row's line number went into the detail's variable.
        v.find_text("Details of order 2")
        v.no_other_window()
        v.find_text("order 1")
        v.expect_box("Text not found")

    walk.step("the detail report shows the linked row's order", order_two)

    def refused():
        tabs = walk.nodes(role="page tab")
        walk.click(*v.center(tabs[0]))
        rows = wait_until(lambda: quiet(lambda: len(link_rows(v)) == 3 and link_rows(v)), "the three links again")
        walk.click(*rows[2])
        box = v.new_window("the question again")
        no = wait_until(lambda: button_named(walk, "No"), 'the button "No"')
        walk.activate(box)
        walk.click(*v.center(no))
        wait_until(lambda: box not in walk.all_windows(), "the question to close")
        expect(len(walk.nodes(role="page tab")) == len(tabs), "a tab opened although the user said No")

    walk.step("No to the question loads nothing", refused)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def steps(walk):
    drill_down(walk)
    detail_report(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
