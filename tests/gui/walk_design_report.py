#!/usr/bin/env python3
"""A report designed end to end in the real designer window, the way a user
makes one: a new report, the customers' data set, a master band with three
fields, a group by country with its total, a barcode of each code and a
title; previewed and checked against the CSV file, saved, parsed, opened
again, and changed once more from the viewer's Edit button, where a script's
write refused with No shows one Error box. On the way: a
field dropped and deleted at once with the Delete key, a paper width that
Page Settings refuses with its reason, and Ctrl+Z after the preview."""

import csv
import os
import re
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from kbowalk import WalkFailure, main, run, settled, wait_until  # noqa: E402
from pyatspi import STATE_CHECKED, STATE_ENABLED, STATE_SELECTED  # noqa: E402
from designer import Designer, choose, dialog_combo_boxes, dialog_node, focused, showing  # noqa: E402
from viewer import Viewer, expect  # noqa: E402
from walk_qt import dialog_button  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CSV = os.path.join(HERE, "..", "data", "design", "Customers.csv")
TITLE = "Kobalo - Untitled.kbt"
SAVED_TITLE = "Kobalo - customers.kbt"
# Rows of the Insert Band menu (eighteen kinds, then the vertical bands'
# submenu) and of the barcode menu (its 28 types). They are clicked by
# place: keys would skip the kinds a report may hold once and already has.
GROUP_HEADER, GROUP_FOOTER, BAND_ROWS = 12, 13, 19
CODE_128, BARCODE_ROWS = 5, 28


def expected():
    """What the preview must show, computed from the CSV file alone: the
    names, the countries in file order, each country's total and the codes."""
    with open(CSV, newline="") as f:
        rows = list(csv.DictReader(f))
    totals = {}
    for row in rows:
        totals[row["Country"]] = totals.get(row["Country"], 0) + int(row["Amount"])
    return {
        "names": [row["Name"] for row in rows],
        "totals": totals,
        "codes": sorted(row["Code"] for row in rows),
    }


