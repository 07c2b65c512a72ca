"""Steps of the Qt walk over the page area on the bundled sample (three A4
pages): the zoom list, the keys and the mouse that move the view, the
control's shortcuts, full screen left by a double click, the thumbnails and
the page settings. The sheets are measured on the screen: a sheet's width
gives the zoom, the grey between sheets gives their edges."""

from kbowalk import settled, wait_until
from viewer import FRAME, GREY, Viewer, sample

# A4 at 100 %, in screen pixels.
A4_SHORT, A4_LONG = 794, 1123


def near(measured, wanted, slack=4):
    return abs(measured - wanted) <= slack


def near_zoomed(measured, length, v):
    """Whether a sheet measured on the screen is length (at 100 %) at the
    zoom box's percentage: that is rounded to a whole percent, and the
    current page's frame adds two pixels on each side."""
    zoom = zoom_percent(v) / 100
    return near(measured, length * zoom, length * 0.005 + 5)


def grey_span(colours):
    """The first and the last grey pixel of a screen row or column: the page
    area's extent along it."""
    greys = [i for i, c in enumerate(colours) if c == GREY]
    return (greys[0], greys[-1]) if greys else (0, 0)


def moved_by(before, after, d):
    """Whether edges seen before show d pixels further back after: the
    picture moved by -d."""
    return any(e - d in after and e not in after for e in before)


def first_sheet_column(v):
    """A screen column through the middle of the first sheet on the sheet row."""
    start, length = v.sheets(v.row(v.sheet_row()))[0]
    return start + length // 2


def zoom_percent(v):
    return int(v.zoom_text().rstrip("%"))


def choose_zoom_item(v, keys):
    """Opens the zoom box's list and picks an item with keys."""
    v.walk.click(*v.center(v.zoom_box))
    v.key("alt+Down")
    popup = v.new_window("the zoom list")
    v.walk.key(*keys, "Return")
    wait_until(lambda: popup not in v.walk.all_windows(), "the zoom list to close")


def zoom_list(walk, v):
    def page_width():
        choose_zoom_item(v, ("End", "Up"))
        # The sheet fills the page area's width but for its margins.
        wait_until(lambda: zoom_percent(v) > 100, "the zoom of the page width")

        def fills():
            row = v.row(v.sheet_row())
            start, length = max(v.sheets(row), key=lambda s: s[1], default=(0, 0))
            left, right = grey_span(row)
            return near_zoomed(length, A4_SHORT, v) and start - left < 40 and right - (start + length) < 40

        wait_until(fills, f"the sheet to fill the page area's width at {v.zoom_text()}")

    def whole_page():
        choose_zoom_item(v, ("End",))
        wait_until(lambda: zoom_percent(v) < 100, "the zoom of the whole page")
        # A whole sheet between grey, top to bottom.
        wait_until(lambda: any(near_zoomed(n, A4_LONG, v) for _, n in v.sheets(v.column(first_sheet_column(v)))), f"a whole sheet at {v.zoom_text()}")

    def listed():
        choose_zoom_item(v, ("Home", "Down"))
        v.wait_zoom("50%")
        wait_until(lambda: near(v.sheet_width(v.sheet_row()), A4_SHORT / 2), "an A4 sheet at 50 %")

    walk.step('the zoom list: "Page width"', page_width)
    walk.step('the zoom list: "Whole page"', whole_page)
    walk.step('the zoom list: "50%"', listed)


