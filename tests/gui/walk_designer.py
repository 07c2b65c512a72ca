#!/usr/bin/env python3
"""The walk of the designer: first its own controls in their gallery
window (the colour box drops its selector down and a second click on the
box closes it for good; a chosen cell colours the swatch; "Other..."
cancelled leaves no popup behind), then the designer window that the host
program opens through the library's entry: on a template with a page
footer, the selection in the status line, the unit switch and the zoom;
on a new report, tabs, docks, the inspector's names and values read whole
in one font, the report tree, Ctrl+E, renaming the page in the inspector,
the Objects bar on a dialog page and the close question; and last the file commands: a
new report saved as a file through the dialog, the host started again, and
the file reopened from the recent list; then the menu commands: grouping
asks to save at the close, undo and redo, copy and paste placed by a
click, find, and the preview and back; a subreport pasted beside itself
and deleted again; and the editors' nested dialogs: the band menu left by
Escape, the memo editor's keys after the expression editor, and a
highlight's font colour chosen in the font dialog."""

import os
import re
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, run, settled, wait_until  # noqa: E402
from designer import Designer, choose, dialog_node, focused, ink_box, menu_row, screen_region, showing  # noqa: E402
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
        return self.walk.first(name=name)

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

    def inspector_whole():
        """The default layout shows the page's names and values whole, in
        one font: no name's ink reaches the column's border; the current
        row's "(Not assigned)" beside its button is as wide as the same
        text painted on another row; a Boolean's value in the edit is as
        wide and high as painted beside its check box."""
        edit = wait_until(d.inspector_edit, "the inspector's edit")
        # The edit starts 2 pixels right of the border between the columns.
        split = d.rectangle(edit)[0] - 2

        def rows():
            return {name: (x, y, w, h) for name, x, y, w, h in d.inspector_rows_shown()}

        def names_whole():
            """No dark text pixel in the 4 pixels before the border of any
            row shown."""
            shown = rows()
            expect(len(shown) > 5, f"the inspector shows only the rows {list(shown)}")
            top = min(y for x, y, w, h in shown.values())
            bottom = max(y + h for x, y, w, h in shown.values())
            strip = screen_region(split - 5, top, 4, bottom - top)
            for name, (x, y, w, h) in shown.items():
                ink = [c for line in strip[y - top:y - top + h - 1] for c in line if sum(c) < 3 * 160]
                expect(not ink, f"the name {name} is cut off")

        def edit_text(name):
            """The ink of the edit's text on row Name, made current by a
            click on its name and left by Tab: unselected, without a caret."""
            x, y, w, h = rows()[name]
            walk.click(x + 30, y + h // 2)
            wait_until(lambda: d.current_row() == name and focused(d.inspector_edit()), f"the edit on {name}")
            walk.key("Tab")
            wait_until(lambda: not focused(d.inspector_edit()), "Tab to leave the edit")
            ex, ey, ew, eh = d.rectangle(d.inspector_edit())
            return wait_until(lambda: settled(lambda: ink_box(screen_region(ex, ey, ew, eh)), f"the text of {name}"), f"the text of {name}")

        names_whole()
        # The page's longest names lie further down.
        d.show_row("ShowTitleOnPreviousPage")
        names_whole()
        d.show_row("BackPicture")
        expect(d.row_text("BackPicture") == d.row_text("DataSet") == "(Not assigned)",
               f"BackPicture and DataSet read {d.row_text('BackPicture')}, {d.row_text('DataSet')}")
        in_edit = edit_text("BackPicture")
        x, y, w, h = rows()["DataSet"]
        painted = ink_box(screen_region(split + 2, y, x + w - split - 2, h - 1))
        expect(painted and abs(in_edit[2] - painted[2]) <= 1,
               f'"(Not assigned)" beside the button is {in_edit} wide, on another row {painted}')

        # A Boolean's text lies beside its check box, a row high.
        x, y, w, h = rows()["BackPicturePrintable"]
        painted = ink_box(screen_region(split + 2 + h, y, x + w - split - 2 - h, h - 1))
        in_edit = edit_text("BackPicturePrintable")
        expect(painted and abs(in_edit[2] - painted[2]) <= 1 and abs(in_edit[3] - painted[3]) <= 1,
               f'"True" in the edit is {in_edit}, painted {painted}')

    walk.step("the inspector reads names and values whole, in one font", inspector_whole)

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
        d.type_row("Name", "Main")
        wait_until(lambda: "Main" in d.tabs(), "the tab renamed to Main")

    walk.step("renaming Page1 in the inspector renames its tab", rename)

    def dialog_page():
        """File > New Dialog: the Objects bar keeps its width, its one entry
        says in its name and hint that there are no dialog controls."""
        bar = wait_until(lambda: d.node("^Objects$", role="tool bar"), "the Objects bar")
        width = d.rectangle(bar)[2]
        walk.key("alt+f", wid=d.wid)
        item = wait_until(lambda: d.node("^New Dialog$", role="menu item"), '"New Dialog" in the File menu')
        x, y, w, h = d.rectangle(item)
        walk.click(x + w // 2, y + h // 2)
        entry = wait_until(lambda: d.node("^No dialog controls$", role="push button"), 'the entry "No dialog controls"')
        expect("No dialog controls" in entry.description, f"the entry's hint reads {entry.description!r}")
        now = settled(lambda: d.rectangle(bar)[2], "the Objects bar's width")
        expect(now == width, f"the Objects bar grew from {width} to {now} pixels on the dialog page")

    walk.step("a dialog page keeps the Objects bar's width", dialog_page)

    def question():
        walk.key("alt+F4", wid=d.wid)
        return wait_until(lambda: d.node(r"Save changes to Untitled\.kbt\?", role="label"), "the save question")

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
        before = d.rectangle(d.canvas())
        box = zoom_box()
        expect(box.name == "100%", f"the zoom box reads {box.name}")
        walk.click(*Viewer(walk).center(box))
        walk.key("ctrl+a")
        walk.type("200%")
        walk.key("Return")
        wait_until(lambda: zoom_box().name == "200%", "the zoom box to read 200%")

        def doubled():
            after = d.rectangle(d.canvas())
            return abs(after[2] - 2 * before[2]) <= 2 and abs(after[3] - 2 * before[3]) <= 2

        try:
            wait_until(doubled, "the page to double on screen")
        except WalkFailure as e:
            raise WalkFailure(f"{e}: {before} became {d.rectangle(d.canvas())}")

    walk.step("the zoom box to 200 % doubles the page on screen", zoom_200)

    def ctrl_wheel():
        x, y, w, h = d.rectangle(d.canvas())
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
        wait_until(lambda: d.row_text("HAlign") == "haCenter", "the inspector's HAlign row to read haCenter")
        wait_until(lambda: "fsBold" in d.font_style(), "the inspector's Font.Style row to read fsBold")

    walk.step("Bold and Center reach the inspector", bold_center)

    def new_memo():
        x, y, w, h = memo["rect"]
        place_memo(walk, d, x + w + 60, y + h // 2)
        wait_until(lambda: d.node(r"Memo2: .*", role="label"), "the new memo Memo2 selected")
        wait_until(lambda: d.row_text("HAlign") == "haCenter", "the new memo's HAlign row to read haCenter")
        wait_until(lambda: "fsBold" in d.font_style(), "the new memo's Font.Style row to read fsBold")
        walk.key("ctrl+z", wid=d.wid)
        wait_until(lambda: d.node("^Memo2$") is None, "Ctrl+Z to take the new memo back")
        walk.click(*screen.center(d.node("^Memo1$")))
        wait_until(lambda: d.node(r"Memo1: .*", role="label"), "Memo1 selected again")
        # Undo reloads the page, which may scroll the workspace.
        memo["rect"] = d.rectangle(d.node("^Memo1$"))

    walk.step("a memo inserted next is bold and centred too", new_memo)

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

# The most of the sample's logo: orange.
LOGO_COLOUR = (0xF2, 0xB1, 0x34)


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
        v.start_editable(program, sample, value)
        wait_until(lambda: v.panel(0).startswith("Page 1 of"), "the sample's first page")

    def has_edit():
        return v.shows_button("Edit")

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
            lambda: d.first(name="^Title$", where=lambda n: n.description.startswith("Tkbo")),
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
    walk.step("Escape asks whether to save the edited page; No closes the viewer", lambda: v.close_unsaved("Escape"))

    def show_template():
        start("1")
        # A real right click: the press brings the button's own menu, whose
        # one item is Show template.
        walk.click(*v.center(v.button("Edit")), button=3)
        menu = v.new_window("the Edit button's menu")
        x, y, w, h = walk.geometry(menu)
        walk.click(x + w // 2, y + h // 2)
        d.wait()
        logo = wait_until(lambda: d.report_object("Logo"), "the picture Logo on the template's page")
        lx, ly, lw, lh = d.rectangle(logo)

        def logo_shown():
            colours = [c for row in screen_region(lx, ly, lw, lh) for c in row]
            return colours.count(LOGO_COLOUR) > len(colours) // 4

        wait_until(logo_shown, "the template's Logo to show the picture of the pages")
        walk.key("alt+F4", wid=d.wid)
        walk.wait_window_gone(d.title)

    walk.step("right-click Edit, Show template: the template's picture shows", show_template)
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
        wait_until(lambda: d.node(r"Save changes to menu\.kbt\?", role="label"), "the save question")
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
        preview_one_page(walk, d, "menu")
        expect(walk.windows(MENU_TITLE), "the designer is gone")

    walk.step("Ctrl+P previews one page and Escape goes back to the designer", preview)

    def close():
        walk.key("alt+F4", wid=d.wid)
        wait_until(lambda: d.node(r"Save changes to.*", role="label"), "the save question")
        walk.key("alt+n")
        rc, out = walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    walk.step("No closes the designer", close)


def tool_button(d, name):
    """The tool-bar button Name, waited for."""
    return wait_until(lambda: d.node(f"^{name}$"), f'the "{name}" button')


def preview_one_page(walk, d, title):
    """Ctrl+P in the designer shows the preview window Title on "Page 1 of
    1", and Escape closes it."""
    walk.key("ctrl+p", wid=d.wid)
    v = Viewer(walk, title)
    v.wid = walk.wait_window(title)
    wait_until(v.locate, "the preview's status panels")
    v.wait_panel(0, "Page 1 of 1")
    walk.key("Escape", wid=v.wid)
    walk.wait_window_gone(title)


def start_on_page(walk, host, d):
    """Starts the host on a new report and waits for its Page1 tab."""
    walk.opts.program = host
    walk.start()
    d.wait()
    wait_until(lambda: d.current_tab() == "Page1", "the Page1 tab")


def close_edit_dialog(walk, title):
    """Escape on the dialog that a new object's double-click action opens
    (the designer edits what it inserts), and waits until it is gone."""
    walk.key("Escape", wid=walk.wait_window(title))
    walk.wait_window_gone(title)


def accept_edit_dialog(walk, d, title):
    """OK on the dialog that a new object's double-click action opens: its
    Cancel would take the new object away again."""
    x, y, w, h = d.rectangle(dialog_node(walk, title, "OK", role="push button"))
    walk.click(x + w // 2, y + h // 2)
    walk.wait_window_gone(title)


def insert_master_band(walk, d, screen):
    """The seventh kind of the band menu placed by a click near the page's
    top, MasterData1, its data band dialog closed."""
    walk.click(*screen.center(wait_until(lambda: d.node("^Insert Band$"), 'the "Insert Band" button')))
    menu_row(walk, 7)
    place_band(walk, d)
    close_edit_dialog(walk, "Select DataSet")


def place_band(walk, d, dy=60):
    """The click that puts the band chosen from the band menu on the page,
    Dy pixels below the workspace's top."""
    x, y, _, _ = d.rectangle(d.canvas())
    walk.click(x + 60, y + dy)


def place_memo(walk, d, x=None, y=None):
    """Places a text object with the text tool at X, Y (near the workspace's
    corner by default) and accepts the editor the designer opens on it."""
    bx, by, bw, bh = d.rectangle(wait_until(lambda: d.node("^Text object$"), 'the "Text object" button'))
    walk.click(bx + bw // 2, by + bh // 2)
    if x is None:
        x, y, _, _ = d.rectangle(d.canvas())
        x, y = x + 60, y + 60
    walk.click(x, y)
    accept_edit_dialog(walk, d, "Memo")


def property_editor_steps(walk, host):
    """The designer's property editors: a memo's width typed in centimetres
    and the handler of its OnBeforePrint opened by a double click."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the property editors", lambda: start_on_page(walk, host, d))

    def memo():
        return d.node("^Memo1$")

    def insert_memo():
        place_memo(walk, d)
        walk.click(*screen.center(wait_until(memo, "the new Memo1")))
        wait_until(lambda: d.node(r"Memo1: .*", role="label"), "Memo1 selected")

    walk.step("a memo inserted and selected", insert_memo)

    def width_in_cm():
        wait_until(lambda: d.node("^Centimeters$", role="label"), "the unit panel reading Centimeters")
        d.type_row("Width", "5")
        # 5 cm at 96 pixels per inch, at the zoom of 100 %.
        wanted = 5 * 96 / 2.54
        try:
            wait_until(lambda: abs(d.rectangle(memo())[2] - wanted) <= 2, "Memo1 to be 5 cm wide")
        except WalkFailure as e:
            raise WalkFailure(f"{e}: it is {d.rectangle(memo())[2]} pixels wide, not {wanted:.0f}")

    walk.step("typing 5 into the Width row makes Memo1 5 cm wide", width_in_cm)

    def handler():
        walk.click(*screen.center(wait_until(lambda: d.node("^Events$", role="page tab"), "the Events tab")))
        walk.double_click(*d.row_value("OnBeforePrint"))
        wait_until(lambda: d.current_tab() == "Code", "the code tab")

        def script_lines(node):
            t = node.queryText()
            return t.getText(0, t.characterCount).split("\n")

        def code_editor():
            """The editable text that shows the new handler."""
            for node in d.nodes(role="text"):
                if any("Memo1OnBeforePrint" in line for line in script_lines(node)):
                    return node
            return None

        code = wait_until(code_editor, "the code to show Memo1OnBeforePrint")

        def caret_in_body():
            header = [i for i, line in enumerate(script_lines(code)) if "Memo1OnBeforePrint" in line][0]
            t = code.queryText()
            return t.getText(0, t.caretOffset).count("\n") == header + 2

        wait_until(caret_in_body, "the caret in the body of Memo1OnBeforePrint")

    walk.step("a double click on OnBeforePrint opens Memo1OnBeforePrint in the code", handler)
    walk.kill()


def insertion_steps(walk, host):
    """Objects and bands inserted from the object tool bar and the band
    menu."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for insertions", lambda: start_on_page(walk, host, d))

    def inserted(name):
        return wait_until(lambda: d.node(f"^{name}$"), f"the new object {name}")

    def memo():
        place_memo(walk, d)
        inserted("Memo1")

    walk.step("the text object button and a click on the page make Memo1", memo)

    def rectangle():
        walk.click(*screen.center(tool_button(d, "Draw")))
        menu_row(walk, 6)  # below the line and the four diagonal lines
        x, y, w, h = d.rectangle(d.canvas())
        walk.drag(x + 200, y + 60, 80, 40)
        inserted("Shape1")

    walk.step("Draw > Rectangle drawn on the page makes Shape1", rectangle)

    def group_header():
        walk.click(*screen.center(tool_button(d, "Insert Band")))
        menu_row(walk, 13)  # the thirteenth band kind
        place_band(walk, d)
        close_edit_dialog(walk, "Group")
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
        return tuple(float(d.row_text(row) or 0) for row in ("PaperWidth", "PaperHeight"))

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
        insert_master_band(walk, d, screen)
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

    def aggregate():
        walk.double_click(*screen.center(wait_until(lambda: d.node("^CustomersName$"), "the memo CustomersName")))
        walk.wait_window("Memo")
        time.sleep(0.3)
        walk.key("ctrl+a")
        walk.type("Total: ")
        button = wait_until(
            lambda: d.first(role="push button", where=lambda n: n.description == "Insert Aggregate"),
            "the Insert Aggregate button",
        )
        walk.click(*screen.center(button))
        walk.wait_window("Insert Aggregate")
        for index, text in enumerate(("MasterData1", "Customers", "Amount", "SUM")):
            choose(walk, d, "Insert Aggregate", index, text)
        walk.click(*screen.center(dialog_node(walk, "Insert Aggregate", "OK", role="push button")))
        walk.wait_window_gone("Insert Aggregate")
        walk.key("ctrl+Return")
        walk.wait_window_gone("Memo")
        text = r'Total: \[SUM\(<Customers\."Amount">,MasterData1\)\]'
        wait_until(lambda: d.node(f"^CustomersName: {text}$", role="label"), "the memo's new text in the status line")

    walk.step('the memo editor: "Total: " and a SUM of Customers."Amount" from Insert Aggregate', aggregate)

    def variables():
        walk.click(*screen.center(menu_item("alt+r", "Variables...")))
        walk.wait_window("Edit Variables")
        press("Category")
        press("Variable")
        walk.click(*screen.center(wait_until(lambda: d.node("^New Variable1$"), "the new variable")))
        press("Edit")
        walk.key("ctrl+a")
        walk.type("Title")
        walk.key("Return")
        wait_until(lambda: d.node("^Title$"), 'the variable renamed "Title"')
        # The expression box lies under its caption.
        x, y, w, h = d.rectangle(wait_until(lambda: d.node("^ *Expression:$", role="label"), "the caption"))
        walk.click(x + 40, y + h + 30)
        walk.type("'Customer list'")
        press("OK")
        walk.wait_window_gone("Edit Variables")
        press("Variables", role="page tab")
        wait_until(lambda: "Title" in d.tree_items("Data Tree"), "Title on the data tree's Variables page")

    walk.step("Report > Variables..., a category and Title = 'Customer list': the data tree lists it", variables)

    walk.kill()


def wizard_steps(walk, host):
    """A report made by the standard report wizard from File > New...:
    Customers, all its fields, grouped by Country, then previewed."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the wizard", lambda: start_on_page(walk, host, d))

    def press(caption, role="push button"):
        node = wait_until(lambda: d.node(f"^{re.escape(caption)}$", role=role), f'"{caption}"')
        walk.click(*screen.center(node))

    def open_wizard():
        walk.key("alt+f", wid=d.wid)
        press("New...", role="menu item")
        walk.wait_window("New Item")
        item = wait_until(lambda: d.node("^Standard Report Wizard$", role="list item"), "the standard wizard")
        walk.double_click(*screen.center(item))
        walk.wait_window_gone("New Item")
        walk.wait_window("Report Wizard")
        wait_until(lambda: d.node("^Customers$", role="combo box"), "Customers chosen")

    walk.step("File > New..., Standard Report Wizard: the wizard opens on Customers", open_wizard)

    def build():
        press("Next >>")
        press("Add all >>")
        wait_until(lambda: d.node("^Country$", role="list item"), "Country among the selected fields")
        press("Next >>")
        # The groups page's list of fields lies left of the fields page's
        # list of selected ones, whose items the bus may still report.
        fields = wait_until(lambda: d.nodes(role="list item", name="^Country$"), "Country on the groups page")
        walk.click(*screen.center(min(fields, key=lambda n: d.rectangle(n)[0])))
        press("Add >")
        press("Finish")
        walk.wait_window_gone("Report Wizard")
        bands = ("GroupHeader1", "MasterData1", "GroupFooter1")
        wait_until(lambda: all(b in d.tree_items("Report Tree") for b in bands), "the new bands in the report tree")
        # After the title, its header line and the three column headers:
        # the group header's memo, bound to Country.
        walk.click(*screen.center(wait_until(lambda: d.node("^Memo6$"), "Memo6")))
        wait_until(lambda: d.node(r'^Memo6: \[?Customers\."Country"\]?$', role="label"), "the group on Country")

    walk.step("all fields, grouped by Country, Finish: the report tree shows the bands", build)

    walk.step("Ctrl+P previews the wizard's report", lambda: preview_one_page(walk, d, "Preview"))

    walk.kill()


def component_editor_steps(walk, host):
    """The component editors in the real window: the page's double click
    opens its options, and the master data band's context menu offers its
    own items."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the component editors", lambda: start_on_page(walk, host, d))

    def page_options():
        x, y, w, h = d.rectangle(d.canvas())
        walk.double_click(x + w // 2, y + h // 2)
        walk.wait_window("Page Options")
        wait_until(lambda: walk.first(role="dialog", name="^Page Options$"), 'the dialog "Page Options" in the accessibility tree')
        walk.click(*screen.center(wait_until(lambda: d.node("^Cancel$", role="push button"), '"Cancel"')))
        walk.wait_window_gone("Page Options")

    walk.step("a double click on the page opens Page Options, and Cancel closes it", page_options)

    def keep_detail():
        insert_master_band(walk, d, screen)
        band = wait_until(lambda: d.node("^MasterData1$"), "the new band MasterData1")

        wait_until(lambda: d.row_text("KeepTogether") == "False", "the inspector's KeepTogether row to read False")
        walk.click(*screen.center(band), button=3)
        # Edit..., Add child band, the five band items, Print If Detail
        # Empty, Footer After Each Row, then Keep Detail Together.
        menu_row(walk, 10)
        wait_until(lambda: d.row_text("KeepTogether") == "True", "Keep Detail Together to switch the band's KeepTogether on")

    walk.step('the master data band\'s context menu offers "Keep Detail Together", which keeps it together', keep_detail)

    walk.kill()


def component_menu_steps(walk, host):
    """The context menu of a text object: its own items, which the inspector
    follows."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the context menu", lambda: start_on_page(walk, host, d))

    def memo():
        place_memo(walk, d)
        wait_until(lambda: d.node("^Memo1$"), "the new object Memo1")
        wait_until(lambda: d.row_text("WordWrap") == "True", "WordWrap True in the inspector")

    walk.step("a text object placed on the page wraps its words", memo)

    def toggle(expected):
        def run():
            windows = len(walk.all_windows())
            walk.click(*screen.center(d.node("^Memo1$")), button=3)
            # Edit..., Display Format..., Hyperlink..., Clear Contents, Auto
            # Width, Word Wrap.
            menu_row(walk, 6, windows)
            wait_until(lambda: d.row_text("WordWrap") == expected, f"WordWrap {expected} in the inspector")

        return run

    walk.step('right-click Memo1, "Word Wrap": the inspector shows WordWrap False', toggle("False"))
    walk.step('"Word Wrap" again turns it back on', toggle("True"))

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
        for line in ("var I: Integer;", "begin", "I := 1;", "I := I + 1;", "I := I + 2;", "end."):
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
        caret(7)

    walk.step("F5 sets a breakpoint on the third line", breakpoint)

    shown = {}

    def new_window(before):
        """A titled window that came since Before: the preview."""
        return (sorted(set(walk.windows()) - before) or [None])[0]

    def gone(wid):
        """Window Wid is no more, not only hidden for a moment."""
        return wid not in walk.any_windows()

    def active(title):
        """Whether the program's window Title is its active one: a window
        a modal one blocks never is."""
        import pyatspi

        return any(w.getState().contains(pyatspi.STATE_ACTIVE) for w in walk.top_levels(title))

    def paused(preview, line):
        """The pause on Line: the designer shows it once it takes the keys,
        and the preview shows."""
        caret(line)
        wait_until(lambda: preview in walk.windows(), "the preview to show")
        wait_until(lambda: walk.windows(DESIGNER_TITLE), "the designer")

    def run():
        before = set(walk.windows())
        walk.key("F9")
        shown["preview"] = wait_until(lambda: new_window(before), "the preview window")
        # The pause shows the line of the breakpoint.
        paused(shown["preview"], 3)

    walk.step("F9 starts the preview and stops at the breakpoint", run)

    def maximized(wid):
        """The window's state once it stops changing: maximized or not."""
        state = settled(lambda: walk.window_state(wid), "the preview's state")
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def step():
        expect(maximized(shown["preview"]), "the preview opens maximized")
        # Each pause hides the preview and shows it again twice (its
        # modality yields and comes back): the third lost the state once.
        for line in (4, 5):
            walk.key("F8", wid=d.wid)
            paused(shown["preview"], line)
            expect(maximized(shown["preview"]), f"the preview is maximized at the pause on line {line}")

    walk.step("F8 steps to the next line and again: the preview stays maximized", step)

    def terminate():
        walk.key("ctrl+F2", wid=d.wid)
        wait_until(lambda: gone(shown["preview"]), "the preview window to close")
        wait_until(lambda: walk.windows(DESIGNER_TITLE), "the designer")

    walk.step("Ctrl+F2 ends the run and its preview closes", terminate)

    def run_to_the_end():
        before = set(walk.windows())
        walk.key("F9", wid=d.wid)
        preview = wait_until(lambda: new_window(before), "the preview window")
        paused(preview, 3)
        walk.key("F9", wid=d.wid)
        # The preview takes the keys again once the run has gone on, and
        # Escape closes it once the report is prepared.
        wait_until(lambda: active("Preview"), "the preview to take the keys again")
        v = Viewer(walk, "Preview", own_frame=True)
        wait_until(v.locate, "the preview's status panels")
        wait_until(lambda: v.enabled("Find"), "the report prepared in the preview")
        walk.key("Escape", wid=preview)
        wait_until(lambda: gone(preview), "the preview window to close")
        wait_until(lambda: walk.windows(DESIGNER_TITLE), "the designer")

    walk.step("F9 stops at the breakpoint again, F9 runs on and Escape closes the preview", run_to_the_end)

    walk.kill()


SUBREPORT_TITLE = "Kobalo - subreport.kbt"
SUBREPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "design", "subreport.kbt")
SUBREPORT_TABS = ["Code", "Data", "Page1", "Subreport1"]


def subreport_paste_steps(walk, host):
    """A subreport copied and pasted on its page: the copy takes no page,
    which the paste's note tells once the click has placed it, and a
    double-click gives it one; deleting it takes that page and leaves the
    original's page embedded, its tab named after the original and the
    preview one page long."""
    d = Designer(walk, SUBREPORT_TITLE)
    screen = Viewer(walk)

    def start():
        open_template(walk, host, d, SUBREPORT)
        wait_until(lambda: d.tabs() == SUBREPORT_TABS, f"the tabs {SUBREPORT_TABS}")

    walk.step("the host opens subreport.kbt", start)

    def paste():
        before = set(d.workspace_objects())
        sub = wait_until(lambda: d.report_object("Subreport1"), "Subreport1 on the workspace")
        walk.click(*screen.center(sub))
        wait_until(lambda: d.node("Subreport1(: .*)?", role="label"), "the status line to describe Subreport1")
        walk.key("ctrl+c", wid=d.wid)
        walk.key("ctrl+v", wid=d.wid)
        # The copy follows the mouse until the next click places it, below
        # the title.
        x, y, w, h = d.rectangle(sub)
        walk.move(x + w // 2, y + 3 * h)
        walk.click(x + w // 2 + 1, y + 3 * h)
        copy = wait_until(lambda: (set(d.workspace_objects()) - before) or None, "the copy on the page")
        expect(copy == {"Subreport2"}, f"the copy is {copy}")
        # Placed by the click, under the pointer, before the notes are told.
        cx, cy, cw, ch = d.rectangle(wait_until(lambda: d.report_object("Subreport2"), "Subreport2"))
        expect(abs(cx - (x + w // 2 + 1)) <= 12 and abs(cy - (y + 3 * h)) <= 12,
               f"the copy was placed at {cx},{cy}, not at the click {x + w // 2 + 1},{y + 3 * h}")
        note = dialog_node(walk, "Information", "Subreport2 was pasted without a page: double-click it to give it a "
                           "new one.", role="label")
        walk.click(*screen.center(dialog_node(walk, "Information", "OK", role="push button")))
        walk.wait_window_gone("Information")
        expect(note is not None, "the note")
        expect(d.tabs() == SUBREPORT_TABS, f"the tabs read {d.tabs()} after the paste")

    walk.step("Subreport1 copied and pasted: the click places Subreport2, then a note says it has no page",
              paste)


    def delete_copy():
        copy = wait_until(lambda: d.report_object("Subreport2"), "Subreport2 on the workspace")
        walk.click(*screen.center(copy))
        wait_until(lambda: d.node("Subreport2(: .*)?", role="label"), "the status line to describe Subreport2")
        walk.key("Delete", wid=d.wid)
        wait_until(lambda: d.report_object("Subreport2") is None, "the copy to go")
        try:
            wait_until(lambda: settled(d.tabs, "the tabs") == SUBREPORT_TABS, f"the tabs {SUBREPORT_TABS}")
        except WalkFailure as e:
            raise WalkFailure(f"{e}; they read {d.tabs()}")

    walk.step("the copy deleted: Page2 is still Subreport1's, its tab reads Subreport1", delete_copy)

    walk.step("Ctrl+P previews one page: Page2 prints only inside Subreport1",
              lambda: preview_one_page(walk, d, "subreport"))

    def give_page():
        before = set(d.workspace_objects())
        sub = wait_until(lambda: d.report_object("Subreport1"), "Subreport1 on the workspace")
        x, y, w, h = d.rectangle(sub)
        walk.key("ctrl+v", wid=d.wid)
        walk.move(x + w // 2, y + 3 * h)
        walk.click(x + w // 2 + 1, y + 3 * h)
        name = next(iter(wait_until(lambda: (set(d.workspace_objects()) - before) or None, "the copy on the page")))
        walk.click(*screen.center(dialog_node(walk, "Information", "OK", role="push button")))
        walk.wait_window_gone("Information")
        walk.double_click(*screen.center(wait_until(lambda: d.report_object(name), f"{name} on the workspace")))
        wait_until(lambda: d.tabs() == SUBREPORT_TABS + [name], f"a tab for the page of {name}")
        wait_until(lambda: d.current_tab() == name, "its page shown")

    walk.step("pasted again, a double-click on the copy gives it a page of its own", give_page)
    walk.kill()


def pressed(node):
    import pyatspi

    try:
        state = node.getState()
        return state.contains(pyatspi.STATE_CHECKED) or state.contains(pyatspi.STATE_PRESSED)
    except Exception:
        return False


def memo_editor_text(walk):
    """The text in the memo editor's text box."""
    for dialog in walk.top_levels("Memo"):
        for node in walk.nodes(dialog, role="text"):
            if showing(node):
                text = node.queryText()
                return text.getText(0, text.characterCount)
    return None


def editor_dialog_steps(walk, host):
    """The tool bar and the editors' nested dialogs with real input: Escape
    on the band menu brings the select tool back; the memo editor takes the
    keys again after the expression editor closes, by Escape or by OK; the
    highlight's font takes a colour in the font dialog, which the sample
    shows."""
    d = Designer(walk, DESIGNER_TITLE)
    screen = Viewer(walk)

    walk.step("the host opens the designer for the editors' dialogs", lambda: start_on_page(walk, host, d))

    def band_menu_escape():
        windows = len(walk.all_windows())
        walk.click(*screen.center(tool_button(d, "Insert Band")))
        wait_until(lambda: len(walk.all_windows()) > windows, "the band menu")
        walk.key("Escape")
        wait_until(lambda: len(walk.all_windows()) == windows, "the band menu to close")
        wait_until(lambda: pressed(tool_button(d, "Select Tool")) and not pressed(tool_button(d, "Insert Band")),
                   "the select tool pressed and the band tool up")

    walk.step("Escape on the band menu: the select tool is pressed again, not the band tool", band_menu_escape)

    # Where each dialog opened first: it opens there each time after.
    places = {}

    def opens_in_place(title):
        wid = walk.wait_window(title)
        place = settled(lambda: walk.geometry(wid), f"the place of {title}")
        first = places.setdefault(title, place)
        expect(place == first, f"{title} opened at {place}, first at {first}")

    def memo_editor():
        walk.double_click(*screen.center(wait_until(lambda: d.node("^Memo1$"), "the memo Memo1")))
        walk.wait_window("Memo")
        wait_until(lambda: memo_editor_text(walk) is not None, "the memo editor's text")
        opens_in_place("Memo")

    def insert_memo():
        place_memo(walk, d)
        memo_editor()

    walk.step("a memo placed and its memo editor opened", insert_memo)

    def expression_button():
        return wait_until(
            lambda: d.first(role="push button", where=lambda n: n.description == "Insert Expression"),
            "the Insert Expression button",
        )

    def typed_after(close, typed):
        walk.click(*screen.center(expression_button()))
        walk.wait_window("Expression Editor")
        opens_in_place("Expression Editor")
        close()
        walk.wait_window_gone("Expression Editor")
        memo = walk.wait_window("Memo")
        wait_until(lambda: walk.active_window() == memo,
                   "the memo editor to take the focus back")
        # No click: the keys go where the closing dialog left the focus.
        walk.type(typed)
        try:
            wait_until(lambda: typed in (memo_editor_text(walk) or ""), f'"{typed}" in the memo editor')
        except WalkFailure as e:
            raise WalkFailure(f"{e}: it holds {memo_editor_text(walk)!r}")

    def escape():
        walk.key("Escape")

    walk.step("Escape on the expression editor: typing reaches the memo editor", lambda: typed_after(escape, "abc"))

    def ok():
        walk.type("1+1")
        walk.click(*screen.center(dialog_node(walk, "Expression Editor", "OK", role="push button")))

    def after_ok():
        typed_after(ok, "def")
        expect("[1+1]def" in memo_editor_text(walk), f"the memo editor holds {memo_editor_text(walk)!r}")

    walk.step("OK on the expression editor inserts it, and typing reaches the memo editor", after_ok)

    def escape_memo():
        walk.key("Escape")
        walk.wait_window_gone("Memo")

    walk.step("Escape closes the memo editor", escape_memo)

    def sample_blue():
        """The blue pixels of the highlight's sample."""
        node = dialog_node(walk, "Memo", "Sample")
        x, y, w, h = d.rectangle(node)
        rows = screen_region(x, y, w, h)
        return sum(1 for row in rows for r, g, b in row if b > 150 and r < 100 and g < 100)

    def highlight_font_colour():
        memo_editor()
        walk.click(*screen.center(dialog_node(walk, "Memo", "Highlight", role="page tab")))
        walk.click(*screen.center(dialog_node(walk, "Memo", "Add", role="push button")))
        walk.wait_window("Expression Editor")
        opens_in_place("Expression Editor")
        walk.click(*screen.center(dialog_node(walk, "Expression Editor", "OK", role="push button")))
        walk.wait_window_gone("Expression Editor")
        wait_until(lambda: d.node("^Value = 0$"), 'the condition "Value = 0" in the list')
        expect(sample_blue() == 0, "the new highlight's sample is blue already")
        walk.click(*screen.center(dialog_node(walk, "Memo", "Font", role="push button")))
        walk.wait_window("Select Font")

        def colour_box():
            boxes = [n for box in walk.top_levels("Select Font") for n in walk.nodes(box, role="combo box") if showing(n)]
            # The font dialog's own box (its writing system) stands above.
            return max(boxes, key=lambda n: d.rectangle(n)[1]) if boxes else None

        box = wait_until(colour_box, "the colour box of the font dialog")
        walk.click(*screen.center(box))
        time.sleep(0.5)
        walk.type("Blue")
        walk.key("Return")
        wait_until(lambda: (colour_box() or box).name == "Blue", 'the colour box to read "Blue"')
        walk.click(*screen.center(dialog_node(walk, "Select Font", "OK", role="push button")))
        walk.wait_window_gone("Select Font")
        wait_until(lambda: sample_blue() > 10, "the sample written in blue")

    walk.step("the memo editor opens where it was; the highlight's Font button: Blue in the font dialog "
              "writes the sample blue", highlight_font_colour)

    def close_memo():
        walk.click(*screen.center(dialog_node(walk, "Memo", "OK", role="push button")))
        walk.wait_window_gone("Memo")

    walk.step("OK closes the memo editor", close_memo)
    walk.kill()


# The step groups in their order; KBO_WALK_GROUPS (comma-separated) runs
# some of them, so that CTest runs the walk in parts side by side.
GROUPS = {
    "gallery": lambda walk, host: gallery_steps(walk),
    "status": status_steps,
    "format": format_steps,
    "designer": designer_steps,
    "insertion": insertion_steps,
    "file": file_steps,
    "menu": menu_steps,
    "viewer_edit": lambda walk, host: viewer_edit_steps(walk),
    "dialog": dialog_steps,
    "component_editor": component_editor_steps,
    "component_menu": component_menu_steps,
    "subreport_paste": subreport_paste_steps,
    "editor_dialogs": editor_dialog_steps,
    "debug": debug_steps,
    "wizard": wizard_steps,
    "property_editor": property_editor_steps,
    # Last: it leaves another language behind.
    "settings": settings_steps,
}


def steps(walk):
    host = os.environ.get("KBO_DESIGN_HOST")
    if not host:
        raise WalkFailure("KBO_DESIGN_HOST names no host program")
    chosen = [g for g in os.environ.get("KBO_WALK_GROUPS", "").split(",") if g] or list(GROUPS)
    unknown = [g for g in chosen if g not in GROUPS]
    if unknown:
        raise WalkFailure(f"no step groups {unknown}")
    for name in GROUPS:
        if name in chosen:
            GROUPS[name](walk, host)


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
