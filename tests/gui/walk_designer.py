#!/usr/bin/env python3
"""The walk of the designer: first its own controls in their gallery
window (the colour box drops its selector down and a second click on the
box closes it for good; a chosen cell colours the swatch; "Other..."
cancelled leaves no popup behind), then the designer window that the host
program opens through the library's entry: on a template with a page
footer, the selection in the status line, the unit switch and the zoom;
on a new report, tabs, docks, the report tree, Ctrl+E, renaming the page
in the inspector and the close question; and last the file commands: a
new report saved as a file through the dialog, the host started again, and
the file reopened from the recent list; then the menu commands: grouping
asks to save at the close, undo and redo, copy and paste placed by a
click, find, and the preview and back."""

import os
import re
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, run, wait_until  # noqa: E402
from designer import Designer, showing  # noqa: E402
from viewer import Viewer, expect  # noqa: E402

TITLE = "Designer controls"
# Where the selector's cells and its "Other..." button lie in its popup.
CELL, CELL_ORIGIN = 18, 8
OTHER = (77, 125)
# Row 1, column 3 of the colour table: red.
RED_CELL = (1, 3)


class Gallery:
    def __init__(self, walk):
        self.walk = walk
        self.screen = Viewer(walk)

    def start(self):
        self.walk.start()
        self.wid = self.walk.wait_window(TITLE)
        self.screen.wid = self.wid
        wait_until(self.locate, "the colour box and its label in the accessibility tree")

    def locate(self):
        self.box = self.node("Colour box")
        return self.box is not None and self.chosen() == "No colour chosen"

    def node(self, name):
        found = self.walk.nodes(name=name)
        return found[0] if found else None

    def extents(self, node):
        e = node.queryComponent().getExtents(0)
        return e.x, e.y, e.width, e.height

    def popups(self):
        return [w for w in self.walk.all_windows() if w != self.wid]

    def click_box(self):
        self.walk.click(*self.screen.center(self.box))

    def open_selector(self):
        self.click_box()
        popup = wait_until(lambda: (self.popups() or [None])[0], "the colour selector")
        x, y, _, _ = self.walk.geometry(popup)
        return x, y

    def wait_closed(self, what):
        wait_until(lambda: not self.popups(), what)

    def chosen(self):
        """The text of the label under the colour box."""
        found = self.walk.nodes(role="label", name=r"No colour chosen|Chosen: .*")
        return found[0].name if found else ""

    def showing_frames(self):
        """The program's windows the accessibility tree shows."""
        import pyatspi

        frames = []
        for app in self.walk.apps():
            for i in range(app.childCount):
                w = app.getChildAtIndex(i)
                try:
                    if w is not None and w.getState().contains(pyatspi.STATE_SHOWING):
                        frames.append(w.name)
                except Exception:
                    continue
        return frames


