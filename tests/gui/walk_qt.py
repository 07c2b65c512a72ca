#!/usr/bin/env python3
"""The walk of kobalo-viewer-qt: what a user does in its window, each step
checked on the screen."""

import glob
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, settled, wait_until, xdotool  # noqa: E402
from viewer import FRAME, GREY, TITLE, Viewer, expect  # noqa: E402
from view_steps import outline_menu, walk_the_view  # noqa: E402

COMMANDS = ("Print", "Save", "Find", "Page Settings")


def start_without_file(walk):
    v = Viewer(walk)

    def check():
        v.start()
        expect(walk.windows(TITLE), "no window titled " + TITLE)
        wait_until(v.maximized, "the window to open maximized")
        v.wait_panel(0, "Page 0 of 0")
        expect(v.page_box() == "0", f'the page box reads "{v.page_box()}"')
        for name in COMMANDS:
            expect(not v.enabled(name), f"{name} is enabled with no report")
        expect(v.enabled("Open"), "Open is disabled")
        expect(v.panel(1) == "", f'status panel 1 reads "{v.panel(1)}"')
        v.no_other_window()

    walk.step("start without a file", check)

    def greyed_keys():
        # A dialog of Ctrl+S or Ctrl+P would take the Ctrl+O typed after
        # them: Open's dialog coming up shows that neither opened one.
        v.focus_pages()
        walk.key("ctrl+s", "ctrl+p", "ctrl+o")
        box = walk.wait_window("Open")
        others = v.other_windows()
        expect(others == [box], f"windows shown: {[walk.window_texts(w) for w in others]}")
        walk.key("Escape", wid=box)
        wait_until(lambda: box not in walk.all_windows(), "the Open dialog to close")
        v.no_other_window()

    walk.step("Ctrl+S and Ctrl+P do nothing while their buttons are greyed; Ctrl+O opens", greyed_keys)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def start_with_missing_file(walk):
    v = Viewer(walk)
    missing = os.path.join(walk.home, "no-such-report.kbv")

    def check():
        v.start(missing)
        v.wait_panel(0, "Page 0 of 0")
        v.wait_panel(1, missing + ": File not found")
        v.no_other_window()

    walk.step("start with a missing file", check)

    def close():
        v.press("Close")
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the program ended with status {rc}: {out[-2000:]}")

    walk.step("the Close button closes the window", close)