class Session:
    """The designer under walk and the helpers its steps share."""

    def __init__(self, walk, host):
        self.walk = walk
        self.host = host
        self.d = Designer(walk, TITLE)
        self.screen = Viewer(walk)
        self.folder = tempfile.mkdtemp(prefix="kbo-design-")
        self.path = os.path.join(self.folder, "customers.kbt")
        self.prepared = os.path.join(self.folder, "customers.kbv")

    def start(self, *args):
        self.walk.opts.program = self.host
        self.walk.start(*args)

    def find(self, name, role=None, what=None):
        return wait_until(lambda: self.d.node(name, role=role), what or f'"{name}"')

    def object(self, name):
        return wait_until(lambda: self.d.report_object(name), f'"{name}" in the workspace')

    def click(self, name, role=None):
        self.walk.click(*self.screen.center(self.find(f"^{re.escape(name)}$", role=role)))

    def double_click(self, name):
        self.walk.double_click(*self.screen.center(self.object(name)))

    def menu(self, keys, caption):
        """Opens a menu of the designer by its keys and clicks Caption."""
        self.walk.key(keys, wid=self.d.wid)
        item = self.find(f"^{re.escape(caption)}$", role="menu item", what=f'"{caption}" in the menu')
        self.walk.click(*self.screen.center(item))

    def name_file(self, path):
        """Names Path in the Save As dialog and accepts it: Return in Qt's
        own dialog, the Save button in GTK's (Return in its name box may
        only take a completion)."""
        dialog = self.walk.wait_window("Save As", timeout=30)
        self.walk.activate(dialog)
        time.sleep(0.5)
        self.walk.key("ctrl+a")
        self.walk.type(path)
        if self.native:
            button = wait_until(lambda: dialog_button(self.screen, dialog, "Save"), 'the dialog\'s "Save" to take a click')
            self.walk.click(*self.screen.center(button))
        else:
            self.walk.key("Return")
        wait_until(lambda: dialog not in self.walk.all_windows(), "the file dialog to close", 30)

    def caption_ink(self, band):
        """The dark pixels at the right end of Band's caption strip, where a
        data band names its data set."""
        x, y, w, h = self.d.rectangle(self.object(band))
        path = self.walk.screenshot(f"{band} caption")
        out = run("convert", path, "-crop", f"110x14+{x + w - 112}+{y - 16}", "-colorspace", "Gray",
                  "-threshold", "40%", "-negate", "-format", "%[fx:mean*w*h]", "info:")
        return float(out.strip())

    def objects(self):
        return set(self.d.tree_items("Report Tree"))

    def report_tree(self):
        """The names the report tree shows once two reads agree: a read
        that overlaps a rebuild of the tree misses the nodes it replaced."""
        return sorted(settled(self.objects, "the report tree"))

    def new_object(self, before, what):
        """The one object the report tree gained since Before."""
        added = wait_until(lambda: (self.objects() - before) or None, what)
        expect(len(added) == 1, f"{what}: the report tree gained {sorted(added)}")
        return added.pop()

    def drag_field(self, field, band, dx=0):
        """Drags a field of the data tree into Band, Dx pixels right of its
        middle; answers the memo it made."""
        before = self.objects()
        self.drag_to(field, band, dx)
        return self.new_object(before, f"the memo of {field}")

    def drag_to(self, field, band, dx=0):
        """Drags a field of the data tree into Band, Dx pixels right of its
        middle."""
        def in_tree():
            return next((n for n, role in self.walk.tree(self.d.dock("Data Tree")) if n.name == field and
                         role in ("tree item", "table cell") and showing(n)), None)

        node = wait_until(in_tree, f'the field "{field}" in the data tree')
        x, y = self.screen.center(node)
        bx, by = self.screen.center(self.object(band))
        self.walk.drag(x, y, bx + dx - x, by - y)

    def select(self, name, left=False):
        """Clicks the object Name in its middle, or near its left end (a
        band whose middle an object covers)."""
        x, y, w, h = self.d.rectangle(self.object(name))
        self.walk.click(x + 20 if left else x + w // 2, y + h // 2)
        wait_until(lambda: self.selected(name), f"{name} selected")

    def selected(self, name):
        """Whether the status bar names Name alone, as "Name" (a band) or
        "Name: what"."""
        pattern = f"{re.escape(name)}(: .*)?"
        return self.walk.first(self.d.status_bar(), role="label", name=pattern) is not None

    def press_in(self, title, name, role=None):
        self.walk.click(*self.screen.center(dialog_node(self.walk, title, name, role)))

    def choose(self, title, index, text):
        choose(self.walk, self.d, title, index, text)

    def combo_boxes(self, title):
        return dialog_combo_boxes(self.walk, self.d, title)

    def popup_row(self, button, index, rows):
        """Clicks row Index of the Rows rows of the menu Button drops down:
        the popups' items are not on the accessibility bus."""
        self.click(button)
        menu = wait_until(lambda: ([w for w in self.walk.all_windows() if w != self.d.wid] or [None])[0], "the menu")
        time.sleep(0.3)
        x, y, w, h = self.walk.geometry(menu)
        self.walk.click(x + w // 2, y + int(h * (index + 0.5) / rows))

    def text_object(self, x, y, text):
        """Inserts a text object at X, Y with the text tool and types Text
        into its editor; answers the new object's name."""
        before = self.objects()
        self.click("Text object")
        self.walk.click(x, y)
        self.walk.wait_window("Memo")
        time.sleep(0.3)
        self.walk.type(text)
        self.walk.key("ctrl+Return")
        self.walk.wait_window_gone("Memo")
        return self.new_object(before, f'the text object "{text}"')

    def set_row(self, row, text):
        """Types Text into the inspector's Row for the selected object."""
        self.d.type_row(row, text)
        wait_until(lambda: float(self.d.row_text(row) or "nan") == float(text), f"the {row} row to read {text}")

    def status(self):
        """The status bar's text of the selected object, "Name: what"."""
        found = self.walk.first(self.d.status_bar(), role="label", name=r"^\w+: .*")
        return found.name if found is not None else ""


def new_report(s):
    def step():
        s.start()
        s.d.wait()
        s.menu("alt+f", "New Report")
        wanted = {"ReportTitle1", "MasterData1", "PageFooter1"}
        wait_until(lambda: wanted <= s.objects(), "the new report's bands in the report tree")
        expect(s.d.tabs() == ["Code", "Data", "Page1"], f"the tabs are {s.d.tabs()}")

    s.walk.step("File > New Report: tabs Code, Data, Page1 and three bands", step)


def report_data(s):
    def step():
        s.menu("alt+r", "Data...")
        s.walk.wait_window("Select Report Datasets")
        item = s.find("^Customers$", what="Customers in the list")
        s.walk.click(*s.screen.center(item))
        s.walk.key("space")
        s.click("OK", role="push button")
        s.walk.wait_window_gone("Select Report Datasets")
        wanted = {"Customers", "Country", "Name", "Amount", "Code"}
        wait_until(lambda: wanted <= set(s.d.tree_items("Data Tree")), "Customers and its four fields in the data tree")

    s.walk.step("Report > Data..., Customers: the data tree lists it with its fields", step)


def master_data(s):
    def step():
        unbound = s.caption_ink("MasterData1")
        s.double_click("MasterData1")
        s.walk.wait_window("Select DataSet")
        s.press_in("Select DataSet", "Customers")
        s.press_in("Select DataSet", "OK", role="push button")
        s.walk.wait_window_gone("Select DataSet")
        s.select("MasterData1")
        wait_until(lambda: s.d.row_text("DataSet") == "Customers", "the band's DataSet row to read Customers")
        ink = s.caption_ink("MasterData1")
        expect(ink > unbound + 30, f"the caption's right end holds {ink} dark pixels, {unbound} before")

    s.walk.step("MasterData1 double-clicked: the data band dialog binds it to Customers, its caption says so", step)


def toolbars_and_names(s):
    """The whole window with its tool bars kept as a screenshot: every tool
    bar button is a glyph, not a caption, and the inspector shows each
    property name whole."""
    def step():
        s.select("MasterData1")
        bars = [n for n in s.walk.nodes(role="tool bar") if showing(n)]
        expect(len(bars) >= 4, f"{len(bars)} tool bars show")
        buttons = [n for bar in bars for n, role in s.walk.tree(bar)
                   if role in ("push button", "check box", "toggle button") and showing(n)]
        expect(len(buttons) >= 40, f"only {len(buttons)} tool bar buttons show")
        # A glyph is 16 pixels, 44 with the drop-down arrow of the colour
        # buttons: a caption would make its button wider.
        wide = [(n.name, s.d.rectangle(n)[2]) for n in buttons if s.d.rectangle(n)[2] > 48]
        expect(not wide, f"buttons with a caption: {wide}")
        dock = s.d.dock("Object Inspector")
        edit = wait_until(lambda: next((n for n, role in s.walk.tree(dock) if role == "text" and showing(n)), None),
                          "the inspector's edit")
        # The edit starts two pixels right of the border of the name column.
        border = s.d.rectangle(edit)[0] - 2
        dx, dy, dw, dh = s.d.rectangle(dock)
        rows = [r for r in s.walk.nodes(dock, role="table row")
                if dy + 60 <= s.d.rectangle(r)[1] and sum(s.d.rectangle(r)[1::2]) <= dy + dh - 70]
        expect(len(rows) >= 8, f"only {len(rows)} inspector rows show")
        path = s.walk.screenshot("the designer window with its tool bars")

        def ink(x, y, w, h):
            out = run("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "Gray", "-threshold", "50%",
                      "-negate", "-format", "%[fx:mean*w*h]", "info:")
            return float(out.strip())

        for row in rows:
            x, y, w, h = s.d.rectangle(row)
            expect(ink(x + 13, y + 2, 20, h - 4) > 0, f"no name drawn in the row {row.name}")
            # A cut name runs up to the border; a whole one ends before it.
            expect(ink(border - 5, y + 2, 4, h - 4) == 0, f"the name {row.name} is cut at the column's border")

    s.walk.step("the whole window: glyphs on every tool bar button, whole names in the inspector", step)


def fields(s):
    def step():
        for i, field in enumerate(("Name", "Amount", "Code")):
            memo = s.drag_field(field, "MasterData1", dx=(i - 1) * 200)
            s.select(memo)
            expect(f'Customers."{field}"' in s.status(), f"the memo {memo} reads {s.status()}")
        # Names need more room than the field's width.
        s.select("CustomersName")
        s.set_row("Width", "4")

    s.walk.step("Name, Amount and Code dragged into MasterData1 make three bound memos", step)


def drop_delete(s):
    """Delete pressed right after a field was dropped from the data tree
    takes the new memo away: the drop leaves the keys with the workspace,
    not with the tree the drag began in."""
    def step():
        memo = s.drag_field("Country", "MasterData1", dx=-330)
        s.walk.key("Delete")
        wait_until(lambda: memo not in s.objects(), f"Delete to take {memo} away")

    s.walk.step("Country dropped into MasterData1 and Delete pressed at once: the new memo goes", step)


def group(s):
    def step():
        before = s.objects()
        s.popup_row("Insert Band", GROUP_HEADER, BAND_ROWS)
        # The band goes where the click puts it: on the master data's
        # caption strip, above the band, it comes before the master data.
        mx, my, mw, mh = s.d.rectangle(s.object("MasterData1"))
        time.sleep(0.3)
        s.walk.click(mx + 40, my - 9)
        # The designer edits what it inserts: the group dialog opens.
        s.walk.wait_window("Group")
        s.press_in("Group", "Data field", role="radio button")
        s.choose("Group", 0, "Customers")
        s.choose("Group", 1, "Country")
        s.press_in("Group", "OK", role="push button")
        s.walk.wait_window_gone("Group")
        header = s.new_object(before, "the group header")
        expect(header == "GroupHeader1", f"the group header is named {header}")

        def above():
            return s.d.rectangle(s.object(header))[1] < s.d.rectangle(s.object("MasterData1"))[1]

        wait_until(above, "the group header above the master data")
        s.select(header)
        wait_until(lambda: s.d.row_text("Condition") == 'Customers."Country"', "the group's condition")
        caption_beside(s, header)
        s.drag_field("Country", header)

    s.walk.step("Band menu > Group Header, its dialog on Country and the Country field in it", step)


def caption_beside(s, header):
    """With "Create caption" ticked, Country dropped into the group header
    gets its caption right before the field, not over it; the drop is then
    undone and the box cleared, so that the field comes alone."""
    def tick(on):
        box = s.find("^Create caption$", role="check box")
        if box.getState().contains(STATE_CHECKED) != on:
            s.walk.click(*s.screen.center(box))
        wait_until(lambda: s.find("^Create caption$", role="check box").getState().contains(STATE_CHECKED) == on,
                   f'"Create caption" {"ticked" if on else "cleared"}')

    tick(True)
    before = s.objects()
    s.drag_to("Country", header)
    made = wait_until(lambda: (s.objects() - before) if len(s.objects() - before) == 2 else None,
                      "the caption and the field of Country")
    field = "CustomersCountry"
    expect(field in made, f"the drop made {sorted(made)}")
    caption = (made - {field}).pop()
    cx, cy, cw, ch = s.d.rectangle(s.object(caption))
    fx, fy, fw, fh = s.d.rectangle(s.object(field))
    expect(cx + cw <= fx + 1 and abs(cy - fy) <= 1,
           f"the caption {caption} at {(cx, cy, cw, ch)} is not right before the field at {(fx, fy, fw, fh)}")
    s.walk.key("ctrl+z", wid=s.d.wid)
    wait_until(lambda: s.objects() == before, "the drop undone")
    tick(False)


def total(s):
    def step():
        before = s.objects()
        s.popup_row("Insert Band", GROUP_FOOTER, BAND_ROWS)
        # Clicked below the master data: the footer follows it.
        mx, my, mw, mh = s.d.rectangle(s.object("MasterData1"))
        time.sleep(0.3)
        s.walk.click(mx + 40, my + mh + 12)
        footer = s.new_object(before, "the group footer")
        before = s.objects()
        s.click("System text")
        x, y, w, h = s.d.rectangle(s.object(footer))
        s.walk.click(x + w // 2, y + h // 2)
        s.walk.wait_window("System Memo")
        s.press_in("System Memo", "Aggregate value", role="radio button")
        for index, text in enumerate(("MasterData1", "Customers", "Amount", "SUM")):
            s.choose("System Memo", index, text)
        s.press_in("System Memo", "OK", role="push button")
        s.walk.wait_window_gone("System Memo")
        memo = s.new_object(before, "the system text")
        s.select(memo)
        wait_until(lambda: 'SUM(<Customers."Amount">,MasterData1)' in s.status(), "the aggregate in the status line")
        s.text_object(x + w // 2 - 150, y + h // 2, "Total:")

    s.walk.step("Band menu > Group Footer, a system text SUM of Amount and a Total: text", step)


def title(s):
    def step():
        x, y, w, h = s.d.rectangle(s.object("ReportTitle1"))
        memo = s.text_object(x + w // 2, y + h // 2, "Customer list")
        s.select(memo)
        s.click("Bold", role="check box")
        wait_until(lambda: "fsBold" in s.d.font_style(), "the title's Font.Style to read fsBold")
        # Room for the longer title of the viewer's step: a word that wraps
        # below a one-line memo is cut off, and the viewer finds drawn text.
        s.set_row("Width", "6")

    s.walk.step("the text tool in ReportTitle1: a bold Customer list", step)


def barcode(s):
    def step():
        before = s.objects()
        s.popup_row("Barcode", CODE_128, BARCODE_ROWS)
        x, y, w, h = s.d.rectangle(s.object("MasterData1"))
        s.walk.drag(x + 20, y + 2, 160, h - 4)
        s.walk.wait_window("Barcode Editor")
        # The code box's button, a square at its right end.
        code = s.combo_boxes("Barcode Editor")[0]
        x, y, w, h = s.d.rectangle(code)
        s.walk.click(x + w - h // 2, y + h // 2)
        s.walk.wait_window("Expression Editor")
        s.walk.key("ctrl+a")
        # The code is an expression: the field itself, without brackets.
        s.walk.type('Customers."Code"')
        s.press_in("Expression Editor", "OK", role="push button")
        s.walk.wait_window_gone("Expression Editor")
        wait_until(lambda: s.combo_boxes("Barcode Editor")[0].name == 'Customers."Code"', "the code from the editor")
        s.press_in("Barcode Editor", "OK", role="push button")
        s.walk.wait_window_gone("Barcode Editor")
        s.new_object(before, "the barcode")

    s.walk.step("Barcode > Code 128 drawn in MasterData1 on the customer's code", step)


BANDS = ("TkboReportTitle", "TkboGroupHeader", "TkboMasterData", "TkboGroupFooter", "TkboPageFooter")


def band_of(s, name):
    """The band whose rectangle in the workspace holds the top of the object
    Name: after the designer arranged the page, the band that prints it."""
    y = s.d.rectangle(s.object(name))[1]
    for node in s.d.nodes(name=".*"):
        if node.description in BANDS:
            by, bh = s.d.rectangle(node)[1::2]
            if by <= y < by + bh:
                return node.name
    return None


def in_band(s, name, band):
    wait_until(lambda: band_of(s, name) == band, f"{name} in {band} (it lies in {band_of(s, name)})")


def title_height(s):
    def step():
        s.select("ReportTitle1", left=True)
        h = s.d.rectangle(s.object("ReportTitle1"))[3]
        s.set_row("Height", "3")
        wait_until(lambda: s.d.rectangle(s.object("ReportTitle1"))[3] > h + 50, "ReportTitle1 to grow")
        x, y, w, h = s.d.rectangle(s.object("ReportTitle1"))
        # At once, before any other change: the bands below make room.
        below = s.d.rectangle(s.object("GroupHeader1"))[1]
        expect(below >= y + h, f"GroupHeader1 at {below} overlaps ReportTitle1, which ends at {y + h}")
        # The title's new room, where the group header lay a moment ago.
        memo = s.text_object(x + w // 2 - 150, y + h - 25, "Subtitle")
        in_band(s, memo, "ReportTitle1")
        s.shown["subtitle"] = memo

    s.walk.step("ReportTitle1's Height typed in the inspector: the bands move, a text goes into the title", step)


def caption_paste(s):
    def step():
        before = s.objects()
        s.select(s.shown["subtitle"])
        s.walk.key("ctrl+c", wid=s.d.wid)
        x, y, w, h = s.d.rectangle(s.object("PageFooter1"))
        # The pointer in the middle of the footer's caption strip above the
        # band, then Ctrl+V and a click there without a move: the copy's
        # corner goes to the pointer, the copy into the footer at its top.
        at = (x + 320, y - 9)
        s.walk.move(*at)
        time.sleep(0.3)
        s.walk.key("ctrl+v", wid=s.d.wid)
        time.sleep(0.3)
        s.walk.click(*at)
        copy = s.new_object(before, "the pasted copy")
        in_band(s, copy, "PageFooter1")
        cx, top = s.d.rectangle(s.object(copy))[:2]
        expect(top == y, f"the copy's top {top} is not the footer's top {y}")
        expect(abs(cx - at[0]) <= 4, f"the copy's left {cx} is not at the pointer {at[0]}")
        wait_until(lambda: tree_parent(s, copy) == "PageFooter1",
                   f"{copy} under PageFooter1 in the report tree (under {tree_parent(s, copy)})")
        # Undo gives back the selection from before the paste, redo the copy.
        subtitle = s.shown["subtitle"]
        s.walk.key("ctrl+z", wid=s.d.wid)
        wait_until(lambda: copy not in s.objects(), f"Ctrl+Z to take {copy} away")
        wait_until(lambda: s.selected(subtitle), f"{subtitle} selected after Ctrl+Z (the status bar reads {s.status()!r})")
        s.walk.key("ctrl+y", wid=s.d.wid)
        wait_until(lambda: s.selected(copy), f"{copy} selected after Ctrl+Y (the status bar reads {s.status()!r})")
        in_band(s, copy, "PageFooter1")
        s.shown["copy"] = copy

    s.walk.step("a text copied and pasted with the pointer on PageFooter1's caption strip goes into the footer; "
                "Ctrl+Z selects the original again, Ctrl+Y the copy", step)


def tree_parent(s, name):
    """The row of the report tree that Name's row is indented under: the
    nearest row above it that stands further left."""
    rows = [(s.d.rectangle(n)[:2], n.name) for n, role in s.walk.tree(s.d.dock("Report Tree"))
            if role in ("tree item", "table cell") and showing(n)]
    mine = [xy for xy, n in rows if n == name]
    if not mine:
        return None
    x, y = mine[0]
    above = [(ry, n) for (rx, ry), n in rows if ry < y and rx < x]
    return max(above)[1] if above else None


def tree_node(s, name):
    found = [n for n, role in s.walk.tree(s.d.dock("Report Tree")) if n.name == name and
             role in ("tree item", "table cell") and showing(n)]
    return found[0] if found else None


def tree_selection(s):
    """The names of the report tree's selected rows."""
    return [n.name for n, role in s.walk.tree(s.d.dock("Report Tree"))
            if role in ("tree item", "table cell") and n.getState().contains(STATE_SELECTED)]


def tree_drop(s):
    def step():
        memo = s.shown["subtitle"]
        s.select(memo)
        source = wait_until(lambda: tree_node(s, memo), f"{memo} in the report tree")
        target = wait_until(lambda: tree_node(s, "GroupFooter1"), "GroupFooter1 in the report tree")
        x, y = s.screen.center(source)
        tx, ty = s.screen.center(target)
        s.walk.drag(x, y, tx - x, ty - y)
        # Its place in the title lies outside the footer: the footer's corner.
        in_band(s, memo, "GroupFooter1")
        fx, fy = s.d.rectangle(s.object("GroupFooter1"))[:2]
        mx, my = s.d.rectangle(s.object(memo))[:2]
        expect((mx, my) == (fx, fy), f"{memo} at {(mx, my)}, the footer's corner at {(fx, fy)}")

    s.walk.step("Subtitle dragged in the report tree onto GroupFooter1 lands in the footer's corner", step)


def memo_ok(s):
    def step():
        s.select("CustomersName")
        bound = s.status()
        s.double_click("CustomersName")
        s.walk.wait_window("Memo")
        s.press_in("Memo", "OK", role="push button")
        s.walk.wait_window_gone("Memo")
        s.select("CustomersName")
        expect(s.status() == bound, f"OK changed the memo: the status line reads {s.status()}, not {bound}")

    s.walk.step("OK in the memo editor of the bound CustomersName keeps its field", step)


def page_settings(s):
    """The page options of the design host, which has no printer: the paper
    box names A4, and Landscape turns A4 rather than choosing another
    paper. The report tree, rebuilt after each change, shows the same open
    nodes with the page selected. The page is turned back so that the later
    steps see the report as designed."""

    def turn(button, width, height):
        tree = s.report_tree()
        s.menu("alt+f", "Page Settings...")
        s.walk.wait_window("Page Options")
        size = wait_until(lambda: (s.combo_boxes("Page Options") or [None])[0], "the paper box")
        expect(size.name == "A4 210 x 297 mm", f'the paper box reads "{size.name}"')
        s.press_in("Page Options", button, role="radio button")
        s.press_in("Page Options", "OK", role="push button")
        s.walk.wait_window_gone("Page Options")
        wait_until(lambda: (s.d.row_text("PaperWidth"), s.d.row_text("PaperHeight")) == (width, height),
                   f"the page to be {width} x {height} cm")
        paper = s.d.row_text("PaperSize")
        expect(paper == "A4 210 x 297 mm", f"the page's paper is {paper}")
        wait_until(lambda: sorted(s.objects()) == tree, f"the report tree as before Page Settings: {tree}")
        selection = tree_selection(s)
        expect(selection == ["Page1"], f"the report tree selects {selection} after Page Settings")

    def step():
        # One click on the page's node: a second one soon after it would be
        # a double click, which folds the node up.
        node = wait_until(lambda: tree_node(s, "Page1"), "Page1 in the report tree")
        s.walk.click(*s.screen.center(node))
        wait_until(lambda: s.d.row_text("PaperWidth"), "the page's rows in the inspector")
        # The inspector shows lengths in the designer's unit, centimetres.
        turn("Landscape", "29.70", "21")
        turn("Portrait", "21", "29.70")

    s.walk.step("File > Page Settings..., Landscape, OK: A4 lies across, named as a printer names it", step)


def paper_width_field(s):
    """The Page Options' paper width: the text field in the row of its
    label "Width" (the fields have no names of their own)."""
    label = dialog_node(s.walk, "Page Options", "Width", role="label")
    lx, ly, lw, lh = s.d.rectangle(label)
    for box in s.walk.top_levels("Page Options"):
        for n in s.walk.nodes(box, role="text"):
            x, y, w, h = s.d.rectangle(n)
            if showing(n) and x > lx and abs(2 * y + h - 2 * ly - lh) < h:
                return n
    return None


def page_settings_refused(s):
    """A paper width of 0 typed into Page Settings: OK says in words what
    the width takes (not only a red field), the dialog stays open, and
    Cancel leaves the page as it was."""
    reason = "The paper width must be a number above 0 and at most 1000 cm."

    def step():
        s.menu("alt+f", "Page Settings...")
        dialog = s.walk.wait_window("Page Options")
        field = wait_until(lambda: paper_width_field(s), "the paper width's field")
        s.walk.click(*s.screen.center(field))
        s.walk.key("ctrl+a")
        s.walk.type("0")
        s.press_in("Page Options", "OK", role="push button")
        box = wait_until(lambda: ([w for w in s.walk.windows() if w not in (s.d.wid, dialog)] or [None])[0],
                         "a message refusing the width")
        title = s.walk.title(box)
        wait_until(lambda: reason in s.walk.labels(title), f'the message "{reason}"')
        s.walk.key("Return", wid=box)
        wait_until(lambda: box not in s.walk.windows(), "the message to close")
        expect(dialog in s.walk.windows(), "Page Options closed on a width it refused")
        s.press_in("Page Options", "Cancel", role="push button")
        s.walk.wait_window_gone("Page Options")

    s.walk.step("Page Settings with a paper width of 0: OK says what the width takes and the dialog stays", step)


def undo_view(s):
    def step():
        memo = s.shown["subtitle"]
        s.select(memo)
        page = s.d.rectangle(s.d.canvas())
        for keys, band in (("ctrl+z", "ReportTitle1"), ("ctrl+y", "GroupFooter1")):
            s.walk.key(keys, wid=s.d.wid)
            in_band(s, memo, band)
            expect(s.d.rectangle(s.d.canvas()) == page, f"{keys} moved the page from {page}")
            expect(s.selected(memo), f"{keys} left {s.status()!r} selected")

    s.walk.step("Ctrl+Z and Ctrl+Y take the drop back and again: the page stays, the memo stays selected", step)


def preview_window(s):
    """The preview the designer opened over itself."""
    wid = wait_until(lambda: ([w for w in s.walk.windows() if w != s.d.wid] or [None])[0], "the preview window")
    v = Viewer(s.walk, s.walk.title(wid), own_frame=True)
    v.wid = wid
    wait_until(v.locate, "the preview's status panels")
    # The preview shows while the report is prepared; its buttons are enabled
    # once the last page is there.
    wait_until(lambda: v.enabled("Find"), "the report prepared in the preview", 120)
    return v


def once(s, v, text):
    """Text is found exactly once over all pages."""
    v.key("Home")
    v.find_text(text)
    boxes = [w for w in s.walk.windows() if w not in (v.wid, s.d.wid)]
    expect(not boxes, f'"{text}" is not found')
    v.key("F3")
    box = wait_until(
        lambda: ([w for w in s.walk.windows() if w not in (v.wid, s.d.wid)] or [None])[0], f'a second "{text}"'
    )
    title = s.walk.title(box)
    # Past the one hit: the end of the report, not "Text not found".
    end = f'The end of the report was reached: no further "{text}"'
    wait_until(lambda: end in s.walk.labels(title), f"'{end}'")
    s.walk.key("Return", wid=box)
    wait_until(lambda: box not in s.walk.windows(), "the message box to close")


def totals_shown(s, v, want):
    for country, amount in want["totals"].items():
        once(s, v, country)
        once(s, v, str(amount))


def decoded_codes(s, v):
    """The codes of every barcode the preview shows, page by page and
    screen by screen, read from screenshots."""
    codes = set()
    pages = int(re.search(r"of (\d+)", v.panel(0)).group(1))
    for page in range(1, pages + 1):
        v.type_page(page)
        v.wait_panel(0, f"Page {page} of {pages}")
        v.focus_pages()
        for _ in range(6):
            path = s.walk.screenshot(f"preview page {page}")
            out = run("zbarimg", "--quiet", "--raw", path, check=False)
            codes.update(line.strip() for line in out.splitlines() if line.strip())
            v.key("Next")
            time.sleep(0.3)
    return sorted(codes)


def preview(s):
    want = expected()

    def step():
        tree = s.report_tree()
        undo = s.d.node("^Undo$").getState().contains(STATE_ENABLED)
        s.walk.key("ctrl+p", wid=s.d.wid)
        v = preview_window(s)
        v.type_zoom("200")
        for name in want["names"]:
            once(s, v, name)
        totals_shown(s, v, want)
        codes = decoded_codes(s, v)
        expect(codes == want["codes"], f"the barcodes read {codes}, the file has {want['codes']}")
        # The prepared report for the viewer's steps.
        v.press("Save")
        # The save menu's first item, "Prepared Report...", asks for a name.
        wait_until(lambda: [w for w in s.walk.all_windows() if w not in (v.wid, s.d.wid)], "the save menu")
        time.sleep(0.3)
        s.walk.key("Down", "Return")
        s.name_file(s.prepared)
        wait_until(lambda: os.path.isfile(s.prepared), f"the prepared file {s.prepared}")
        s.walk.key("Escape", wid=v.wid)
        wait_until(lambda: v.wid not in s.walk.windows(), "the preview to close")
        wait_until(lambda: sorted(s.objects()) == tree, f"the report tree as before the preview: {tree}")
        expect(s.d.node("^Undo$").getState().contains(STATE_ENABLED) == undo, "the preview added an undo step")

    s.walk.step("Ctrl+P: every name once, each country and its total, the codes as barcodes", step)


def preview_undo(s):
    """Ctrl+Z after the preview takes back the last change made before it,
    Page Settings' Portrait, so that A4 lies across again; Ctrl+Y turns it
    back. The preview leaves no step of its own to undo."""
    def across():
        x, y, w, h = s.d.rectangle(s.d.canvas())
        return w > h

    def step():
        expect(not across(), "the page lies across before Ctrl+Z")
        s.select("CustomersName")
        s.walk.key("ctrl+z", wid=s.d.wid)
        wait_until(across, "Ctrl+Z after the preview to turn the page back to landscape")
        s.walk.key("ctrl+y", wid=s.d.wid)
        wait_until(lambda: not across(), "Ctrl+Y to turn the page to portrait again")

    s.walk.step("Ctrl+Z after the preview takes back Portrait, the last change; Ctrl+Y brings it again", step)


def save(s):
    def step():
        s.menu("alt+f", "Save As...")
        s.name_file(s.path)
        Designer(s.walk, SAVED_TITLE).wait()
        wait_until(lambda: os.path.isfile(s.path), f"the file {s.path}")
        ElementTree.parse(s.path)
        s.shown["tree"] = sorted(s.objects())
        s.walk.key("alt+F4", wid=s.d.wid)
        rc, out = s.walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    s.walk.step("File > Save As customers.kbt: the caption follows and closing asks nothing", step)


def saved_file(s):
    def step():
        root = ElementTree.parse(s.path).getroot()
        items = list(root.iter())

        def having(tag, **attrs):
            return [e for e in items if e.tag == tag and all(e.get(k) == v for k, v in attrs.items())]

        expect(having("TkboGroupHeader", Condition='Customers."Country"'), "no group header on Country")
        expect(having("TkboGroupFooter"), "no group footer")
        for field in ("Name", "Amount", "Code"):
            expect(having("TkboMemoView", DataField=field), f"no memo bound to {field}")
        texts = [e.get("Text", "") for e in items]
        expect(any('SUM(<Customers."Amount">,MasterData1)' in t for t in texts), "no system text with the sum")
        expect(
            any(e.tag == "TkboBarCodeView" and any('Customers."Code"' in v for v in e.attrib.values()) for e in items),
            "no barcode on the code",
        )
        expect(any(t.strip() == "Customer list" for t in texts), "no title text")

    s.walk.step("the saved file holds the group, the bound memos, the sum, the barcode and the title", step)


def saved_bands(s):
    def step():
        parents = {c: p for p in ElementTree.parse(s.path).getroot().iter() for c in p}

        def band(name):
            found = [e for e in parents if e.get("Name") == name]
            return parents[found[0]].tag if found else None

        for name, tag in ((s.shown["subtitle"], "TkboGroupFooter"), (s.shown["copy"], "TkboPageFooter"),
                          ("CustomersName", "TkboMasterData")):
            expect(band(name) == tag, f"{name} is saved in {band(name)}, not in {tag}")
        names = [e for e in parents if e.get("Name") == "CustomersName"]
        expect(names[0].get("DataField") == "Name", "CustomersName lost its field")

    s.walk.step("the saved file holds the pasted copy, the dropped text and the bound memo in their bands", step)


def reopen(s):
    want = expected()
    d = Designer(s.walk, SAVED_TITLE)

    def step():
        s.start(s.path)
        s.d = d
        d.wait()
        wait_until(lambda: sorted(s.objects()) == s.shown["tree"], "the report tree as it was saved")
        s.walk.key("ctrl+p", wid=d.wid)
        v = preview_window(s)
        totals_shown(s, v, want)
        s.walk.key("Escape", wid=v.wid)
        wait_until(lambda: v.wid not in s.walk.windows(), "the preview to close")
        s.select("CustomersName")
        left = s.d.row_text("Left")
        s.walk.key("ctrl+Right", wid=d.wid)
        wait_until(lambda: s.d.row_text("Left") != left, "Ctrl+Right to move the memo")
        s.walk.key("ctrl+z", wid=d.wid)
        s.select("CustomersName")
        wait_until(lambda: s.d.row_text("Left") == left, "Ctrl+Z to put the memo back")
        expect(sorted(s.objects()) == s.shown["tree"], "Ctrl+Z changed the report tree")
        s.walk.key("ctrl+Right", wid=d.wid)
        s.walk.key("alt+F4", wid=d.wid)
        question = wait_until(lambda: d.node(r"^Save changes to customers\.kbt\?$", role="label"), "the close question")
        expect(question is not None, "no question")
        s.walk.key("alt+n")
        rc, out = s.walk.wait_exit()
        expect(rc == 0, f"the host ended with status {rc}: {out[-2000:]}")

    s.walk.step("the host on customers.kbt: same objects and totals; a change asks at the close", step)


def viewer_edit(s):
    program = os.environ.get("KBO_VIEWER_PROGRAM")
    v = Viewer(s.walk)

    def step():
        if not program:
            raise WalkFailure("KBO_VIEWER_PROGRAM names no viewer program")
        v.start_editable(program, s.prepared, None)
        expect(not v.shows_button("Edit"), "the Edit button shows without KBO_VIEWER_EDIT")
        v.close_by("Escape")
        v.start_editable(program, s.prepared, "1")
        expect(v.shows_button("Edit"), "no Edit button with KBO_VIEWER_EDIT=1")
        v.press("Edit")
        d = Designer(s.walk, "Kobalo - Untitled.kbt")
        d.wait()
        s.d = d
        # The title: the highest text object of the page.
        def title():
            memos = [n for n in d.nodes(name=".*") if n.description == "TkboMemoView"]
            return min(memos, key=lambda n: d.rectangle(n)[1]) if memos else None

        s.walk.double_click(*s.screen.center(wait_until(title, "the page's title")))
        s.walk.wait_window("Memo")
        s.walk.key("ctrl+a")
        s.walk.type("Customer list 2")
        s.walk.key("ctrl+Return")
        s.walk.wait_window_gone("Memo")
        s.walk.key("alt+F4", wid=d.wid)
        wait_until(lambda: d.node(r"Save changes to preview page\?", role="label"), "the preview page's question")
        s.walk.key("alt+y")
        s.walk.wait_window_gone(d.title)
        v.key("Home")
        v.find_text("Customer list 2")
        v.no_other_window()
        v.wait_panel(0, "Page 1 of 1")
        # The edited page is not in the file yet: closing asks.
        v.close_unsaved("Escape")

    s.walk.step("the prepared file in the viewer: Edit only with KBO_VIEWER_EDIT, a changed title shows", step)


def viewer_template(s):
    program = os.environ.get("KBO_VIEWER_PROGRAM")
    v = Viewer(s.walk)

    def step():
        if not program:
            raise WalkFailure("KBO_VIEWER_PROGRAM names no viewer program")
        v.start_editable(program, s.prepared, "1")
        # A real right click: the press brings the button's own menu.
        s.walk.click(*v.center(v.button("Edit")), button=3)
        menu = v.new_window("the Edit button's menu")
        x, y, w, h = s.walk.geometry(menu)
        expect(h < 60, f"a menu of {h} pixels opened, not the one item Show template")
        s.walk.click(x + w // 2, y + h // 2)
        d = Designer(s.walk, "Kobalo - Untitled.kbt")
        d.wait()
        wait_until(lambda: d.report_object("MasterData1"), "the template's MasterData1")
        s.shown["template designer"] = d

    s.walk.step("the viewer's Edit right-clicked: Show template opens the report's pages in the designer", step)

    def refused_write():
        """The viewer asks before a script writes; No fails the run, and
        one Error box says so once."""
        target = os.path.join(s.folder, "written.txt")
        path = os.path.join(s.folder, "writes.kbt")
        script = f"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.SaveToFile('{target}');\nend."
        attributes = {"Version": "5.0", "ReportOptions.Name": "writes", "ScriptLanguage": "PascalScript",
                      "ScriptText.Text": script}
        root = ElementTree.Element("TkboReport", attributes)
        ElementTree.SubElement(root, "TkboReportPage", {"Name": "Page1"})
        ElementTree.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)
        d = s.shown["template designer"]
        s.walk.key("ctrl+o", wid=d.wid)
        dialog = s.walk.wait_window("Open", timeout=30)
        s.walk.activate(dialog)
        wait_until(lambda: s.walk.first(role="text", where=focused) is not None, "the file name box to take the keys")
        s.walk.type(path)
        s.walk.key("Return")
        d = Designer(s.walk, "Kobalo - writes.kbt")
        d.wait()
        s.walk.key("ctrl+p", wid=d.wid)
        preview = s.walk.wait_window("writes")
        question = s.walk.wait_window("Confirm")
        s.walk.activate(question)
        s.walk.key("alt+n")
        s.walk.wait_window_gone("Confirm")
        box = s.walk.wait_window("Error")
        said = s.walk.window_texts(box)
        expect(f'Access to file "{target}" denied' in said, f"the Error box says {said!r}")
        s.walk.activate(box)
        s.walk.key("Return")
        wait_until(lambda: box not in s.walk.windows(), "the Error box to close")
        # A second box would come before the preview closes, or take the
        # keys from the designer once the run is over.
        s.walk.key("Escape", wid=preview)
        s.walk.wait_window_gone("writes")

        def after_run():
            return s.walk.windows(title="Error"), s.walk.active_window()

        wait_until(lambda: after_run()[0] or after_run()[1] == d.wid, "the designer or a box to take the keys")
        boxes = [s.walk.window_texts(w) for w in settled(after_run, "the windows after the run")[0]]
        expect(not boxes, f"more Error boxes: {boxes}")
        expect(not os.path.exists(target), f"the refused file {target} was written")
        s.walk.key("alt+F4", wid=d.wid)
        s.walk.wait_window_gone(d.title)
        v.close_by("Escape")

    s.walk.step("a script's write refused there with No: one Error box says so, and the file stays unwritten",
                refused_write)


STEPS = (new_report, report_data, master_data, toolbars_and_names, fields, drop_delete, group, total, title, barcode,
         title_height, caption_paste, tree_drop, undo_view, memo_ok, page_settings, page_settings_refused, preview,
         preview_undo, save, saved_file, saved_bands, reopen, viewer_edit, viewer_template)
# On GTK's platform theme, as kobalo-viewer-gtk runs, the file dialogs are
# GTK's own: a new report saved through it is enough.
GTK_STEPS = (new_report, save)


def steps(walk):
    s = Session(walk, walk.opts.program)
    s.shown = {}
    s.native = os.environ.get("KBO_WALK_THEME") == "gtk3"
    if s.native:
        os.environ["QT_QPA_PLATFORMTHEME"] = "gtk3"
    only = os.environ.get("KBO_WALK_ONLY")
    for step in GTK_STEPS if s.native else STEPS:
        if not only or step.__name__ in only.split(","):
            step(s)
    walk.kill()


if __name__ == "__main__":
    sys.exit(main(steps, __doc__))
