"""The designer window as the walks read it: its title, actions, page tabs,
status bar, docked tool windows, trees, inspector rows and the workspace's
objects, all through the accessibility tree."""

import pyatspi

from kbowalk import wait_until


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


class Designer:
    """One designer window of the program under walk."""

    def __init__(self, walk, title):
        self.walk = walk
        self.title = title
        self.wid = None

    def wait(self):
        self.wid = self.walk.wait_window(self.title)
        wait_until(lambda: len(self.tabs()) > 0, "the page tabs in the accessibility tree")
        return self.wid

    def nodes(self, role=None, name=None):
        return [n for n in self.walk.nodes(role=role, name=name) if showing(n)]

    def node(self, name, role=None):
        found = self.nodes(role=role, name=name)
        return found[0] if found else None

    def tabs(self):
        """The captions of the page tabs, in order."""
        return [n.name for n in self.nodes(role="page tab")]

    def current_tab(self):
        for n in self.nodes(role="page tab"):
            if n.getState().contains(pyatspi.STATE_SELECTED):
                return n.name
        return None

    def tab(self, caption):
        return self.node(f"^{caption}$", role="page tab")

    def dock(self, title):
        """A docked tool window by its title."""
        return self.node(f"^{title}$")

    def rectangle(self, node):
        return extents(node)

    def tree_items(self, dock_title):
        """The item names of the tree inside a tool window."""
        dock = self.dock(dock_title)
        if dock is None:
            return []
        return [n.name for n, role in self.walk.tree(dock) if role in ("tree item", "table cell") and n.name]

    def inspector_row(self, name):
        found = self.walk.nodes(role="table row", name=f"^{name}$")
        return found[0] if found else None

    def workspace_objects(self):
        return [n.name for n in self.walk.nodes(name=".*") if n.description.startswith("Tkbo")]
