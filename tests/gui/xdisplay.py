"""The walk's own connection to its X display (python3-xlib): the program's
windows found by its process id, their titles, places and states, the window
that has the focus, and the pointer and the modifier keys driven through
XTEST, the way the server takes a real device's input. A tool started for
each query or click (xdotool) took 30 to 190 ms a call, most of a walk's own
time; the keys still go through xdotool, which maps any keysym on any
layout."""

import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest
from Xlib.protocol import event, request

# xdotool's names of the modifier keys.
MODIFIERS = {"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}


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

    def _answer(self, req, field):
        """Field of the reply to a request sent before (None when the window
        went meanwhile): requests sent together share one round trip."""
        try:
            req.reply()
            return getattr(req, field)
        except error.XError:
            return None

    def _property(self, wid, name, length=1024):
        """The values of property Name of window Wid, None without it or
        when the window is gone."""
        try:
            value = request.GetProperty(display=self.d.display, delete=False, window=wid, property=self.atom(name),
                                        type=X.AnyPropertyType, long_offset=0, long_length=length).value
        except error.XError:
            return None
        return value[1] if value[1] is not None and len(value[1]) else None

    # ----- windows -------------------------------------------------------
    def windows_of(self, pid, viewable=True):
        """The windows whose _NET_WM_PID is Pid, in the order xdotool's search
        lists them (at each window its matching children first, then what
        lies below each child); Viewable keeps those mapped with all their
        ancestors. Each level of the tree is read in three round trips."""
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

    def title(self, wid):
        """The window's title: _NET_WM_NAME, else WM_NAME; "" without one."""
        for name in ("_NET_WM_NAME", "WM_NAME"):
            value = self._property(wid, name)
            if value is not None:
                raw = value if isinstance(value, bytes) else bytes(value)
                return raw.decode("utf-8", errors="replace")
        return ""

    def state(self, wid):
        """The names of the atoms of the window's _NET_WM_STATE."""
        return [self.d.get_atom_name(a) for a in self._property(wid, "_NET_WM_STATE") or []]

    def geometry(self, wid):
        """The window's place and size, (x, y, width, height), as xdotool's
        getwindowgeometry tells them, which the walks' offsets were measured
        with: a window inside a frame of the window manager is placed by its
        offset in the frame translated from its own origin, which counts
        that offset twice (below the title bar by twice its height). None
        when the window is gone."""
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
        value = self._property(self.root.id, "_NET_ACTIVE_WINDOW")
        return int(value[0]) if value else 0

    def activate(self, wid):
        """Asks the window manager to activate the window, as a pager does."""
        message = event.ClientMessage(window=wid, client_type=self.atom("_NET_ACTIVE_WINDOW"),
                                      data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()

    # ----- input ---------------------------------------------------------
    def pointer(self):
        at = self.root.query_pointer()
        return at.root_x, at.root_y

    def move(self, x, y, timeout=20.0):
        """Moves the pointer to x, y and waits until the server has it there
        (at the screen's edge for a place beyond it)."""
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()
        screen = self.d.screen()
        at = (min(max(x, 0), screen.width_in_pixels - 1), min(max(y, 0), screen.height_in_pixels - 1))
        end = time.monotonic() + timeout
        while self.pointer() != at:
            if time.monotonic() > end:
                return False
            time.sleep(0.005)
        return True

    def button(self, button, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, button)
        self.d.sync()

    def modifier(self, name, down):
        """Presses or releases a modifier key by xdotool's name (ctrl, alt)."""
        code = self.d.keysym_to_keycode(XK.string_to_keysym(MODIFIERS.get(name, name)))
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, code)
        self.d.sync()