def start_with_broken_file(walk):
    """A file that is no prepared report: the window opens empty and says
    why in its status bar, with no message box."""
    v = Viewer(walk)
    broken = os.path.join(walk.home, "broken.kbv")
    with open(broken, "wb") as f:
        f.write(b"<preparedreport><previewpages><page0>")

    def check():
        v.start(broken)
        v.wait_panel(0, "Page 0 of 0")
        wait_until(lambda: v.panel(1).startswith(broken + ": ") and len(v.panel(1)) > len(broken) + 2, "the reason in status panel 1")
        v.no_other_window()

    walk.step("start with a broken file", check)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def walk_the_sample(walk):
    """The program started as ./run.sh starts it, on the bundled sample."""
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")

    def start():
        v.start(sample)
        wait_until(v.maximized, "the window to open maximized")
        v.wait_panel(0, "Page 1 of 3")
        expect(v.title_now() == "sample.kbv - " + TITLE, f'the window is titled "{v.title_now()}"')
        expect(v.page_box() == "1", f'the page box reads "{v.page_box()}"')
        expect(v.zoom_text() == "100%", f'the zoom box reads "{v.zoom_text()}"')
        for name in COMMANDS + ("Open",):
            expect(v.enabled(name), f"{name} is disabled with a report")
        # A4 at 100 %: a sheet 794 pixels wide, framed as the current page.
        wait_until(lambda: abs(v.sheet_width(v.sheet_row()) - 794) <= 5, "an A4 sheet at 100 %")
        expect(FRAME in v.row(v.sheet_row()), "the current page has no frame")
        v.no_other_window()

    walk.step("start on the bundled sample", start)

    for button, panel in (("Next", 2), ("Last", 3), ("Prior", 2), ("First", 1)):
        walk.step(f"the {button} button", lambda b=button, p=panel: (v.press(b), v.wait_panel(0, f"Page {p} of 3")))

    walk.step("a page number typed into the page box", lambda: (v.type_page(3), v.wait_panel(0, "Page 3 of 3")))

    def zoom(button, text):
        v.press(button)
        v.wait_zoom(text)

    walk.step("Zoom In", lambda: zoom("Zoom In", "125%"))
    walk.step("Zoom Out", lambda: zoom("Zoom Out", "100%"))

    def typed_zoom():
        v.type_zoom("50")
        wait_until(lambda: abs(v.sheet_width(v.sheet_row()) - 397) <= 5, "an A4 sheet at 50 %")

    walk.step("a zoom typed into the zoom box", typed_zoom)

    def full_screen():
        v.press("Full Screen")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in v.state(), "full screen")
        v.key("F11")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in v.state(), "full screen to end")
        wait_until(v.maximized, "the window to be maximized again")

    walk.step("full screen, left with F11", full_screen)
    walk.step("a zoom of 100 % typed", lambda: v.type_zoom("100"))

    def keys():
        v.focus_pages()
        for keys_, page in (("End", 3), ("Home", 1), ("ctrl+Next", 2), ("ctrl+Prior", 1)):
            walk.key(keys_)
            v.wait_panel(0, f"Page {page} of 3")

    walk.step("the keys End, Home, Ctrl+PgDn and Ctrl+PgUp", keys)

    def wheel():
        x, y, w, h = v.walk.geometry(v.wid)
        walk.wheel(x + w // 2, y + h // 2, up=False, count=60)
        wait_until(lambda: v.panel(0) != "Page 1 of 3", "the wheel to scroll to the next page")
        walk.wheel(x + w // 2, y + h // 2, up=True, count=120)
        v.wait_panel(0, "Page 1 of 3")
        walk.wheel(x + w // 2, y + h // 2, up=True, count=1, modifier="ctrl")
        wait_until(lambda: v.zoom_text() != "100%", "Ctrl+wheel to zoom")
        v.type_zoom("100")

    walk.step("the wheel scrolls, Ctrl+wheel zooms", wheel)

    def outline():
        item = wait_until(lambda: v.node_named("Invoice 1002"), 'the outline item "Invoice 1002"')
        v.walk.click(*v.center(item))
        v.wait_panel(0, "Page 3 of 3")
        # The outline is the white strip at the window's left; without it the
        # page area's grey reaches the edge.
        x, y, w, h = v.walk.geometry(v.wid)
        v.press("Outline")
        wait_until(lambda: v.pixel(x + 20, y + h // 2) == GREY, "the outline to hide")
        v.press("Outline")
        wait_until(lambda: v.pixel(x + 20, y + h // 2) == "#FFFFFF", "the outline to show again")

    walk.step("the outline: an item shows its page, the button hides and shows it", outline)

    def thumbnails():
        # The thumbnails replace the outline at the left: small sheets on grey.
        v.press("Thumbnails")
        wait_until(v.thumbnails, "the thumbnails")
        v.press("Thumbnails")
        wait_until(lambda: not v.thumbnails(), "the thumbnails to hide")
        x, y, w, h = v.walk.geometry(v.wid)
        v.press("Outline")
        wait_until(lambda: v.pixel(x + 20, y + h // 2) == "#FFFFFF", "the outline to show again")

    walk.step("the thumbnails come and go", thumbnails)

    def link():
        # "Totals" on page 1 (598, 73 pixels into the sheet at 100 %) links
        # to the anchor on page 2.
        v.press("First")
        v.wait_panel(0, "Page 1 of 3")
        x, y, w, h = v.walk.geometry(v.wid)
        left = min(start for start, length in v.sheets(v.row(v.sheet_row())) if length > 700)
        column = v.column(left + 300)
        top = next(i for i in range(y + 1, len(column)) if column[i - 1] == GREY and column[i] != GREY)
        v.walk.click(left + 598, top + 73)
        v.wait_panel(0, "Page 2 of 3")

    walk.step("a link to an anchor shows its page", link)

    def search():
        v.press("First")
        v.wait_panel(0, "Page 1 of 3")
        v.find_text("no such words anywhere")
        v.expect_box("Text not found")
        # The one hit, on page 3, is scrolled into view: the view leaves page 1.
        v.find_text("Replaces 0998")
        wait_until(lambda: v.panel(0) != "Page 1 of 3", "the hit to be scrolled into view")
        v.focus_pages()
        walk.key("F3")
        v.expect_box("The end of the report was reached")

    walk.step("Find: a hit shows its page, F3 past the last says the end was reached", search)

    def right_click():
        # On the grey left of the sheet; the menu opens to the lower right and
        # covers the grey there.
        x, y, w, h = v.walk.geometry(v.wid)
        at = (x + 250, y + h // 2)
        expect(v.pixel(at[0] + 20, at[1] + 10) == GREY, "no grey left of the sheet")
        walk.click(*at, button=3)
        wait_until(lambda: v.pixel(at[0] + 20, at[1] + 10) != GREY, "the right-click menu")
        walk.key("Escape")
        wait_until(lambda: v.pixel(at[0] + 20, at[1] + 10) == GREY, "the menu to close")
        expect(v.walk.running(), "Escape on the menu closed the program")
        # The menu's last item is the tool bar's full-screen command. Qt
        # takes the next menu only after the pointer has moved away.
        walk.move(x + w // 2, y + h // 2)
        walk.click(*at, button=3)
        menu = v.new_window("the right-click menu again")
        walk.key("Up", "Return")
        wait_until(lambda: menu not in walk.all_windows(), "the menu to close")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in v.state(), "full screen from the menu")
        v.key("F11")
        wait_until(v.maximized, "the window to be maximized again")

    walk.step("the right-click menu: Escape leaves it, its last item is full screen", right_click)

    def escape_full_screen():
        v.key("F11")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in v.state(), "full screen")
        v.key("Escape")
        wait_until(v.maximized, "Escape to leave full screen")
        expect(v.walk.running(), "Escape in full screen ended the program")

    walk.step("Escape in full screen leaves full screen, not the program", escape_full_screen)
    walk_the_view(walk, v)

    def open_after_a_change():
        # The page settings of the view's steps changed the pages.
        v.focus_pages()
        walk.key("ctrl+o")
        box = v.new_window("the save question")
        asks = lambda: walk.first(role="label", name=re.escape("Save changes to sample.kbv?")) is not None
        wait_until(asks, 'the box to ask "Save changes to sample.kbv?"')
        walk.key("Escape", wid=box)
        wait_until(lambda: box not in walk.all_windows(), "the question to close")
        # Cancel: no file dialog, the same pages.
        time.sleep(0.5)
        v.no_other_window()
        v.wait_panel(0, "Page 1 of 3")

    walk.step("Ctrl+O after a change asks whether to save it first; Cancel keeps the report", open_after_a_change)
    open_and_save(v)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def dialog_button(v, box, name):
    """The push button name inside the window box."""
    import pyatspi

    x, y, w, h = v.walk.geometry(box)
    for n in v.walk.nodes(role="push button", name=name):
        e = n.queryComponent().getExtents(0)
        # GTK makes the button sensitive only once it has seen the name.
        if x <= e.x < x + w and y <= e.y < y + h and n.getState().contains(pyatspi.STATE_SENSITIVE):
            return n
    return None


def name_box_text(v, title):
    """The text of the focused text box of the window titled title, None
    while no text box there has the keys."""
    import pyatspi

    for top in v.walk.top_levels(title):
        for n in v.walk.nodes(top, role="text"):
            try:
                if n.getState().contains(pyatspi.STATE_FOCUSED):
                    return n.queryText().getText(0, -1)
            except Exception:
                continue
    return None


def file_dialog(v, title, path, accept, native):
    """Names path in the file dialog titled title and accepts it: Return in
    Qt's own dialog; in GTK's native one (native) its button accept, as
    Return in its name box may only take a completion."""
    box = v.walk.wait_window(title, timeout=30)
    v.walk.activate(box)
    # The dialog starts with its file name box focused; Save As fills it
    # with the open file's name, which the path replaces.
    if accept == "Save":
        time.sleep(0.5)
        v.walk.key("ctrl+a")
    v.walk.type(path)
    if native:
        button = wait_until(lambda: dialog_button(v, box, accept), f'the button "{accept}" of the file dialog to take a click', 30)
        v.walk.click(*v.center(button))
        wait_until(lambda: box not in v.walk.all_windows(), "the file dialog to close", 30)
        return
    # Qt's dialog fills its list in after it shows, and on a loaded machine
    # it was seen to empty its name box under the keys as it did, leaving
    # its completion list open: Return then took nothing or only closed the
    # list. While the dialog stays open, its name box (read only then, never
    # between the keys and Return) gets the name again where it lost it,
    # and Return again.
    for _ in range(3):
        v.walk.key("Return")
        try:
            wait_until(lambda: box not in v.walk.all_windows(), "the file dialog to close", 10)
            return
        except WalkFailure:
            held = name_box_text(v, title)
            if box not in v.walk.all_windows():
                return
            if held is None:
                raise WalkFailure(f'the file dialog "{title}" stayed open with no name box focused')
            if held != path:
                print(f'  the name box of "{title}" held "{held}": the name typed again', flush=True)
                v.walk.key("ctrl+a")
                v.walk.type(path)
    raise WalkFailure(f'the file dialog "{title}" stayed open with "{name_box_text(v, title)}" in its name box')


def open_file(v, path, pages, native=False):
    v.press("Open")
    file_dialog(v, "Open", path, "Open", native)
    v.wait_panel(0, f"Page 1 of {pages}", timeout=30)
    title = os.path.basename(path) + " - " + TITLE
    wait_until(lambda: v.title_now() == title, f'the window to be titled "{title}" (it is "{v.title_now()}")')


def save_file(v, path, native=False):
    v.press("Save")
    # The save menu is a window of its own; its first item, "Prepared
    # Report...", is the one that asks for a file name.
    menu = v.new_window("the save menu")
    v.walk.key("Down", "Return")
    wait_until(lambda: menu not in v.walk.all_windows(), "the save menu to close")
    file_dialog(v, "Save As", path, "Save", native)
    wait_until(lambda: os.path.exists(path), f"the saved file {path}", timeout=30)


def scroll_to_the_foot(v):
    """On mixed_paper.kbv at 80 % the last row holds the Letter page beside
    the shorter custom page: the keys, the wheel and the scroll bar each
    bring the Letter page's foot into view."""
    walk = v.walk
    # The Letter page at 80 %, in screen pixels.
    letter_width = round(816 * 0.8)

    def area_bottom():
        """The page area's lowest row: the grey right of every sheet (a row
        keeps more than 20 pixels of it before the scroll bar) ends there."""
        x, y, w, h = walk.geometry(v.wid)
        column = v.column(x + w - 30)
        return max(i for i, c in enumerate(column) if c == GREY)

    def letter_column():
        bottom = area_bottom()
        sheets = [(s, n) for s, n in v.sheets(v.row(bottom - 100)) if abs(n - letter_width) <= 6]
        return (sheets[0][0] + sheets[0][1] // 2, bottom) if sheets else None

    def foot_shown():
        """The Letter sheet ends above the page area's foot, grey below it."""
        found = letter_column()
        if not found:
            return False
        x, bottom = found
        column = v.column(x)
        return column[bottom - 4] == GREY and column[bottom - 20] != GREY

    def at_the_top():
        v.focus_pages()
        walk.key("Home")
        v.wait_panel(0, "Page 1 of 4")
        settled(lambda: v.column(walk.geometry(v.wid)[0] + 300), "the view at the top")
        expect(not foot_shown(), "the Letter page's foot shows at the top")

    def keys():
        v.type_zoom("80")
        at_the_top()
        walk.key("End")
        v.wait_panel(0, "Page 4 of 4")
        for _ in range(3):
            walk.key("Next")
        wait_until(foot_shown, "End and PgDn to show the Letter page's foot")

    def wheel():
        at_the_top()
        x, y, w, h = walk.geometry(v.wid)
        walk.wheel(x + w // 2, y + h // 2, up=False, count=200)
        wait_until(foot_shown, "the wheel to show the Letter page's foot")

    def scroll_bar():
        at_the_top()
        x, y, w, h = walk.geometry(v.wid)
        # The page area's bar stands at the window's right edge.
        bars = [b.queryComponent().getExtents(0) for b in walk.nodes(role="scroll bar")]
        bars = [e for e in bars if e.height > e.width > 0 and e.x + e.width >= x + w - 2]
        expect(bars, "no vertical scroll bar at the page area's right")
        bx, by, bw, bh = bars[0].x, bars[0].y, bars[0].width, bars[0].height
        # Clicks in the bar's trough, above its lower end, page down.
        for _ in range(20):
            walk.click(bx + bw // 2, by + bh - 30)
            settled(lambda: v.column(x + w // 2), "the view after a click on the scroll bar")
            if foot_shown():
                return
        raise WalkFailure("clicks on the scroll bar did not show the Letter page's foot")

    walk.step("at 80 %, End and PgDn show the foot of the last row's Letter page", keys)
    walk.step("the wheel shows the foot of the last row's Letter page", wheel)
    walk.step("the scroll bar shows the foot of the last row's Letter page", scroll_bar)
    walk.step("a zoom of 100 % typed", lambda: v.type_zoom("100"))


def open_and_save(v, native=False):
    """Open and Save through the program's file dialogs (GTK's when native):
    the report saved and opened again shows the same pages and texts."""
    walk = v.walk
    saved = os.path.join(walk.home, "saved.kbv")
    other = os.path.join(walk.opts.data, "tests", "data", "kbv", "mixed_paper.kbv")

    walk.step("Save as a prepared report", lambda: save_file(v, saved, native))
    walk.step("Open another report", lambda: open_file(v, other, 4, native))
    scroll_to_the_foot(v)

    def reopen():
        open_file(v, saved, 3, native)
        wait_until(lambda: v.node_named("Invoice 1002"), 'the outline item "Invoice 1002"')
        # The one hit, on page 3, is scrolled into view.
        v.find_text("Replaces 0998")
        wait_until(lambda: v.panel(0) != "Page 1 of 3", "the hit to be scrolled into view")
        v.no_other_window()

    walk.step("Open the saved report: the same pages and texts", reopen)

    def open_empty():
        empty = os.path.join(walk.home, "empty.kbv")
        open(empty, "wb").close()
        shown = v.panel(0)
        v.press("Open")
        file_dialog(v, "Open", empty, "Open", native)
        v.expect_box(empty + ": Invalid file format")
        v.wait_panel(0, shown)
        expect(v.title_now() == "saved.kbv - " + TITLE, f'the window is titled "{v.title_now()}"')
        v.no_other_window()

    walk.step("Open an empty file: the box names it, the report stays", open_empty)


def restart_keeps_layout(walk):
    """The viewer keeps its window layout in its settings file: the window
    opens where the file puts it, and where the user left it."""
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")

    def settings_file():
        # The windows closed before wrote it into the walk's own home.
        found = glob.glob(os.path.join(walk.home, "config", "**", "kb5.ini"), recursive=True)
        expect(len(found) == 1, f"settings files: {found}")
        return found[0]

    def opens_from_the_file():
        with open(settings_file(), "w") as f:
            f.write("[Form5.TkboPreviewForm]\nLeft=120\nTop=90\nWidth=900\nHeight=650\nMaximized=0\nVisible=1\n")
        v.start(sample)
        wait_until(lambda: not v.maximized(), "the window to open as saved, not maximized")
        wait_until(lambda: walk.geometry(v.wid)[2:] == (900, 650), "the saved size")
        # Left and top are the frame's; the inside lies within its border.
        x, y, _, _ = walk.geometry(v.wid)
        expect(120 <= x <= 130 and 90 <= y <= 130, f"the window's inside at {x}, {y}: its frame is not at 120, 90")

    walk.step("the window opens where the settings file puts it", opens_from_the_file)

    def restarted():
        xdotool("windowsize", "--sync", v.wid, "1000", "700", check=False)
        xdotool("windowmove", "--sync", v.wid, "60", "50", check=False)
        wait_until(lambda: walk.geometry(v.wid)[2:] == (1000, 700), "the window to take its new size")
        left = walk.geometry(v.wid)
        v.close_by("Escape")
        v.start(sample)
        wait_until(lambda: walk.geometry(v.wid)[2:] == (1000, 700), "the size it was left with")
        # Where it was left, give or take the window manager's frame.
        got = walk.geometry(v.wid)
        expect(all(abs(g - w) <= 25 for g, w in zip(got[:2], left[:2])), f"the restarted window at {got}, left at {left}")
        expect(not v.maximized(), "the restarted window is maximized")

    walk.step("moved, resized, closed and restarted: the window keeps its size and place", restarted)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def start_with_more_files(walk):
    """Files past the first are named in the status bar and not opened; the
    file opened, named again by another path, is not among them."""
    v = Viewer(walk)
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")
    other = os.path.join(walk.home, "other.kbv")
    again = os.path.join(os.path.dirname(sample), ".", "sample.kbv")

    def check():
        v.start(sample, other, again)
        v.wait_panel(0, "Page 1 of 3")
        v.wait_panel(1, f"One file at a time: {other} not opened")
        v.no_other_window()

    walk.step("start with three files, the one opened named twice", check)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


# What repeated_damage.kbv spoils, as the status line tells it once every
# page was shown.
DAMAGE = [
    "Pages 2, 7: The picture Picture1 is not shown: The picture of 10000 x 10000 pixels has more than the 40 million a picture may have",
    'Pages 4, 5: Memo1 is shown without its Left "twelve", which cannot be read',
    'Pages 4, 9: An object of the page is of no kind this program knows ("TkboNoSuchView"); the page is shown without it',
    "Page 8: The file lacks the template page the page is built on; it shows as a blank sheet",
]


def damaged_pages(walk):
    """A file whose damage repeats on other pages: once every page was shown
    the status line names each reason with all its pages; it stays when the
    mouse goes over a page, and the mouse over the status line shows the
    whole text, a reason a line."""
    v = Viewer(walk)
    report = os.path.join(walk.opts.data, "tests", "data", "kbv", "repeated_damage.kbv")

    def tool_tip():
        """The text of the tool tip the program shows, None without one."""
        for app in walk.apps():
            for i in range(app.childCount):
                top = app.getChildAtIndex(i)
                if top is not None and top.getRoleName() == "tool tip":
                    return top.name or ""
        return None

    def every_page():
        v.start(report)
        v.wait_panel(0, "Page 1 of 10")
        for page in range(2, 11):
            v.press("Next")
            v.wait_panel(0, f"Page {page} of 10")
        v.wait_panel(1, "; ".join(DAMAGE))

    def whole_text():
        # The mouse over the page clears the messages of the moment, then it
        # goes over the status line: its tool tip comes once the window has
        # handled every move before.
        x, y, w, h = walk.geometry(v.wid)
        for dx in (0, 20, 40):
            walk.move(x + w // 2 + dx, y + h // 2)
        px, py = v.center(v.panels[1])
        walk.move(px, py)
        walk.move(px + 5, py)
        wait_until(lambda: tool_tip() is not None or v.panel(1) != "; ".join(DAMAGE), "the status line's tool tip")
        expect(v.panel(1) == "; ".join(DAMAGE), f'status panel 1 reads "{v.panel(1)}" after the mouse went over the page')
        wait_until(lambda: tool_tip() == "\n".join(DAMAGE), f"the tool tip to hold the whole text (it is {tool_tip()!r})")

    walk.step("repeated_damage.kbv: every page shown, the status line names each reason with its pages", every_page)
    walk.step("the mouse over a page leaves the status line, over it shows the whole text", whole_text)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))


def settings_unchanged_for_all_pages(walk):
    """Page Settings with only "Apply to all pages" chosen, on pages that all
    have these settings: OK changes nothing, and the window closes without
    asking whether to save."""
    v = Viewer(walk)
    report = os.path.join(walk.home, "unchanged.kbv")
    shutil.copy(os.path.join(walk.opts.data, "resources", "samples", "sample.kbv"), report)
    with open(report, "rb") as f:
        before = f.read()

    def apply_to_all():
        import pyatspi

        v.start(report)
        v.wait_panel(0, "Page 1 of 3")
        v.press("Page Settings")
        box = walk.wait_window("Page Settings")
        choice = wait_until(lambda: walk.first(role="radio button", name="Apply to all pages"), 'the choice "Apply to all pages"')
        walk.click(*v.center(choice))
        wait_until(lambda: choice.getState().contains(pyatspi.STATE_CHECKED), '"Apply to all pages" to be chosen')
        ok = wait_until(lambda: walk.nodes(role="push button", name="OK"), "the OK button")
        walk.activate(box)
        walk.click(*v.center(ok[-1]))
        walk.wait_window_gone("Page Settings")
        v.wait_panel(0, "Page 1 of 3")

    def close():
        v.close_by("Escape")
        with open(report, "rb") as f:
            expect(f.read() == before, "the report's file changed")

    walk.step('Page Settings with only "Apply to all pages" chosen, OK', apply_to_all)
    walk.step("Escape closes the window without a question", close)


def start_up(walk):
    """The program started without a file, with a missing one, with a
    broken one and with more than one."""
    start_without_file(walk)
    start_with_missing_file(walk)
    start_with_broken_file(walk)
    start_with_more_files(walk)


def steps(walk):
    start_up(walk)
    walk_the_sample(walk)
    settings_unchanged_for_all_pages(walk)
    damaged_pages(walk)
    outline_menu(walk)
    restart_keeps_layout(walk)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