def scrolling(walk, v):
    """At 75 % the pages stand one below the other and a column crosses the
    edges of two of them."""

    def edges_down():
        return v.edges(v.column(first_sheet_column(v)))

    def edges_across():
        # The sheet's left edge by its frame: 8 pixels may take all the grey.
        row = v.row(v.sheet_row())
        return [row.index(FRAME)] if FRAME in row else []

    def moves(read, action, d, what):
        before = settled(read, "the screen")
        action()
        wait_until(lambda: moved_by(before, read(), d), what)

    def keys():
        v.press("First")
        v.wait_panel(0, "Page 1 of 3")
        v.focus_pages()
        for key, d in (("Down", 8), ("Up", -8), ("Next", 300), ("Prior", -300)):
            moves(edges_down, lambda k=key: walk.key(k), d, f"{key} to move the pages by {d} pixels")

    def drag():
        x = first_sheet_column(v)
        y = v.sheet_row()
        moves(edges_down, lambda: walk.drag(x, y, 0, -100), 100, "the pages to follow the mouse up by 100 pixels")
        moves(edges_down, lambda: walk.drag(x, y - 100, 0, 100), -100, "the pages to follow the mouse back")

    def across():
        # At 200 % the sheet is wider than the page area.
        v.type_zoom("200")
        v.focus_pages()
        for key, d in (("Right", 8), ("Left", -8)):
            moves(edges_across, lambda k=key: walk.key(k), d, f"{key} to move the pages by {d} pixels")

    walk.step("at 75 %, the keys Down, Up, PgDn and PgUp move the pages", lambda: (v.type_zoom("75"), keys()))
    walk.step("a drag with the mouse moves the pages", drag)
    walk.step("at 200 %, the keys Right and Left move the pages", across)


