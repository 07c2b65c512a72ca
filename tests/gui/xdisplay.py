"""The walk's own connection to its X display (python3-xlib), for what the
walks ask about windows: the program's windows found by its process id, their
titles, places and states, the window that has the focus and where the
pointer is. Each answer is the one xdotool gives, without starting a process
for it (30 to 50 ms a query on a loaded machine, most of a walk's own time).
Input still goes through xdotool."""

from Xlib import X, Xatom, display, error
from Xlib.protocol import request


class Display:
    """One connection, opened for the walk's life."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    @staticmethod
    def _answer(req, field):
        """Field of the reply to a request sent before (None when the window
        went meanwhile): requests sent together share one round trip."""
        try:
            req.reply()
            return getattr(req, field)
        except error.XError:
            return None

    def _property(self, wid, name, length=1024):
        """The property Name of window Wid as (type, values), None without
        it or when the window is gone."""
        try:
            reply = request.GetProperty(display=self.d.display, delete=False, window=wid, property=self.atom(name),
                                        type=X.AnyPropertyType, long_offset=0, long_length=length)
        except error.XError:
            return None
        value = reply.value
        return (reply.property_type, value[1]) if value[1] is not None and len(value[1]) else None

    # ----- windows -------------------------------------------------------
    def windows_of(self, pid, viewable=True):
        """The ids of the windows whose _NET_WM_PID is Pid, in the order
        xdotool's search lists them (at each window its matching children
        first, then what lies below each child); Viewable keeps those mapped
        with all their ancestors (xdotool's --onlyvisible). Each level of the
        tree is read in three round trips."""
        children, matched = {}, set()
        level = [self.root.id]
        pid_atom = self.atom("_NET_WM_PID")
        while level:
            trees = [(w, request.QueryTree(display=self.d.display, defer=True, window=w)) for w in level]
            found = []
            for w, tree in trees:
                children[w] = [c.id for c in self._answer(tree, "children") or []]
                found += children[w]
            if viewable:
                # Below a window that is not viewable nothing is.
                attributes = [(c, request.GetWindowAttributes(display=self.d.display, defer=True, window=c))
                              for c in found]
                found = [c for c, a in attributes if self._answer(a, "map_state") == X.IsViewable]
            pids = [(c, request.GetProperty(display=self.d.display, defer=True, delete=False, window=c,
                                            property=pid_atom, type=X.AnyPropertyType, long_offset=0,
                                            long_length=1)) for c in found]
            for c, p in pids:
                value = self._answer(p, "value")
                if value and value[1] is not None and len(value[1]) and value[1][0] == pid:
                    matched.add(c)
            level = found

        def listed(w):
            kids = children.get(w, [])
            out = [c for c in kids if c in matched]
            for c in kids:
                out += listed(c)
            return out

        return listed(self.root.id)

    def _text(self, wid, name):
        """Property Name of window Wid as text, with its type's atom; None
        without it."""
        found = self._property(wid, name)
        if found is None:
            return None
        kind, value = found
        raw = value if isinstance(value, bytes) else bytes(value)
        return raw.decode("latin-1" if kind == Xatom.STRING else "utf-8", errors="replace"), kind

    def title(self, wid):
        """The window's title as xdotool's getwindowname reads it:
        _NET_WM_NAME, else WM_NAME; "" without one."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            found = self._text(wid, name)
            if found is not None:
                return found[0]
        return ""

    def search_name(self, wid):
        """The name xdotool's search matches: WM_NAME as text ("" without
        one); a name in compound text, which only holds a title Latin-1 cannot
        write, is the same title as _NET_WM_NAME."""
        found = self._text(wid, "WM_NAME")
        if found is None:
            return ""
        text, kind = found
        return self.title(wid) if kind == self.atom("COMPOUND_TEXT") else text

    def state(self, wid):
        """The names of the atoms of the window's _NET_WM_STATE."""
        found = self._property(wid, "_NET_WM_STATE")
        return [self.d.get_atom_name(a) for a in found[1]] if found else []

    def geometry(self, wid):
        """The window's place and size, (x, y, width, height), as xdotool's
        getwindowgeometry tells them, which the walks' offsets were measured
        with: a window inside a frame of the window manager is placed by its
        offset in the frame translated from its own origin, which counts
        that offset twice. None when the window is gone."""
        try:
            window = self.d.create_resource_object("window", wid)
            attributes = window.get_geometry()
            if window.query_tree().parent.id == self.root.id:
                return attributes.x, attributes.y, attributes.width, attributes.height
            at = self.root.translate_coords(window, attributes.x, attributes.y)
            return at.x, at.y, attributes.width, attributes.height
        except error.XError:
            return None

    def active(self):
        """The window the window manager has made active, 0 for none."""
        found = self._property(self.root.id, "_NET_ACTIVE_WINDOW")
        return int(found[1][0]) if found else 0

    def pointer(self):
        at = self.root.query_pointer()
        return at.root_x, at.root_y
