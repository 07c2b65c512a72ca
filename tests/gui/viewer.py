"""The viewer's window as the walks see it: its title, status panels, tool-bar
buttons and page area, found through the accessibility tree and the screen."""

import os
import re

import screen
from kbowalk import WalkFailure, run, wait_until

TITLE = "Kobalo Viewer for Linux"
# The viewer's title once it shows a file: the file's name first.
TITLE_PATTERN = rf"^(.+ - )?{re.escape(TITLE)}$"
# The page area's background.
GREY = "#808080"
# The frame of the current page.
FRAME = "#FFC73C"


def expect(condition, message):
    if not condition:
        raise WalkFailure(message)


class Viewer:
    def __init__(self, walk, title=TITLE, own_frame=False):
        self.walk = walk
        self.title = title
        self.wid = None
        # A window of a program that shows others (the designer's preview)
        # is read from its own frame only.
        self.own_frame = own_frame

    def frame(self):
        found = self.walk.top_levels(self.title)
        return found[0] if found else None

    def start(self, *args):
        self.walk.start(*args)
        if self.title == TITLE:
            self.wid = wait_until(lambda: (self.walk.windows(pattern=TITLE_PATTERN) or [None])[0], f'the window "{TITLE}"')
        else:
            self.wid = self.walk.wait_window(self.title)
        # The accessibility tree fills in after the window maps.
        wait_until(self.locate, "the window's status panels, tool bar, zoom box and page box")
        # The window is up when its status bar tells the page.
        wait_until(lambda: self.panel(0).startswith("Page "), "the status bar")

    def start_editable(self, program, path, edit):
        """Starts the viewer Program on Path with KBO_VIEWER_EDIT set to Edit
        (unset when None) for this start only."""
        self.walk.opts.program = program
        if edit is None:
            os.environ.pop("KBO_VIEWER_EDIT", None)
        else:
            os.environ["KBO_VIEWER_EDIT"] = edit
        try:
            self.start(path)
        finally:
            os.environ.pop("KBO_VIEWER_EDIT", None)

    def shows_button(self, name):
        """Whether the tool bar shows the button Name now."""
        import pyatspi

        self.locate()
        node = self.buttons.get(name)
        return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)

    def locate(self):
        """Reads the window's tree once and keeps the nodes the walk reads and
        presses: the buttons by name, the status panels (the labels of the
        window's bottom row, left to right), the zoom box and the page box;
        answers whether all were found."""
        self.buttons, labels, self.zoom_box, self.page_number = {}, [], None, None
        root = self.frame() if self.own_frame else None
        if self.own_frame and root is None:
            return False
        for n, role in self.walk.tree(root):
            if role in ("push button", "check box", "toggle button"):
                # By caption and by tool tip (buttons that show a glyph only).
                self.buttons.setdefault(n.name, n)
                self.buttons.setdefault(n.description, n)
            elif role == "label":
                e = n.queryComponent().getExtents(0)
                labels.append((e.y, e.x, n))
            elif role == "combo box" and self.zoom_box is None:
                self.zoom_box = n
            elif role == "text" and n.description == "Page Number":
                self.page_number = n
        bottom = max((y for y, _, _ in labels), default=None)
        row = [(x, n) for y, x, n in labels if y == bottom]
        self.panels = [n for _, n in sorted(row, key=lambda t: t[0])]
        return len(self.panels) == 3 and self.buttons and self.zoom_box and self.page_number

    # ----- reading ------------------------------------------------------
    def panel(self, index):
        """The text of status panel index (0 to 2)."""
        return self.panels[index].name or ""

    def wait_panel(self, index, text, timeout=20.0):
        wait_until(lambda: self.panel(index) == text, f'status panel {index} to read "{text}" (it reads "{self.panel(index)}")', timeout)

    def button(self, name):
        if name not in self.buttons:
            raise WalkFailure(f'no button "{name}"')
        return self.buttons[name]

    def enabled(self, name):
        import pyatspi

        return self.button(name).getState().contains(pyatspi.STATE_ENABLED)

    def zoom_text(self):
        return self.zoom_box.name or ""

    def wait_zoom(self, text):
        wait_until(lambda: self.zoom_text() == text, f'the zoom box to read "{text}" (it reads "{self.zoom_text()}")')

    def page_box(self):
        return self.page_number.queryText().getText(0, -1)

    def state(self):
        return self.walk.window_state(self.wid)

    def maximized(self):
        state = self.state()
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def sheet_row(self):
        """A screen row through the middle of the page area's first sheet."""
        x, y, w, h = self.walk.geometry(self.wid)
        return y + 200

    def new_window(self, what, timeout=20.0):
        """The window (a menu, a dialog) the program shows beside its main one."""
        return wait_until(lambda: ([w for w in self.walk.all_windows() if w != self.wid] or [None])[0], what, timeout)

    # ----- acting -------------------------------------------------------
    def center(self, node):
        e = node.queryComponent().getExtents(0)
        return e.x + e.width // 2, e.y + e.height // 2

    def press(self, name):
        """Clicks the tool-bar button name."""
        node = self.button(name)
        if not self.enabled(name):
            raise WalkFailure(f'the button "{name}" is disabled')
        self.walk.click(*self.center(node))

    def key(self, *keys):
        self.walk.key(*keys, wid=self.wid)

    def focus_pages(self):
        """Clicks the grey beside the sheet: the page area takes the focus."""
        x, y, w, h = self.walk.geometry(self.wid)
        self.walk.click(x + w - 40, y + h // 2)

    def type_zoom(self, percent):
        """Types a zoom into the zoom box and waits for the box to take it."""
        self.walk.click(*self.center(self.zoom_box))
        self.key("ctrl+a")
        self.walk.type(percent)
        self.key("Return")
        self.wait_zoom(percent + "%")

    def find_text(self, text):
        self.press("Find")
        self.walk.wait_window("Find Text")
        self.walk.type(text)
        self.walk.key("Return")
        self.walk.wait_window_gone("Find Text")

    def type_page(self, number):
        """Types a page number into the page box and confirms it with Enter."""
        self.walk.click(*self.center(self.page_number))
        self.key("ctrl+a")
        self.walk.type(str(number))
        self.key("Return")

    def pixel(self, x, y):
        """The colour at x, y of the screen as "#RRGGBB"."""
        return screen.colours(x, y, 1, 1)[0]

    def row(self, y):
        """The colours of screen row y as "#RRGGBB", left to right."""
        return screen.colours(0, y, 1280, 1)

    def sheets(self, colours):
        """The stretches of a screen row or column that lie between two
        stretches of the page area's grey, as (start, length): the sheets it
        crosses."""
        found, start = [], None
        for i in range(1, len(colours)):
            if colours[i - 1] == GREY and colours[i] != GREY:
                start = i
            elif colours[i - 1] != GREY and colours[i] == GREY and start is not None:
                found.append((start, i - start))
                start = None
        return found

    def sheet_width(self, y):
        """The width of the widest sheet screen row y crosses, from which
        the zoom follows."""
        return max((length for _, length in self.sheets(self.row(y))), default=0)

    def edges(self, colours):
        """Where a screen row or column crosses from the page area's grey
        onto something else or back: the sheets' edges."""
        return [i for i in range(1, len(colours)) if (colours[i - 1] == GREY) != (colours[i] == GREY)]

    def thumbnails(self):
        """The thumbnails that sheet_row crosses: small sheets at the window's
        left."""
        x = self.walk.geometry(self.wid)[0]
        return [(start, length) for start, length in self.sheets(self.row(self.sheet_row())) if start < x + 180 and length < 180]

    def column(self, x):
        """The colours of screen column x, top to bottom."""
        return screen.colours(x, 0, 1, 1024)

    def other_windows(self):
        return [w for w in self.walk.windows() if w != self.wid]

    def title_now(self):
        return self.walk.title(self.wid)

    def no_other_window(self):
        """Only the main window is shown: no message box came up."""
        others = self.other_windows()
        if others:
            raise WalkFailure(f"unexpected windows: {[self.walk.window_texts(w) for w in others]}")

    def expect_box(self, text, title=None):
        """Waits for a message box saying text (and titled title), closes it
        with Enter and waits until it is gone."""
        wait_until(lambda: self.other_windows(), f'a message box "{text}"')
        wait_until(lambda: self.walk.first(role="label", where=lambda n: text in (n.name or "")) is not None, f'the box to say "{text}"')

        # The box is the window that has the focus, else the newest one: a
        # window that another dialog left behind (GTK's file dialog, on a
        # slow machine) may still be listed before it.
        def focused_box():
            boxes = self.other_windows()
            active = self.walk.active_window()
            if active in boxes:
                return active
            if boxes:
                run("xdotool", "windowactivate", max(boxes, key=int), check=False)
            return None

        box = wait_until(focused_box, f'the message box "{text}" to take the focus')
        if title is not None:
            name = self.walk.title(box)
            if name != title:
                raise WalkFailure(f'the box is titled "{name}", not "{title}"')
        self.walk.key("Return")
        wait_until(lambda: box not in self.walk.windows(), "the message box to close")

    def node_named(self, name):
        """A showing node whose name is name (outline items, menu items)."""
        import pyatspi

        for n, _ in self.walk.tree():
            try:
                if n.name == name and n.getState().contains(pyatspi.STATE_SHOWING):
                    return n
            except Exception:
                continue
        return None

    def close_by(self, *keys):
        """Closes the window with keys; the program must end with status 0."""
        self.key(*keys)
        self.ended()

    def close_unsaved(self, *keys):
        """Closes the window with keys after its pages changed: it asks
        whether to save them, and No ends it with status 0."""
        self.key(*keys)
        box = wait_until(lambda: (self.other_windows() or [None])[0], "the save question")
        asks = lambda: self.walk.first(role="label", where=lambda n: (n.name or "").startswith("Save changes to")) is not None
        wait_until(asks, 'the box to ask "Save changes to ...?"')
        self.walk.key("alt+n", wid=box)
        self.ended()

    def ended(self):
        rc, out = self.walk.wait_exit()
        if rc != 0:
            raise WalkFailure(f"the program ended with status {rc}: {out[-2000:]}")


def sample(data_dir, *parts):
    path = os.path.join(data_dir, *parts)
    if not os.path.exists(path):
        raise WalkFailure(f"missing fixture {path}")
    return path
