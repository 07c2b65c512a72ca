"""What the walks of the viewer share: the program started on the private
display, steps that each end with a screenshot, waiting for conditions, input
through xdotool and the window's texts read through the accessibility
interface (AT-SPI)."""

import argparse
import fcntl
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# ctest reads this exit code as "skipped".
SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))


# The lock on the walk's display, held until the walk ends.
_display_lock = None


class WalkFailure(Exception):
    pass


def take_display():
    """Moves to the display CTest gave this walk (test.sh starts several and
    names them KBO_DISPLAY_<id>), and holds a lock on it for the walk's
    life: two walks on one display would share its focus and its pointer."""
    group = os.environ.get("CTEST_RESOURCE_GROUP_0_DISPLAYS", "")
    given = dict(part.split(":", 1) for part in group.split(",") if ":" in part).get("id")
    if given is not None and os.environ.get(f"KBO_DISPLAY_{given}"):
        os.environ["DISPLAY"] = os.environ[f"KBO_DISPLAY_{given}"]
        os.environ["XAUTHORITY"] = os.environ.get(f"KBO_XAUTHORITY_{given}", "")
    name = re.sub(r"[^0-9A-Za-z]", "_", os.environ["DISPLAY"])
    lock = open(os.path.join(tempfile.gettempdir(), f"kbo-walk-display{name}.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    # Kept open (and locked) through the exec into the walk's own bus.
    os.set_inheritable(lock.fileno(), True)
    return lock


def in_ci():
    """Whether this is a CI run (CI=true), whose set-up installs the display,
    the window manager and the walks' tools."""
    return os.environ.get("CI", "").lower() in ("true", "1")


def cannot_walk(reason):
    """Leaves when the walk cannot start: in CI that is a failure, since a
    suite whose walks were all skipped would pass; a developer's run
    without a display reports the walk as skipped. Either way with the
    reason."""
    if in_ci():
        print(f"walk failed: it cannot start in CI: {reason}")
        sys.exit(1)
    print(f"walk skipped: {reason}")
    sys.exit(SKIP)


def skip_without_display():
    """Leaves (cannot_walk) when there is no display to walk on."""
    if not os.environ.get("DISPLAY"):
        cannot_walk(os.environ.get("KBO_DISPLAY_SKIP_REASON", "DISPLAY is not set"))
    for tool in ("xdotool", "dbus-run-session"):
        if not shutil.which(tool):
            cannot_walk(f"{tool} is not installed")
    for module, package in (("pyatspi", "python3-pyatspi"), ("Xlib", "python3-xlib")):
        try:
            __import__(module)
        except ImportError:
            cannot_walk(f"{sys.executable} has no {module} ({package})")


def own_session_bus():
    """Runs this walk again inside a session bus of its own, on which the
    accessibility bus starts; the programs walked register there."""
    if os.environ.get("KBO_WALK_BUS") == "1":
        return
    env = dict(os.environ, KBO_WALK_BUS="1")
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv], env)


def arguments(description):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("--program", required=True, help="the program to walk")
    p.add_argument("--shots", required=True, help="folder of the screenshots")
    p.add_argument("--data", required=True, help="the folder of the sample files")
    p.add_argument("--memory-mb", type=int, default=0, help="address space limit of the program, 0: none")
    return p.parse_args()


def wait_until(condition, what, timeout=20.0):
    """Polls condition until it answers something true and returns that; a
    timeout is a failure naming what was awaited."""
    end = time.monotonic() + timeout
    delay = 0.02
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise WalkFailure(f"timed out waiting for {what}")
        time.sleep(delay)
        delay = min(delay * 2, 0.25)


def settled(read, what, timeout=20.0):
    """What read answers once two reads in a row agree: what it reads has
    stopped changing (a read over the bus that overlaps a change sees some
    of each)."""
    seen = [read()]

    def again():
        seen.append(read())
        return seen[-1] == seen[-2]

    wait_until(again, f"{what} to settle", timeout)
    return seen[-1]


