"""The designer window as the walks read it: its title, actions, page tabs,
status bar, docked tool windows, trees, inspector rows and the workspace's
objects, all through the accessibility tree."""

import re
import time

import pyatspi

import screen
from kbowalk import WalkFailure, wait_until


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def focused(node):
    try:
        return node.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


class Designer:
    """One designer window of the program under walk."""

    def __init__(self, walk, title):
        self.walk = walk
        self.title = title
        self.wid = None
        # Parts of the window found once and kept while they show: each
        # search of the whole window walks every node over the bus.
        self.parts = {}

    def wait(self):
        self.wid = self.walk.wait_window(self.title)
        wait_until(lambda: len(self.tabs()) > 0, "the page tabs in the accessibility tree")
        return self.wid

    def nodes(self, role=None, name=None):
        return [n for n in self.walk.nodes(role=role, name=name) if showing(n)]

    def node(self, name, role=None):
        return self.first(role=role, name=name)

    def first(self, role=None, name=None, where=None):
        """The first showing node of the role and name for which where
        answers true."""
        return self.walk.first(role=role, name=name, where=lambda n: showing(n) and (where is None or where(n)))

    def page_tabs(self):
        """The page tab nodes: the tab list whose first tab is the code's
        (the tool windows have tab lists of their own)."""
        tab = self.walk.first(role="page tab", name="Code", where=lambda n: showing(n) and n.parent is not None)
        if tab is None:
            return []
        lst = tab.parent
        children = (lst.getChildAtIndex(i) for i in range(lst.childCount))
        return [t for t in children if t is not None and t.getRoleName() == "page tab"]

    def tabs(self):
        """The captions of the page tabs, in order."""
        return [n.name for n in self.page_tabs()]

    def current_tab(self):
        # Qt 6.4 marks the current tab of a tab bar "focused", not "selected".
        for n in self.page_tabs():
            state = n.getState()
            if state.contains(pyatspi.STATE_SELECTED) or state.contains(pyatspi.STATE_FOCUSED):
                return n.name
        return None

    def tab(self, caption):
        found = [n for n in self.page_tabs() if n.name == caption]
        return found[0] if found else None

    def part(self, key, find):
        known = self.parts.get(key)
        if known is not None and showing(known):
            return known
        self.parts[key] = find()
        return self.parts[key]

    def dock(self, title):
        """A docked tool window by its title."""
        return self.part(title, lambda: self.node(f"^{title}$"))

    def workspace(self):
        """The design workspace, whose children are the page's objects."""
        return self.part("workspace", lambda: self.node(None, role="canvas"))

    def canvas(self):
        """The workspace, waited for."""
        return wait_until(self.workspace, "the workspace")

    def status_bar(self):
        return self.part("status bar", lambda: self.node(None, role="status bar"))

    def report_object(self, name):
        """The page's object Name as the workspace shows it."""
        workspace = self.workspace()
        if workspace is None:
            return None
        return self.walk.first(workspace, name=f"^{re.escape(name)}$", where=lambda n: n is not workspace)

    def rectangle(self, node):
        return extents(node)

    def tree_items(self, dock_title):
        """The item names of the tree inside a tool window."""
        dock = self.dock(dock_title)
        if dock is None:
            return []
        return [n.name for n, role in self.walk.tree(dock) if role in ("tree item", "table cell") and n.name]

    def inspector_row(self, name):
        return self.walk.first(self.dock("Object Inspector"), role="table row", name=f"^{name}$")

    def show_row(self, name):
        """Scrolls the inspector until its row Name shows whole, above the
        description panel at the dock's foot; answers the row."""
        for _ in range(60):
            row = self.inspector_row(name)
            dock = self.dock("Object Inspector")
            if row is None or dock is None:
                time.sleep(0.2)
                continue
            x, y, w, h = self.rectangle(row)
            dx, dy, dw, dh = self.rectangle(dock)
            top, bottom = dy + 60, dy + dh - 70
            if top <= y and y + h <= bottom:
                return row
            # A notch of the wheel scrolls three rows: one scroll for the
            # whole distance saves walking the accessible tree again.
            distance = top - y if y < top else y + h - bottom
            self.walk.wheel(dx + dw // 2, (top + bottom) // 2, up=y < top, count=max(1, distance // (3 * h)))
            time.sleep(0.1)
        raise WalkFailure(f"the inspector's row {name} never showed")

    def row_text(self, name):
        """What the inspector's row Name shows as its value, None without
        such a row."""
        row = self.inspector_row(name)
        return row.description if row is not None else None

    def row_value(self, name):
        """The middle of the value of the inspector's row Name, the grid
        scrolled until the row shows."""
        x, y, w, h = self.rectangle(self.show_row(name))
        return x + w * 3 // 4, y + h // 2

    def type_row(self, name, text):
        """Types Text into the inspector's row Name and confirms it."""
        self.walk.click(*self.row_value(name))
        # The row's edit takes the focus after the click.
        time.sleep(0.3)
        self.walk.key("ctrl+a")
        self.walk.type(text)
        self.walk.key("Return")

    def inspector_grid(self):
        """The inspector's grid of rows, the table "Properties"."""
        return self.part("inspector grid", lambda: self.node("^Properties$", role="table"))

    def inspector_edit(self):
        """The edit on the inspector's current row."""
        return self.walk.first(self.inspector_grid(), role="text", where=showing)

    def current_row(self):
        """The name of the inspector's current row."""
        for row in self.walk.nodes(self.inspector_grid(), role="table row"):
            if row.getState().contains(pyatspi.STATE_SELECTED):
                return row.name
        return None

    def inspector_rows_shown(self):
        """The inspector's rows that its box shows whole, top to bottom, as
        (name, x, y, width, height)."""
        bars = [n for n in self.walk.nodes(self.dock("Object Inspector"), role="scroll bar") if showing(n)]
        top, bottom = -1, 1 << 30
        if bars:
            _, top, _, height = self.rectangle(bars[0])
            bottom = top + height
        rows = []
        for row in self.walk.nodes(self.inspector_grid(), role="table row"):
            x, y, w, h = self.rectangle(row)
            if top <= y and y + h <= bottom:
                rows.append((row.name, x, y, w, h))
        return sorted(rows, key=lambda r: r[2])

    def font_style(self):
        """The inspector's Font.Style value, unfolding Font by its box when
        needed; the object's own Style row holds a style name, never a set."""
        font = self.inspector_row("Font")
        if font is None:
            return ""
        if not font.getState().contains(pyatspi.STATE_EXPANDED):
            x, y, w, h = self.rectangle(self.show_row("Font"))
            self.walk.click(x + 6, y + h // 2)
        row = self.walk.first(self.dock("Object Inspector"), role="table row", name="^Style$",
                              where=lambda n: n.description.startswith("["))
        return row.description if row is not None else ""

    def workspace_objects(self):
        return [n.name for n in self.walk.nodes(name=".*") if n.description.startswith("Tkbo")]


def menu_row(walk, position, windows=1):
    """Chooses the item at Position of the menu that just opened over
    Windows windows, by the keys: the popups' items are not on the
    accessibility bus."""
    wait_until(lambda: len(walk.all_windows()) > windows, "the menu")
    time.sleep(0.3)
    for _ in range(position):
        walk.key("Down")
    walk.key("Return")


def dialog_node(walk, title, name, role=None):
    """The showing node Name inside the dialog Title: the windows under a
    modal dialog hold nodes of the same names."""

    def find():
        for dialog in walk.top_levels(title):
            found = walk.first(dialog, role=role, name=f"^{re.escape(name)}$", where=showing)
            if found is not None:
                return found
        return None

    return wait_until(find, f'"{name}" in the dialog "{title}"')


def dialog_combo_boxes(walk, d, title):
    """The combo boxes of the dialog Title, top to bottom, left to right."""
    for dialog in walk.top_levels(title):
        found = [n for n in walk.nodes(dialog, role="combo box") if showing(n)]
        if found:
            return sorted(found, key=lambda n: (d.rectangle(n)[1], d.rectangle(n)[0]))
    return []


def choose(walk, d, title, index, text):
    """Picks Text in combo box Index of the dialog Title: a list that drops
    down is searched by typing; an editable box gets the text, and Tab
    leaves it (Return would press the dialog's default button)."""

    def boxes():
        found = dialog_combo_boxes(walk, d, title)
        return found if len(found) > index else None

    windows = len(walk.all_windows())
    x, y, w, h = d.rectangle(wait_until(boxes, f"the combo boxes of {title}")[index])
    walk.click(x + w // 4, y + h // 2)
    time.sleep(0.5)
    if len(walk.all_windows()) > windows:
        walk.type(text)
        walk.key("Return")
    else:
        walk.key("ctrl+a")
        walk.type(text)
        walk.key("Tab")
    wait_until(lambda: (boxes() or [None] * (index + 1))[index] is not None and boxes()[index].name == text,
               f'"{text}" chosen in {title}')


def screen_region(x, y, w, h):
    """The colours of a rectangle of the screen, rows of (r, g, b)."""
    return screen.region(x, y, w, h)


def ink_box(rows):
    """The box (left, top, width, height) of the pixels of a region that
    stand clearly apart from its most common colour: the text on a
    background; None where there is none."""
    counts = {}
    for row in rows:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    background = max(counts, key=counts.get)
    found = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row)
             if sum(abs(a - b) for a, b in zip(c, background)) > 150]
    if not found:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