def zoom_limits(walk, v):
    def limits():
        v.type_zoom("100")
        x, y, w, h = v.walk.geometry(v.wid)
        # Ctrl+wheel takes 10 % a notch and stops at 30 %.
        walk.wheel(x + w // 2, y + h // 2, up=False, count=10, modifier="ctrl")
        v.wait_zoom("30%")
        wait_until(lambda: near(v.sheet_width(v.sheet_row()), A4_SHORT * 0.3), "an A4 sheet at 30 %")
        # Zoom Out takes 25 % and stops at 25 %.
        for _ in range(2):
            v.press("Zoom Out")
            v.wait_zoom("25%")
        walk.wheel(x + w // 2, y + h // 2, up=True, count=1, modifier="ctrl")
        v.wait_zoom("35%")

    walk.step("Ctrl+wheel and Zoom Out stop at their least zoom", limits)


def shortcuts(walk, v):
    """Ctrl+F, Ctrl+O, Ctrl+S and Ctrl+P open their dialogs; Escape leaves
    them and nothing changes."""

    def check():
        v.type_zoom("100")
        for key, title in (("ctrl+f", "Find Text"), ("ctrl+o", "Open"), ("ctrl+s", "Save As"), ("ctrl+p", "Print")):
            v.focus_pages()
            walk.key(key)
            box = walk.wait_window(title)
            walk.activate(box)
            walk.key("Escape")
            walk.wait_window_gone(title)
            v.wait_panel(0, "Page 1 of 3")
        # F1 asks for a help the program does not have: nothing opens.
        v.key("F1")
        v.no_other_window()

    walk.step("the keys Ctrl+F, Ctrl+O, Ctrl+S, Ctrl+P and F1", check)


def full_screen_double_click(walk, v):
    def check():
        v.key("F11")
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in v.state(), "full screen")
        x, y, w, h = walk.geometry(v.wid)
        walk.double_click(x + w - 40, y + h // 2)
        wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" not in v.state(), "a double click to end full screen")
        wait_until(v.maximized, "the window to be maximized again")

    walk.step("full screen by F11, left by a double click", check)


def thumbnail_click(walk, v):
    def check():
        v.press("Thumbnails")
        x, y, w, h = walk.geometry(v.wid)
        # The thumbnails stand one below the other in the strip at the left,
        # at 10 %, 10 pixels apart; each carries its number on grey at its
        # top, so the click goes to the third one's white lower part.
        tops = []

        def shown():
            column = v.column(x + 20)
            if GREY in column[y:]:
                tops.append(column.index(GREY, y))
            return bool(tops)

        wait_until(shown, "the thumbnails to show")
        top = tops[0]
        thumb = round(A4_LONG / 10)
        walk.click(x + 75, top + 10 + 2 * (thumb + 10) + thumb - 15)
        v.wait_panel(0, "Page 3 of 3")
        v.press("Outline")
        wait_until(lambda: v.pixel(x + 20, y + h // 2) == "#FFFFFF", "the outline to show again")

    walk.step("a click on a thumbnail shows its page", check)


def page_settings(walk, v):
    """At 25 % the three pages stand in one row: landscape for page 2 alone
    widens that sheet only, for all pages every sheet."""
    wide, narrow = round(A4_LONG / 4), round(A4_SHORT / 4)

    def widths():
        x, y, w, h = walk.geometry(v.wid)
        return [n for _, n in v.sheets(v.row(y + 130))]

    def landscape(apply_to):
        v.press("Page Settings")
        box = walk.wait_window("Page Settings")
        for name in ("Landscape", apply_to):
            button = wait_until(lambda n=name: v.walk.first(role="radio button", name=n), f'the choice "{name}"')
            walk.click(*v.center(button))
        ok = wait_until(lambda: v.walk.nodes(role="push button", name="OK"), "the OK button")
        walk.activate(box)
        walk.click(*v.center(ok[-1]))
        walk.wait_window_gone("Page Settings")

    def one_page():
        v.type_zoom("25")
        wait_until(lambda: [near(n, narrow) for n in widths()] == [True] * 3, "three A4 sheets at 25 %")
        v.press("First")
        v.press("Next")
        v.wait_panel(0, "Page 2 of 3")
        landscape("Apply to the current page")
        wait_until(lambda: [near(n, m) for n, m in zip(widths(), (narrow, wide, narrow))] == [True] * 3 and len(widths()) == 3, f"page 2 alone in landscape ({widths()})")

    def all_pages():
        v.press("First")
        v.wait_panel(0, "Page 1 of 3")
        landscape("Apply to all pages")
        wait_until(lambda: [near(n, wide) for n in widths()] == [True] * 3, f"every page in landscape ({widths()})")
        v.wait_panel(0, "Page 1 of 3")
        v.type_zoom("100")

    walk.step("Page Settings: landscape for the current page", one_page)
    walk.step("Page Settings: landscape for all pages", all_pages)


def walk_the_view(walk, v):
    zoom_list(walk, v)
    scrolling(walk, v)
    zoom_limits(walk, v)
    shortcuts(walk, v)
    full_screen_double_click(walk, v)
    thumbnail_click(walk, v)
    page_settings(walk, v)


def outline_menu(walk):
    """The outline's own menu collapses and expands its items; the
    handwritten sample has a nested one."""
    v = Viewer(walk)
    report = sample(walk.opts.data, "tests", "data", "kbv", "handwritten.kbv")

    def choose(item):
        # The menu holds "Collapse all", then "Expand all".
        greeting = wait_until(lambda: v.node_named("Greeting"), 'the outline item "Greeting"')
        x, y = v.center(greeting)
        # The menu opened under the pointer: Qt takes the next press only
        # after the pointer has moved.
        walk.move(x + 20, y + 100)
        walk.click(x, y, button=3)
        menu = v.new_window(f'the outline\'s menu, for "{item}"')
        walk.key(*["Down"] * (1 + ["Collapse all", "Expand all"].index(item)), "Return")
        wait_until(lambda: menu not in walk.all_windows(), "the menu to close")

    def check():
        v.start(report)
        v.wait_panel(0, "Page 1 of 2")
        choose("Expand all")
        wait_until(lambda: v.node_named("Note"), 'the outline item "Note" to show')
        choose("Collapse all")
        wait_until(lambda: not v.node_named("Note"), 'the outline item "Note" to hide')
        choose("Expand all")
        wait_until(lambda: v.node_named("Note"), 'the outline item "Note" to show again')

    walk.step("the outline's menu: Collapse all and Expand all", check)
    walk.step("Escape closes the window", lambda: v.close_by("Escape"))