def run(*cmd, check=True):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if check and r.returncode != 0:
        raise WalkFailure(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


def xdotool(*args, check=True):
    return run("xdotool", *args, check=check)


class Walk:
    """One program under walk: started, stepped through, closed."""

    def __init__(self, opts):
        self.opts = opts
        self.shots = opts.shots
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.home = tempfile.mkdtemp(prefix="kbo-walk-")
        self.step_no = 0
        self.proc = None
        # The accessibility bus starts now, before any program looks for it.
        import pyatspi
        from gi.repository import Atspi

        pyatspi.Registry.getDesktop(0)
        import xdisplay

        self.x = xdisplay.Display()
        # A program under the sanitizers on a loaded machine can take seconds
        # to answer a call over the bus (while it repaints after leaving full
        # screen, say); the library gives up after 0.8 s by default, which
        # failed a walk that only had to wait.
        Atspi.set_timeout(60000, 120000)

    # ----- the program --------------------------------------------------
    def environment(self):
        env = dict(os.environ)
        env.update(
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            FONTCONFIG_FILE=os.path.join(HERE, "fonts.conf"),
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
            QT_ACCESSIBILITY="1",
            QT_SCALE_FACTOR="1",
            QT_AUTO_SCREEN_SCALE_FACTOR="0",
            GTK_THEME="Adwaita",
        )
        env.pop("NO_AT_BRIDGE", None)
        env.pop("KBO_QUIT_AFTER_START", None)
        return env

    def start(self, *args):
        limit = self.opts.memory_mb * 1024 * 1024

        def limit_memory():
            if limit:
                resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        # What the program prints goes to a file: a pipe nobody reads could
        # fill and stop it.
        self.log = os.path.join(self.shots, f"program-{self.step_no + 1:02d}.log")
        with open(self.log, "w") as log:
            self.proc = subprocess.Popen(
                [self.opts.program, *args],
                env=self.environment(),
                stdout=log,
                stderr=subprocess.STDOUT,
                preexec_fn=limit_memory,
            )

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()[-3000:]

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=20.0):
        wait_until(lambda: not self.running(), "the program to end", timeout)
        return self.proc.returncode, self.output()

    def kill(self):
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    # ----- steps and screenshots ----------------------------------------
    def screenshot(self, name):
        self.step_no += 1
        path = os.path.join(self.shots, f"{self.step_no:02d}-{re.sub(r'[^A-Za-z0-9]+', '-', name)}.png")
        import screen

        try:
            screen.save_png(path)
        except (WalkFailure, OSError) as e:
            print(f"  no screenshot {path}: {e}", flush=True)
        return path

    def step(self, name, action):
        """Runs one step and keeps a screenshot of the screen after it."""
        print(f"step: {name}", flush=True)
        started = time.monotonic()
        try:
            action()
        except Exception:
            path = self.screenshot(name + "-failed")
            print(f"  failed; screenshot {path}", flush=True)
            # A message box that came up unasked is often the reason.
            if self.running():
                print(f"  windows shown: {[self.window_texts(w) for w in self.windows()]}", flush=True)
            if self.proc and self.proc.poll() is not None:
                print(f"  the program ended with status {self.proc.returncode}:\n{self.output()}", flush=True)
            raise
        self.screenshot(name)
        took = time.monotonic() - started
        print(f"  done in {took:.1f} s", flush=True)
        # A bound per step (KBO_WALK_STEP_SECONDS) catches a program that
        # has grown slow while each of its waits still ends in time.
        bound = float(os.environ.get("KBO_WALK_STEP_SECONDS") or 0)
        if bound and took > bound:
            raise WalkFailure(f"the step took {took:.1f} s, more than its bound of {bound:.0f} s")

    # ----- windows -------------------------------------------------------
    def windows(self, title=None, pattern=None):
        """The visible windows of the program whose title is title, or
        matches the regular expression pattern, in any case as xdotool's
        search matches (any titled window when neither is given)."""
        if pattern is None:
            pattern = f"^{re.escape(title)}$" if title is not None else "."
        return [w for w in self.all_windows() if re.search(pattern, self.x.search_name(int(w)), re.IGNORECASE)]

    def all_windows(self):
        """Every visible window of the program, untitled ones (menus) too."""
        return [str(w) for w in self.x.windows_of(self.proc.pid)]

    def any_windows(self):
        """Every window of the program, hidden ones too."""
        return [str(w) for w in self.x.windows_of(self.proc.pid, viewable=False)]

    def title(self, wid):
        return self.x.title(int(wid))

    def active_window(self):
        """The window that has the focus, "0" for none."""
        return str(self.x.active())

    def wait_window(self, title, timeout=20.0):
        return wait_until(lambda: (self.windows(title) or [None])[0], f'the window "{title}"', timeout)

    def wait_window_gone(self, title, timeout=20.0):
        wait_until(lambda: not self.windows(title), f'the window "{title}" to close', timeout)

    def window_state(self, wid):
        """The names of the window's _NET_WM_STATE."""
        return self.x.state(int(wid))

    def geometry(self, wid):
        found = self.x.geometry(int(wid))
        if found is None:
            raise WalkFailure(f"the window {wid} is gone")
        return found

    def activate(self, wid):
        xdotool("windowactivate", "--sync", wid, check=False)
        wait_until(lambda: self.active_window() == wid, "the window to take the focus")

    # ----- input ---------------------------------------------------------
    def key(self, *keys, wid=None):
        if wid:
            self.activate(wid)
        xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        xdotool("type", "--delay", "5", text)

    def move(self, x, y):
        """Puts the pointer at x, y. xdotool's --sync waits for a motion
        event, which a move onto the pointer's own place never sends."""
        if self.x.pointer() != (x, y):
            xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, x, y, button=1):
        self.move(x, y)
        xdotool("click", str(button))

    def drag(self, x, y, dx, dy):
        """Presses the left button at x, y, moves by dx, dy in steps and
        lets go."""
        self.move(x, y)
        xdotool("mousedown", "1")
        for i in range(1, 5):
            xdotool("mousemove", "--sync", str(x + dx * i // 4), str(y + dy * i // 4))
        xdotool("mouseup", "1")

    def double_click(self, x, y):
        self.move(x, y)
        xdotool("click", "--repeat", "2", "--delay", "50", "1")

    def wheel(self, x, y, up, count=1, modifier=None):
        self.move(x, y)
        if modifier:
            xdotool("keydown", modifier)
        xdotool("click", "--repeat", str(count), "--delay", "5", "4" if up else "5")
        if modifier:
            xdotool("keyup", modifier)

    # ----- accessibility -------------------------------------------------
    def apps(self):
        """The program's nodes in the accessibility tree: one per toolkit
        that registered (Qt, and GTK when its platform theme runs)."""
        import pyatspi

        def find():
            found = []
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == self.proc.pid:
                        found.append(a)
                except Exception:
                    continue
            return found

        return wait_until(find, "the program in the accessibility tree")

    def tree(self, root=None):
        """Every node under root with its role, depth first; each call to
        the bus costs, so a walk reads the tree once and keeps the nodes."""
        stack = [root] if root is not None else self.apps()
        while stack:
            n = stack.pop()
            try:
                role = n.getRoleName()
                kids = [n.getChildAtIndex(i) for i in range(n.childCount)]
            except Exception:
                continue
            yield n, role
            stack.extend(k for k in reversed(kids) if k is not None)

    def nodes(self, root=None, role=None, name=None):
        """The nodes under root with the role and a name matching the regex."""
        return list(self.matches(root, role, name))

    def first(self, root=None, role=None, name=None, where=None):
        """The first of the nodes under root with the role and a name
        matching the regex for which where answers true, None without one;
        the search reads the tree no further."""
        return next((n for n in self.matches(root, role, name) if where is None or where(n)), None)

    def matches(self, root, role, name):
        for n, r in self.tree(root):
            if (role is None or r == role) and (name is None or re.fullmatch(name, n.name or "")):
                yield n

    def top_levels(self, title):
        """The program's windows titled Title as accessible nodes: a search
        below them reads far fewer nodes than one of the whole program."""
        found = []
        for app in self.apps():
            try:
                found += [w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w is not None and w.name == title]
            except Exception:
                continue
        return found

    def labels(self, title):
        """The texts of the labels in the windows titled Title."""
        return [n.name for box in self.top_levels(title) for n in self.nodes(box, role="label") if n.name]

    def window_texts(self, wid):
        """The title of window Wid and the texts of its labels, which say
        what a message box that came up unasked is about."""
        title = self.title(wid)
        labels = self.labels(title)
        return f"{title}: {' '.join(labels)}" if labels else title


def main(walk_steps, description):
    """Runs the walk: a failure ends it with its reason and exit code 1."""
    skip_without_display()
    if os.environ.get("KBO_WALK_BUS") != "1":
        global _display_lock
        _display_lock = take_display()
    own_session_bus()
    opts = arguments(description)
    walk = Walk(opts)
    start = time.monotonic()
    try:
        walk_steps(walk)
    except WalkFailure as e:
        print(f"walk failed: {e}")
        return 1
    finally:
        walk.kill()
        shutil.rmtree(walk.home, ignore_errors=True)
    print(f"walk passed in {time.monotonic() - start:.0f} s; screenshots in {walk.shots}")
    return 0