def gallery_steps(walk):
    g = Gallery(walk)
    walk.step("start the gallery", g.start)

    walk.step("a click on the colour box drops the selector down", g.open_selector)

    def second_click_closes():
        g.click_box()
        g.wait_closed("the selector to close")
        # The click that closed the popup must not open it again.
        time.sleep(0.5)
        expect(not g.popups(), "the click that closed the selector opened it again")

    walk.step("a second click on the box closes it and it stays closed", second_click_closes)

    def choose_red():
        x, y = g.open_selector()
        row, column = RED_CELL
        walk.click(x + CELL_ORIGIN + column * CELL + 5, y + CELL_ORIGIN + row * CELL + 5)
        g.wait_closed("the selector to close after the choice")
        wait_until(lambda: g.chosen() == "Chosen: Red", 'the label to say "Chosen: Red"')
        bx, by, _, bh = g.extents(g.box)
        wait_until(lambda: g.screen.pixel(bx + 12, by + bh // 2) == "#FF0000", "a red swatch")

    walk.step("a cell colours the swatch", choose_red)

    def other_cancelled():
        x, y = g.open_selector()
        walk.click(x + OTHER[0], y + OTHER[1])
        dialog = wait_until(lambda: (walk.windows("Select Color") or [None])[0], "the colour dialog")
        walk.key("Escape", wid=dialog)
        g.wait_closed("the dialog and the selector to close")
        frames = wait_until(lambda: (lambda f: f if len(f) == 1 else None)(g.showing_frames()), "one window showing")
        expect(frames == [TITLE], f"windows left showing: {frames}")
        expect(g.chosen() == "Chosen: Red", f"the cancelled dialog changed the colour: {g.chosen()}")

    walk.step('"Other..." cancelled leaves no popup', other_cancelled)
    if walk.proc.poll() is not None:
        raise WalkFailure(f"the gallery ended with status {walk.proc.returncode}")
    walk.kill()


DESIGNER_TITLE = "Kobalo - Untitled.kbt"


def designer_steps(walk, host):
    d = Designer(walk, DESIGNER_TITLE)

    def start():
        walk.opts.program = host
        walk.start()
        d.wait()

    walk.step("the host opens the designer on a new report", start)

    def tabs():
        try:
            wait_until(lambda: d.tabs() == ["Code", "Data", "Page1"], "the tabs Code, Data, Page1")
        except WalkFailure as e:
            raise WalkFailure(f"{e}; they read {d.tabs()}")
        expect(d.current_tab() == "Page1", f"the current tab is {d.current_tab()}")

    walk.step("the tabs read Code, Data, Page1", tabs)

    def docks():
        wx, wy, ww, wh = walk.geometry(d.wid)
        inspector = wait_until(lambda: d.dock("Object Inspector"), "the object inspector")
        tree = wait_until(lambda: d.dock("Report Tree"), "the report tree")
        data = wait_until(lambda: d.dock("Data Tree"), "the data tree")
        ix, iy, iw, ih = d.rectangle(inspector)
        tx, ty, tw, th = d.rectangle(tree)
        dx, dy, dw, dh = d.rectangle(data)
        expect(ix + iw < wx + ww // 2 and tx + tw < wx + ww // 2, "the inspector and the report tree stand left")
        expect(ty + th <= iy + 2, "the report tree stands above the inspector")
        expect(dx > wx + ww // 2, "the data tree stands right")

    walk.step("inspector and report tree left, data tree right", docks)

    def report_tree():
        wanted = {"Data", "Page1"}
        wait_until(lambda: wanted <= set(d.tree_items("Report Tree")), "Data and Page1 in the report tree")

    walk.step("the report tree lists the pages", report_tree)

    def ctrl_e():
        walk.key("ctrl+e", wid=d.wid)
        wait_until(lambda: d.current_tab() == "Code", "the code tab")

    walk.step("Ctrl+E shows the code", ctrl_e)

    def rename():
        x, y, w, h = d.rectangle(d.tab("Page1"))
        walk.click(x + w // 2, y + h // 2)
        wait_until(lambda: d.current_tab() == "Page1", "the Page1 tab")
        row = wait_until(lambda: d.inspector_row("Name"), "the Name row of the inspector")
        inspector = d.dock("Object Inspector")
        ix, iy, iw, ih = d.rectangle(inspector)
        # The rows are sorted by name: scroll the grid down to Name.
        for _ in range(20):
            rx, ry, rw, rh = d.rectangle(row)
            if iy < ry and ry + rh < iy + ih - 60:
                break
            walk.wheel(ix + iw // 2, iy + ih // 2, up=False, count=2)
            time.sleep(0.2)
            row = d.inspector_row("Name")
        walk.click(rx + rw * 3 // 4, ry + rh // 2)
        time.sleep(0.3)
        walk.key("ctrl+a")
        walk.type("Main")
        walk.key("Return")
        wait_until(lambda: "Main" in d.tabs(), "the tab renamed to Main")

    walk.step("renaming Page1 in the inspector renames its tab", rename)

    def question():
        walk.key("alt+F4", wid=d.wid)
        return wait_until(lambda: d.node(r"Save changes to  Untitled\.kbt\?", role="label"), "the save question")

    def cancel():
        question()
        walk.key("Escape")
        wait_until(lambda: d.node(r"Save changes to.*", role="label") is None, "the question to close")
        time.sleep(0.5)
        expect(walk.running() and walk.windows(DESIGNER_TITLE), "Cancel closed the designer")

    walk.step("closing asks; Cancel keeps the window", cancel)

    def no():
        question()
        walk.key("alt+n")
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    walk.step("No closes the designer and the host ends with 0", no)


FOOTER_TITLE = "Kobalo - footer.kbt"
FOOTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "design", "footer.kbt")


def open_template(walk, host, d, path):
    """The host on the template at path, its Page1 shown."""
    walk.opts.program = host
    walk.start(path)
    d.wait()
    wait_until(lambda: d.current_tab() == "Page1", "the Page1 tab")


def status_steps(walk, host):
    """Units, zoom and the status line on a template with a page footer."""
    d = Designer(walk, FOOTER_TITLE)

    walk.step("the host opens footer.kbt", lambda: open_template(walk, host, d, FOOTER))

    def canvas():
        return wait_until(lambda: d.node(".*", role="canvas"), "the workspace")

    def memo_panel():
        def selected():
            memo = d.node("^Memo1$")
            if memo is None:
                return None
            walk.click(*Viewer(walk).center(memo))
            return d.node(r"Memo1: .*", role="label")

        label = wait_until(selected, "panel 2 to describe Memo1")
        expect(label.name == "Memo1: [Page#]", f"panel 2 reads {label.name!r}")

    walk.step('selecting the footer\'s memo shows "Memo1: [Page#]"', memo_panel)

    def units_cycle():
        for was, now in (("Centimeters", "Inches"), ("Inches", "Pixels"), ("Pixels", "Centimeters")):
            panel = wait_until(lambda: d.node(f"^{was}$", role="label"), f"the unit panel reading {was}")
            walk.double_click(*Viewer(walk).center(panel))
            wait_until(lambda: d.node(f"^{now}$", role="label"), f"the unit panel to read {now}")

    walk.step("a double click on the unit panel cycles Centimeters, Inches, Pixels", units_cycle)

    def zoom_box():
        return wait_until(lambda: d.node(r"\d+%", role="combo box"), "the zoom box")

    def zoom_200():
        before = d.rectangle(canvas())
        box = zoom_box()
        expect(box.name == "100%", f"the zoom box reads {box.name}")
        walk.click(*Viewer(walk).center(box))
        walk.key("ctrl+a")
        walk.type("200%")
        walk.key("Return")
        wait_until(lambda: zoom_box().name == "200%", "the zoom box to read 200%")

        def doubled():
            after = d.rectangle(canvas())
            return abs(after[2] - 2 * before[2]) <= 2 and abs(after[3] - 2 * before[3]) <= 2

        try:
            wait_until(doubled, "the page to double on screen")
        except WalkFailure as e:
            raise WalkFailure(f"{e}: {before} became {d.rectangle(canvas())}")

    walk.step("the zoom box to 200 % doubles the page on screen", zoom_200)

    def ctrl_wheel():
        x, y, w, h = d.rectangle(canvas())
        vx, vy, vw, vh = walk.geometry(d.wid)
        # The middle of the part of the workspace that shows.
        cx = max(x, vx) + (min(x + w, vx + vw) - max(x, vx)) // 2
        cy = max(y, vy) + (min(y + h, vy + vh) - max(y, vy)) // 2
        walk.wheel(cx, cy, up=False, count=1, modifier="ctrl")
        wait_until(lambda: zoom_box().name == "195%", "Ctrl+wheel to zoom out to 195%")

    walk.step("Ctrl+wheel changes the zoom text", ctrl_wheel)
    walk.kill()

def format_steps(walk, host):
    """The formatting tool bars on footer.kbt's memo, shown at 200 %: Bold
    and Center reach the inspector, a fill colour from the drop-down and
    all four frame lines from the frame editor show on the page."""
    d = Designer(walk, FOOTER_TITLE)
    screen = Viewer(walk)
    memo = {}

    def start():
        walk.opts.program = host
        walk.start(FOOTER)
        d.wait()
        wait_until(lambda: d.current_tab() == "Page1", "the Page1 tab")
        box = wait_until(lambda: d.node(r"\d+%", role="combo box"), "the zoom box")
        walk.click(*screen.center(box))
        walk.key("ctrl+a")
        walk.type("200%")
        walk.key("Return")
        wait_until(lambda: d.node("^200%$", role="combo box"), "the zoom box to read 200%")

        def selected():
            node = d.node("^Memo1$")
            if node is None:
                return None
            walk.click(*screen.center(node))
            return d.node(r"Memo1: .*", role="label")

        wait_until(selected, "Memo1 selected")
        memo["rect"] = d.rectangle(d.node("^Memo1$"))

    walk.step("the host opens footer.kbt at 200 % with Memo1 selected", start)

    def toggle(name):
        """The tool-bar button Name highest on the screen: the text bar's
        "Align Center" stands above the palette's."""

        def find():
            # A button that stays down reads as a check box.
            found = [
                n for n, role in walk.tree() if role in ("push button", "check box") and n.name == name and showing(n)
            ]
            return min(found, key=lambda n: d.rectangle(n)[1]) if found else None

        return wait_until(find, f'the "{name}" button')

    def bold_center():
        walk.click(*screen.center(toggle("Bold")))
        walk.click(*screen.center(toggle("Align Center")))

        def value(row):
            node = d.inspector_row(row)
            return node.description if node is not None else None

        wait_until(lambda: value("HAlign") == "haCenter", "the inspector's HAlign row to read haCenter")

    walk.step("Bold and Center reach the inspector", bold_center)

    def inside():
        x, y, w, h = memo["rect"]
        # Right of the text, away from the frame.
        return x + w - 8, y + h // 2

    def fill_colour():
        button = wait_until(lambda: d.node("^Fill Color$"), "the fill colour button")
        bx, by, bw, bh = d.rectangle(button)
        walk.click(bx + bw - 4, by + bh // 2)
        popup = wait_until(lambda: ([w for w in walk.all_windows() if w != d.wid] or [None])[0], "the colour selector")
        px, py, _, _ = walk.geometry(popup)
        row, column = RED_CELL
        walk.click(px + CELL_ORIGIN + column * CELL + 5, py + CELL_ORIGIN + row * CELL + 5)
        wait_until(lambda: screen.pixel(*inside()) == "#FF0000", "the memo filled red")

    walk.step("a fill colour from the drop-down fills the memo", fill_colour)

    def frame_editor():
        walk.click(*screen.center(wait_until(lambda: d.node("^Edit Frame$"), "the Edit Frame button")))
        walk.wait_window("Frame Editor")

    def all_lines():
        frame_editor()

        def side_buttons():
            """The editor's side buttons show glyphs only and take the name
            of their group; "all" stands leftmost."""
            found = [n for n, role in walk.tree() if role == "push button" and n.name == "Frame" and showing(n)]
            return sorted(found, key=lambda n: d.rectangle(n)[0]) or None

        walk.click(*screen.center(wait_until(side_buttons, "the frame editor's side buttons")[0]))
        walk.click(*screen.center(wait_until(lambda: d.node("^OK$", role="push button"), "the OK button")))
        walk.wait_window_gone("Frame Editor")
        x, y, w, h = memo["rect"]
        # A quarter along each side, clear of the selection's handles.
        edges = {
            "left": [(x + dx, y + h // 4) for dx in (-1, 0, 1)],
            "right": [(x + w + dx, y + h // 4) for dx in (-2, -1, 0)],
            "top": [(x + w // 4, y + dy) for dy in (-1, 0, 1)],
            "bottom": [(x + w // 4, y + h + dy) for dy in (-2, -1, 0)],
        }
        for side, points in edges.items():
            wait_until(lambda: "#000000" in [screen.pixel(*p) for p in points], f"a line on the memo's {side} edge")

    walk.step("Edit Frame, All, OK draws the memo's four lines", all_lines)

    def cancelled():
        frame_editor()
        walk.key("Escape")
        walk.wait_window_gone("Frame Editor")
        expect(screen.pixel(*inside()) == "#FF0000", "Cancel in the frame editor changed the memo")

    walk.step("Cancel in the frame editor changes nothing", cancelled)
    walk.kill()


def file_steps(walk, host):
    d = Designer(walk, DESIGNER_TITLE)
    path = os.path.join(walk.home, "walked.kbt")
    saved = Designer(walk, "Kobalo - walked.kbt")
    shown = {}
    screen = Viewer(walk)

    def start():
        walk.opts.program = host
        walk.start()
        return d.wait()

    def menu_command(window, caption):
        """Opens the File menu and clicks its item Caption."""
        walk.key("alt+f", wid=window)
        item = wait_until(lambda: d.node(f"^{caption}$", role="menu item"), f'"{caption}" in the File menu')
        walk.click(*screen.center(item))

    def new_report():
        start()
        menu_command(d.wid, "New Report")
        wanted = {"ReportTitle1", "MasterData1", "PageFooter1", "Memo1"}
        wait_until(lambda: wanted <= set(d.tree_items("Report Tree")), "the new report's bands in the report tree")
        shown["tabs"], shown["tree"] = d.tabs(), sorted(d.tree_items("Report Tree"))

    walk.step("File > New Report makes the bands of a new report", new_report)

    def save_as():
        menu_command(d.wid, r"Save As\.\.\.")
        dialog = walk.wait_window("Save As")
        time.sleep(0.5)
        walk.key("ctrl+a", wid=dialog)
        walk.type(path)
        walk.key("Return")
        saved.wait()
        wait_until(lambda: os.path.isfile(path), f"the file {path}")
        root = ElementTree.parse(path).getroot()
        expect(root.tag == "TkboReport", f"the file's root element is {root.tag}")

    walk.step('File > Save As writes the file and the caption reads "Kobalo - walked.kbt"', save_as)

    def close():
        walk.key("alt+F4", wid=saved.wid)
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    walk.step("the saved report closes without a question", close)

    def reopen():
        start()
        menu_command(d.wid, re.escape(path))
        saved.wait()
        wait_until(lambda: d.tabs() == shown["tabs"], f"the tabs {shown['tabs']}")
        wanted = shown["tree"]
        wait_until(lambda: sorted(d.tree_items("Report Tree")) == wanted, f"the report tree {wanted}")

    walk.step("the host again: the recent file reopens with the same tabs and objects", reopen)
    walk.step("the reopened report closes", close)

def viewer_edit_steps(walk):
    """The viewer's way into the designer: Edit is hidden unless the viewer
    starts with KBO_VIEWER_EDIT=1; with it, Edit designs the current page
    (prepared-page mode), and a memo deleted there and saved with Yes is gone
    from the viewer's page."""
    program = os.environ.get("KBO_VIEWER_PROGRAM")
    if not program:
        raise WalkFailure("KBO_VIEWER_PROGRAM names no viewer program")
    sample = os.path.join(walk.opts.data, "resources", "samples", "sample.kbv")
    v = Viewer(walk)
    d = Designer(walk, "Kobalo - Untitled.kbt")

    def start(value):
        walk.opts.program = program
        if value is None:
            os.environ.pop("KBO_VIEWER_EDIT", None)
        else:
            os.environ["KBO_VIEWER_EDIT"] = value
        try:
            v.start(sample)
        finally:
            os.environ.pop("KBO_VIEWER_EDIT", None)
        wait_until(lambda: v.panel(0).startswith("Page 1 of"), "the sample's first page")

    def has_edit():
        v.locate()
        return any(name == "Edit" and showing(node) for name, node in v.buttons.items())

    def close_viewer():
        v.close_by("Escape")

    for value in (None, "0"):
        label = "unset" if value is None else value

        def hidden(value=value):
            start(value)
            expect(not has_edit(), "the Edit button shows")

        walk.step(f"KBO_VIEWER_EDIT {label}: the tool bar has no Edit button", hidden)
        walk.step("Escape closes the viewer", close_viewer)

    def whiteness():
        """How much of the viewer's window is light: the page loses its
        text when its objects go."""
        path = walk.screenshot("viewer page")
        x, y, w, h = walk.geometry(v.wid)
        out = run("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "Gray", "-threshold", "60%",
                  "-format", "%[fx:mean]", "info:")
        return float(out.strip())

    shown = {}

    def edit():
        start("1")
        expect(has_edit(), "no Edit button with KBO_VIEWER_EDIT=1")
        shown["before"] = whiteness()
        v.press("Edit")
        d.wait()

    walk.step("KBO_VIEWER_EDIT=1: Edit opens the designer on the page", edit)

    def delete_title():
        # A click selects the title, Delete deletes it.
        title = wait_until(
            lambda: next((n for n in d.nodes(name="^Title$") if n.description.startswith("Tkbo")), None),
            "the memo Title on the workspace",
        )
        walk.activate(d.wid)
        walk.click(*v.center(title))
        time.sleep(0.3)
        walk.key("Delete")
        walk.key("alt+F4", wid=d.wid)
        wait_until(lambda: d.node(r"Save changes to preview page\?", role="label"), "the preview page's question")
        walk.key("alt+y")
        walk.wait_window_gone(d.title)
        wait_until(lambda: whiteness() > shown["before"], "the viewer's page without its title")

    walk.step("the page's title deleted and saved with Yes is gone from the viewer's page", delete_title)
    walk.step("Escape closes the viewer", close_viewer)


MENU_TITLE = "Kobalo - menu.kbt"
MENU = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "design", "menu.kbt")


def menu_steps(walk, host):
    """The menu commands, find and the preview on a template with two memos
    in its title and "[Page#]" in its footer."""
    d = Designer(walk, MENU_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens menu.kbt", lambda: open_template(walk, host, d, MENU))

    def select(name):
        memo = wait_until(lambda: d.node(f"^{name}$"), name)
        walk.click(*screen.center(memo))
        wait_until(lambda: d.node(f"{name}: .*", role="label"), f"the status line to describe {name}")

    def edit_menu_item(caption):
        walk.key("alt+e", wid=d.wid)
        return wait_until(lambda: d.node(f"^{caption}$", role="menu item"), f'"{caption}" in the Edit menu')

    def group():
        select("Memo1")
        # One object in a band: Select All takes the band's objects.
        walk.key("ctrl+a", wid=d.wid)
        walk.click(*screen.center(edit_menu_item("Group")))
        walk.key("alt+F4", wid=d.wid)
        wait_until(lambda: d.node(r"Save changes to  menu\.kbt\?", role="label"), "the save question")
        walk.key("Escape")
        wait_until(lambda: d.node(r"Save changes to.*", role="label") is None, "the question to close")

    walk.step("two memos grouped through Edit > Group: closing asks to save", group)

    def redo_enabled():
        import pyatspi

        item = edit_menu_item("Redo")
        enabled = item.getState().contains(pyatspi.STATE_ENABLED)
        walk.key("Escape")
        wait_until(lambda: d.node("^Redo$", role="menu item") is None, "the Edit menu to close")
        return enabled

    def undo_redo():
        walk.key("ctrl+z", wid=d.wid)
        expect(redo_enabled(), "Ctrl+Z left nothing to redo")
        walk.key("ctrl+y", wid=d.wid)
        expect(not redo_enabled(), "Ctrl+Y left something to redo")

    walk.step("Ctrl+Z undoes the grouping and Ctrl+Y redoes it", undo_redo)

    def copy_paste():
        before = set(d.workspace_objects())
        # Memo1 and Memo2 are a group now; the footer's memo stands alone.
        select("Memo3")
        walk.key("ctrl+c", wid=d.wid)
        walk.key("ctrl+v", wid=d.wid)
        # The copy follows the mouse until the next click places it.
        x, y, w, h = d.rectangle(d.node("^Memo3$"))
        walk.move(x, y + 4 * h)
        time.sleep(0.3)
        walk.click(x, y + 4 * h)
        wait_until(lambda: len(set(d.workspace_objects()) - before) == 1, "one more object on the page")

    walk.step("Ctrl+C, Ctrl+V and a click place a copy of the footer's memo", copy_paste)

    def find():
        walk.key("ctrl+f", wid=d.wid)
        dialog = walk.wait_window("Find Text")
        time.sleep(0.3)
        walk.key("ctrl+a", wid=dialog)
        walk.type("[Page#]")
        walk.key("Return")
        walk.wait_window_gone("Find Text")
        wait_until(lambda: d.node(r"Memo3: \[Page#\]", role="label"), "the status line to describe Memo3")

    walk.step('Ctrl+F finds "[Page#]" in Memo3', find)

    def preview():
        walk.key("ctrl+p", wid=d.wid)
        v = Viewer(walk, "menu")
        v.wid = walk.wait_window("menu")
        wait_until(v.locate, "the preview's status panels")
        v.wait_panel(0, "Page 1 of 1")
        walk.key("Escape", wid=v.wid)
        walk.wait_window_gone("menu")
        expect(walk.windows(MENU_TITLE), "the designer is gone")

    walk.step("Ctrl+P previews one page and Escape goes back to the designer", preview)

    def close():
        walk.key("alt+F4", wid=d.wid)
        wait_until(lambda: d.node(r"Save changes to.*", role="label"), "the save question")
        walk.key("alt+n")
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    walk.step("No closes the designer", close)


def start_on_page(walk, host, d):
    """Starts the host on a new report and waits for its Page1 tab."""
    walk.opts.program = host
    walk.start()
    d.wait()
    wait_until(lambda: d.current_tab() == "Page1", "the Page1 tab")


def insertion_steps(walk, host):
    """Objects and bands inserted from the object tool bar and the band
    menu."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for insertions", lambda: start_on_page(walk, host, d))

    def canvas():
        return wait_until(lambda: d.node(".*", role="canvas"), "the workspace")

    def button(name):
        return wait_until(lambda: d.node(f"^{name}$"), f'the "{name}" button')

    def choose(position):
        """The item at Position of the menu that just opened, by the keys."""
        wait_until(lambda: len(walk.all_windows()) > 1, "the menu")
        time.sleep(0.3)
        for _ in range(position):
            walk.key("Down")
        walk.key("Return")

    def inserted(name):
        return wait_until(lambda: d.node(f"^{name}$"), f"the new object {name}")

    def memo():
        walk.click(*screen.center(button("Text object")))
        x, y, w, h = d.rectangle(canvas())
        walk.click(x + 60, y + 60)
        inserted("Memo1")

    walk.step("the text object button and a click on the page make Memo1", memo)

    def rectangle():
        walk.click(*screen.center(button("Draw")))
        choose(6)  # below the line and the four diagonal lines
        x, y, w, h = d.rectangle(canvas())
        walk.drag(x + 200, y + 60, 80, 40)
        inserted("Shape1")

    walk.step("Draw > Rectangle drawn on the page makes Shape1", rectangle)

    def group_header():
        walk.click(*screen.center(button("Insert Band")))
        choose(13)  # the thirteenth band kind
        inserted("GroupHeader1")

    walk.step("the band menu inserts a group header", group_header)

    walk.kill()

def settings_steps(walk, host):
    """Settings and language over a restart: the floating inspector, the
    zoom and the units come back, and so does a language chosen from the
    View menu (the test languages of tests/data/design/lang)."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)
    here = os.path.dirname(os.path.abspath(__file__))
    os.environ["KBO_LANGUAGE_DIR"] = os.path.join(here, "..", "data", "design", "lang")

    def start():
        walk.opts.program = host
        walk.start()
        d.wait()

    def zoom_box():
        return wait_until(lambda: d.node(r"\d+%", role="combo box"), "the zoom box")

    def close():
        walk.key("alt+F4", wid=d.wid)
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    def change():
        start()
        inspector = wait_until(lambda: d.dock("Object Inspector"), "the object inspector")
        x, y, w, h = d.rectangle(inspector)
        # A double click on its title floats a dock.
        walk.double_click(x + w // 2, y + 8)
        walk.wait_window("Object Inspector")
        box = zoom_box()
        walk.click(*screen.center(box))
        walk.key("ctrl+a")
        walk.type("150%")
        walk.key("Return")
        wait_until(lambda: zoom_box().name == "150%", "the zoom box to read 150%")
        panel = wait_until(lambda: d.node("^Centimeters$", role="label"), "the unit panel")
        walk.double_click(*screen.center(panel))
        wait_until(lambda: d.node("^Inches$", role="label"), "the unit panel to read Inches")
        close()

    walk.step("float the inspector, zoom to 150 %, switch to inches and close", change)

    def back():
        start()
        wait_until(lambda: zoom_box().name == "150%", "the zoom box to read 150% again")
        wait_until(lambda: d.node("^Inches$", role="label"), "the unit panel to read Inches again")
        walk.wait_window("Object Inspector")

    walk.step("the host again: zoom, units and the floating inspector are back", back)

    def file_menu(caption):
        return d.node(f"^&?{caption}$", role="menu item")

    def choose():
        walk.key("alt+v", wid=d.wid)
        language = wait_until(lambda: d.node("^Language$", role="menu item"), "Language in the View menu")
        walk.click(*screen.center(language))
        pirate = wait_until(lambda: d.node("^Pirate$", role="menu item"), "the Pirate language")
        walk.click(*screen.center(pirate))
        wait_until(lambda: file_menu("Booty"), 'the File menu to read "Booty"')
        close()

    walk.step("View > Language > Pirate renames the File menu", choose)

    def remembered():
        start()
        wait_until(lambda: file_menu("Booty"), 'the File menu to read "Booty" after the restart')
        close()

    walk.step("the host again: the language is still Pirate", remembered)


def dialog_steps(walk, host):
    """The report dialogs of a new report through the menus: page options,
    report settings and the report's data sets."""
    import pyatspi

    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the report dialogs", lambda: start_on_page(walk, host, d))

    def menu_item(keys, caption):
        walk.key(keys, wid=d.wid)
        return wait_until(lambda: d.node(f"^{re.escape(caption)}$", role="menu item"), f'"{caption}" in the menu')

    def page_shape():
        """The page's paper width and height, as the inspector shows the
        page (selected on a new report)."""

        def value(row):
            node = d.inspector_row(row)
            return float(node.description) if node is not None and node.description else 0.0

        return value("PaperWidth"), value("PaperHeight")

    def press(caption, role="push button"):
        walk.click(*screen.center(wait_until(lambda: d.node(f"^{caption}$", role=role), f'"{caption}"')))

    def landscape():
        w, h = page_shape()
        expect(h > w, f"the new page is {w} x {h}, not upright")
        walk.click(*screen.center(menu_item("alt+f", "Page Settings...")))
        walk.wait_window("Page Options")
        press("Landscape", role="radio button")
        press("OK")
        walk.wait_window_gone("Page Options")
        wait_until(lambda: page_shape()[0] > page_shape()[1], "the page to lie wider than high")

    walk.step("File > Page Settings..., Landscape, OK: the page is wider than high", landscape)

    def undo():
        walk.key("ctrl+z", wid=d.wid)
        wait_until(lambda: page_shape()[1] > page_shape()[0], "the page upright again")

    walk.step("Ctrl+Z turns the page back", undo)

    def report_settings():
        walk.click(*screen.center(menu_item("alt+r", "Options...")))
        walk.wait_window("Report Settings")
        press("Inheritance", role="page tab")
        detach = wait_until(lambda: d.node("^Detach the base report$", role="radio button"), "the Detach button")
        expect(not detach.getState().contains(pyatspi.STATE_ENABLED), "Detach is enabled for a new report")
        press("Cancel")
        walk.wait_window_gone("Report Settings")

    walk.step("Report > Options... shows Report Settings with Detach disabled", report_settings)

    def report_data():
        walk.click(*screen.center(menu_item("alt+r", "Data...")))
        walk.wait_window("Select Report Datasets")
        item = wait_until(lambda: d.node("^Customers$", role="check box") or d.node("^Customers$"), "Customers")
        walk.click(*screen.center(item))
        walk.key("space")
        press("OK")
        walk.wait_window_gone("Select Report Datasets")
        wait_until(lambda: "Customers" in d.tree_items("Data Tree"), "Customers in the data tree")

    walk.step("Report > Data..., Customers checked, OK: the data tree lists it", report_data)

    def drop_field():
        walk.click(*screen.center(wait_until(lambda: d.node("^Insert Band$"), 'the "Insert Band" button')))
        wait_until(lambda: len(walk.all_windows()) > 1, "the band menu")
        time.sleep(0.3)
        for _ in range(7):  # the seventh band kind
            walk.key("Down")
        walk.key("Return")
        band = wait_until(lambda: d.node("^MasterData1$"), "the new band MasterData1")
        field = wait_until(
            lambda: d.node("^Name$", role="tree item") or d.node("^Name$", role="table cell"),
            'the field "Name" in the data tree',
        )
        x, y = screen.center(field)
        bx, by = screen.center(band)
        walk.drag(x, y, bx - x, by - y)
        # The memo is named after its field and shows the field.
        wait_until(lambda: d.node(r'^CustomersName: \[?Customers\."Name"\]?$', role="label"), "the memo in the status line")

    walk.step('the field "Name" dragged into the master data band makes a memo bound to it', drop_field)

    walk.kill()


def debug_steps(walk, host):
    """The script debugger: a breakpoint set with F5 on the code page, F9
    runs the report until the designer shows the line, F8 steps to the
    next one and Ctrl+F2 ends the run, its preview closing; a second run
    goes on with F9, and its preview is the user's again."""
    d = Designer(walk, DESIGNER_TITLE)

    walk.step("the host opens the designer for debugging", lambda: start_on_page(walk, host, d))

    def caret(line):
        return wait_until(lambda: d.node(f"^{line}; \\d+$"), f"the caret on line {line}")

    def editor():
        shown = [n for n in d.nodes(role="text") if showing(n)]
        expect(shown, "no code editor shows")
        return max(shown, key=lambda n: d.rectangle(n)[2] * d.rectangle(n)[3])

    def type_program():
        walk.key("ctrl+e", wid=d.wid)
        wait_until(lambda: d.current_tab() == "Code", "the code tab")
        x, y, w, h = d.rectangle(editor())
        walk.click(x + w // 2, y + h // 2)
        walk.key("ctrl+a")
        walk.key("Delete")
        for line in ("var I: Integer;", "begin", "I := 1;", "I := I + 1;", "end."):
            walk.type(line)
            walk.key("Return")
        text = editor().queryText()
        typed = text.getText(0, -1)
        expect("I := I + 1;" in typed, f"the editor holds {typed!r}")

    walk.step("a program typed on the code page", type_program)

    def breakpoint():
        walk.key("ctrl+Home")
        walk.key("Down", "Down")
        caret(3)
        walk.key("F5")
        # Away from it, so that only the pause brings the caret back.
        walk.key("ctrl+End")
        caret(6)

    walk.step("F5 sets a breakpoint on the third line", breakpoint)

    shown = {}

    def new_window(before):
        """A titled window that came since Before: the preview."""
        return (sorted(set(walk.windows()) - before) or [None])[0]

    def run():
        before = set(walk.windows())
        walk.key("F9")
        shown["preview"] = wait_until(lambda: new_window(before), "the preview window")
        # The pause shows the line of the breakpoint.
        caret(3)

    walk.step("F9 starts the preview and stops at the breakpoint", run)

    def step():
        walk.key("F8", wid=d.wid)
        caret(4)

    walk.step("F8 steps to the next line", step)

    def terminate():
        walk.key("ctrl+F2", wid=d.wid)
        wait_until(lambda: shown["preview"] not in walk.all_windows(), "the preview window to close")
        expect(walk.windows(DESIGNER_TITLE), "the designer is gone")

    walk.step("Ctrl+F2 ends the run and its preview closes", terminate)

    def run_to_the_end():
        before = set(walk.windows())
        walk.key("F9", wid=d.wid)
        preview = wait_until(lambda: new_window(before), "the preview window")
        caret(3)
        walk.key("F9", wid=d.wid)
        # The preview takes the keys again once the run has gone on.
        time.sleep(1)
        walk.key("Escape", wid=preview)
        wait_until(lambda: preview not in walk.all_windows(), "the preview window to close")
        expect(walk.windows(DESIGNER_TITLE), "the designer is gone")

    walk.step("F9 stops at the breakpoint again, F9 runs on and Escape closes the preview", run_to_the_end)

    walk.kill()


def steps(walk):
    gallery_steps(walk)
    host = os.environ.get("KBO_DESIGN_HOST")
    if not host:
        raise WalkFailure("KBO_DESIGN_HOST names no host program")
    status_steps(walk, host)
    format_steps(walk, host)
    designer_steps(walk, host)
    insertion_steps(walk, host)
    file_steps(walk, host)
    menu_steps(walk, host)
    viewer_edit_steps(walk)
    # Before the settings steps, which leave another language behind.
    dialog_steps(walk, host)
    debug_steps(walk, host)
    settings_steps(walk, host)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
