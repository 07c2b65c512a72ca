#!/usr/bin/python3
"""Composes the four tool-bar image strips of resources/images/ from the Tango
icons copied into resources/icons/tango/ and from a few glyphs drawn here
(report objects that no icon theme has), and draws the pictures of the print
dialog: collated and uncollated copies and the strip of the four print modes.
Needs python3-pil; the copies are taken from the tango-icon-theme package when
they are missing."""
import os
import shutil
from PIL import Image, ImageDraw

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICONS = os.path.join(TOP, 'resources', 'icons', 'tango')
OUT = os.path.join(TOP, 'resources', 'images')
THEME = '/usr/share/icons/Tango'
INK, BLUE, FILL = (46, 52, 54, 255), (52, 101, 164, 255), (114, 159, 207, 255)


def tango(name, size):
    """A Tango icon "context/name" at the size, copied into the repo on first use."""
    local = os.path.join(ICONS, '%dx%d' % (size, size), name + '.png')
    if not os.path.exists(local):
        os.makedirs(os.path.dirname(local), exist_ok=True)
        shutil.copy(os.path.join(THEME, '%dx%d' % (size, size), name + '.png'), local)
    return Image.open(local).convert('RGBA')


def drawn(paint, size=16):
    img = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    paint(ImageDraw.Draw(img))
    return img


def overlay(base, paint):
    img = base.copy()
    paint(ImageDraw.Draw(img))
    return img


# Glyphs of report objects and tools, drawn on a 16 x 16 grid.
def text_box(d):
    d.rectangle([1, 2, 14, 13], outline=INK, fill=(255, 255, 255, 255))
    d.line([4, 11, 7, 4, 10, 11], fill=BLUE, width=1)
    d.line([5, 9, 9, 9], fill=BLUE)


def sys_text(d):
    text_box(d)
    d.rectangle([11, 1, 15, 5], fill=(245, 121, 0, 255))


def band(d):
    d.rectangle([0, 4, 15, 11], outline=INK, fill=FILL)
    d.line([0, 7, 15, 7], fill=BLUE)


def line(d): d.line([1, 8, 14, 8], fill=INK, width=2)
def diag(d): d.line([2, 13, 13, 2], fill=INK, width=2)


def arrow_end(d):
    diag(d)
    d.polygon([(14, 1), (9, 3), (12, 6)], fill=INK)


def arrow_start(d):
    diag(d)
    d.polygon([(1, 14), (3, 9), (6, 12)], fill=INK)


def arrow_both(d):
    arrow_end(d)
    d.polygon([(1, 14), (3, 9), (6, 12)], fill=INK)


def rect(d): d.rectangle([1, 3, 14, 12], outline=INK, fill=FILL)
def round_rect(d): d.rounded_rectangle([1, 3, 14, 12], radius=4, outline=INK, fill=FILL)
def ellipse(d): d.ellipse([1, 2, 14, 13], outline=INK, fill=FILL)
def triangle(d): d.polygon([(8, 1), (15, 14), (1, 14)], outline=INK, fill=FILL)
def diamond(d): d.polygon([(8, 1), (15, 8), (8, 15), (1, 8)], outline=INK, fill=FILL)


def barcode(d):
    for x, w in [(1, 1), (3, 2), (6, 1), (8, 1), (10, 2), (13, 1), (14, 1)]:
        d.rectangle([x, 2, x + w - 1, 13], fill=INK)


def checkbox(d):
    d.rectangle([2, 2, 13, 13], outline=INK, fill=(255, 255, 255, 255))
    d.line([4, 8, 7, 11, 12, 4], fill=(78, 154, 6, 255), width=2)


def check(d): d.line([2, 8, 6, 12, 14, 3], fill=(78, 154, 6, 255), width=3)


def gradient(d):
    for x in range(1, 15):
        v = 60 + x * 13
        d.line([x, 2, x, 13], fill=(v // 2, v // 2 + 40, v, 255))
    d.rectangle([1, 2, 14, 13], outline=INK)


def pointer(d): d.polygon([(4, 1), (4, 14), (7, 11), (10, 15), (12, 14), (9, 10), (13, 10)], outline=INK,
                          fill=(255, 255, 255, 255))


def hand(d):
    for x in (4, 7, 10):
        d.rounded_rectangle([x, 2, x + 2, 9], radius=1, outline=INK, fill=(252, 233, 210, 255))
    d.rounded_rectangle([3, 7, 13, 14], radius=3, outline=INK, fill=(252, 233, 210, 255))
    d.polygon([(13, 7), (15, 5), (15, 8), (13, 11)], outline=INK, fill=(252, 233, 210, 255))


def crosshair(d):
    d.line([8, 1, 8, 15], fill=INK)
    d.line([1, 8, 15, 8], fill=INK)
    d.ellipse([4, 4, 12, 12], outline=(204, 0, 0, 255))


def resize(d):
    d.rectangle([1, 1, 14, 14], outline=(136, 138, 133, 255))
    d.line([3, 12, 12, 3], fill=INK)
    d.polygon([(13, 2), (8, 3), (12, 7)], fill=INK)
    d.polygon([(2, 13), (3, 8), (7, 12)], fill=INK)


def letters(text, colour=BLUE):
    def paint(d):
        d.text((1, 2), text, fill=colour)
    return paint


def sigma(d): d.line([12, 3, 3, 3, 8, 8, 3, 13, 12, 13], fill=BLUE, width=2)


def plus(d):
    d.rectangle([9, 9, 15, 15], fill=(255, 255, 255, 255))
    d.line([10, 12, 14, 12], fill=INK, width=2)
    d.line([12, 10, 12, 14], fill=INK, width=2)


def minus(d):
    d.rectangle([9, 9, 15, 15], fill=(255, 255, 255, 255))
    d.line([10, 12, 14, 12], fill=INK, width=2)


# The frame editor's sides: a faint square with the chosen sides drawn.
def frame_sides(*sides):
    def paint(d):
        box = {'top': [2, 2, 13, 2], 'bottom': [2, 13, 13, 13], 'left': [2, 2, 2, 13], 'right': [13, 2, 13, 13]}
        for name, xy in box.items():
            d.line(xy, fill=INK if name in sides else (186, 189, 182, 255), width=2 if name in sides else 1)
    return paint


def bucket(d):
    d.rectangle([2, 2, 13, 13], outline=INK, fill=FILL)
    d.rectangle([4, 4, 11, 11], fill=BLUE)


def lightning(d): d.polygon([(9, 1), (3, 9), (7, 9), (5, 15), (13, 6), (9, 6), (11, 1)], fill=(237, 212, 0, 255),
                            outline=(196, 160, 0, 255))


# Glyphs of the designer's tool bars that no icon theme has.
GREY = (186, 189, 182, 255)


def page_plus(d):
    d.rectangle([2, 1, 11, 14], outline=INK, fill=(255, 255, 255, 255))
    plus(d)


def page_minus(d):
    d.rectangle([2, 1, 11, 14], outline=INK, fill=(255, 255, 255, 255))
    d.line([9, 12, 15, 12], fill=(204, 0, 0, 255), width=2)


def dialog_form(d):
    d.rectangle([1, 2, 14, 13], outline=INK, fill=(255, 255, 255, 255))
    d.rectangle([1, 2, 14, 4], fill=BLUE)
    d.rectangle([8, 9, 12, 11], outline=INK, fill=GREY)


def page_setup(d):
    d.rectangle([2, 1, 13, 14], outline=INK, fill=(255, 255, 255, 255))
    d.rectangle([4, 3, 11, 12], outline=BLUE)


def group(d):
    d.rectangle([1, 1, 14, 14], outline=BLUE)
    d.rectangle([3, 3, 8, 7], outline=INK, fill=FILL)
    d.rectangle([7, 8, 12, 12], outline=INK, fill=FILL)


def ungroup(d):
    d.rectangle([1, 1, 7, 6], outline=INK, fill=FILL)
    d.rectangle([8, 9, 14, 14], outline=INK, fill=FILL)


def grid(d):
    for x in range(1, 16, 3):
        for y in range(1, 16, 3):
            d.point((x, y), fill=INK)


def snap(d):
    grid(d)
    d.rectangle([4, 4, 10, 10], outline=BLUE, fill=FILL)


def letter_bar(d):
    # An A over the colour bar the designer paints in rows 13 to 15.
    d.line([2, 11, 7, 1, 12, 11], fill=INK, width=2)
    d.line([4, 7, 10, 7], fill=INK, width=2)


def run(d): d.polygon([(3, 2), (13, 8), (3, 14)], fill=(78, 154, 6, 255), outline=(52, 101, 6, 255))


def highlight(d):
    d.rectangle([1, 1, 14, 12], fill=(252, 233, 79, 255))
    d.text((4, 0), 'ab', fill=INK)


def rotate(d):
    d.arc([2, 2, 13, 13], 200, 110, fill=BLUE, width=2)
    d.polygon([(2, 9), (0, 5), (5, 6)], fill=BLUE)


def text_lines(where):
    def paint(d):
        d.rectangle([0, 0, 15, 15], outline=GREY)
        top = {'top': 2, 'middle': 5, 'bottom': 8}[where]
        for i in range(3):
            d.line([3, top + 2 * i, 12, top + 2 * i], fill=INK)
    return paint


def frame_box(d):
    d.rectangle([1, 1, 14, 14], outline=INK, width=2)


def frame_edit(d):
    frame_box(d)
    d.line([5, 10, 11, 4], fill=BLUE, width=2)


def frame_style(d):
    d.line([1, 3, 14, 3], fill=INK, width=2)
    for x in range(1, 15, 4):
        d.line([x, 8, x + 1, 8], fill=INK, width=2)
    d.line([1, 12, 14, 12], fill=INK)
    d.line([1, 14, 14, 14], fill=INK)


def fill_edit(d):
    gradient(d)


def bars(kind):
    """The alignment palette: blocks lined up as the command leaves them."""
    def paint(d):
        if kind in ('lefts', 'hcenters', 'rights'):
            x = {'lefts': 1, 'hcenters': 7, 'rights': 14}[kind]
            d.line([x, 0, x, 15], fill=BLUE)
            for top, width in ((2, 10), (9, 6)):
                left = {'lefts': 2, 'hcenters': 8 - width // 2, 'rights': 13 - width + 1}[kind]
                d.rectangle([left, top, left + width - 1, top + 4], outline=INK, fill=FILL)
        elif kind in ('tops', 'vcenters', 'bottoms'):
            y = {'tops': 1, 'vcenters': 7, 'bottoms': 14}[kind]
            d.line([0, y, 15, y], fill=BLUE)
            for left, height in ((2, 10), (9, 6)):
                top = {'tops': 2, 'vcenters': 8 - height // 2, 'bottoms': 13 - height + 1}[kind]
                d.rectangle([left, top, left + 4, top + height - 1], outline=INK, fill=FILL)
        elif kind == 'spacehorz':
            for left in (1, 6, 11):
                d.rectangle([left, 4, left + 3, 11], outline=INK, fill=FILL)
        elif kind == 'spacevert':
            for top in (1, 6, 11):
                d.rectangle([4, top, 11, top + 3], outline=INK, fill=FILL)
        elif kind == 'centerhorz':
            d.rectangle([0, 2, 15, 13], outline=GREY)
            d.rectangle([5, 5, 10, 10], outline=INK, fill=FILL)
            d.line([1, 7, 4, 7], fill=BLUE)
            d.line([11, 7, 14, 7], fill=BLUE)
        elif kind == 'centervert':
            d.rectangle([2, 0, 13, 15], outline=GREY)
            d.rectangle([5, 5, 10, 10], outline=INK, fill=FILL)
            d.line([7, 1, 7, 4], fill=BLUE)
            d.line([7, 11, 7, 14], fill=BLUE)
        elif kind == 'samewidth':
            d.rectangle([1, 2, 14, 6], outline=INK, fill=FILL)
            d.rectangle([1, 9, 14, 13], outline=INK, fill=FILL)
        elif kind == 'sameheight':
            d.rectangle([2, 1, 6, 14], outline=INK, fill=FILL)
            d.rectangle([9, 1, 13, 14], outline=INK, fill=FILL)
    return paint


def to_grid(d):
    grid(d)
    d.rectangle([3, 3, 11, 11], outline=INK)
    d.line([12, 12, 15, 15], fill=BLUE, width=2)


def run_to_cursor(d):
    d.polygon([(2, 3), (9, 8), (2, 13)], fill=(78, 154, 6, 255))
    d.line([12, 2, 12, 14], fill=INK, width=2)


def step(d):
    d.line([3, 3, 3, 12, 12, 12], fill=INK, width=2)
    d.polygon([(10, 9), (14, 12), (10, 15)], fill=INK)


def evaluate(d):
    d.text((1, 2), 'x=?', fill=BLUE)


def breakpoint(d):
    d.ellipse([3, 3, 12, 12], outline=(164, 0, 0, 255), fill=(239, 41, 41, 255))


def wizard(d):
    d.line([2, 14, 11, 5], fill=INK, width=2)
    for x, y in ((12, 1), (14, 5), (9, 2), (13, 8)):
        d.point((x, y), fill=(196, 160, 0, 255))
    d.rectangle([10, 3, 12, 5], fill=(237, 212, 0, 255))


def compose(name, columns, rows, size, cells, height=None):
    height = height or size
    strip = Image.new('RGBA', (columns * size, rows * height), (0, 0, 0, 0))
    for index, img in cells.items():
        strip.paste(img, ((index % columns) * size, (index // columns) * height))
    strip.save(os.path.join(OUT, name + '.png'))


def t16(name): return tango(name, 16)


# Pictures of the print dialog: sheets with page numbers on them.
PAPER, SHADE = (255, 255, 255, 255), (136, 138, 133, 255)


def sheet(d, box, label=None, corner=False):
    x0, y0, x1, y1 = box
    d.rectangle([x0 + 2, y0 + 2, x1 + 2, y1 + 2], fill=SHADE)
    d.rectangle(box, outline=INK, fill=PAPER)
    if label:
        at = (x0 + 2, y0 + 1) if corner else (x0 + (x1 - x0) // 2 - 2, y0 + (y1 - y0) // 2 - 5)
        d.text(at, label, fill=BLUE)


def copies(order):
    """Stacks of sheets, left to right, each fanned out from its bottom sheet
    so that the number in every corner shows; the top sheet comes last."""
    def paint(d):
        width = 96 // len(order)
        for stack, pages in enumerate(order):
            for depth, page in enumerate(pages):
                x, y = 3 + stack * width + depth * 7, 3 + depth * 4
                sheet(d, (x, y, x + 17, y + 25), page, corner=True)
    return paint


def mode_default(d):
    sheet(d, (24, 2, 43, 29), '1')


def mode_split(d):
    d.rectangle([4, 2, 59, 29], outline=BLUE)
    sheet(d, (6, 4, 30, 27), '1')
    sheet(d, (33, 4, 57, 27), '1')


def mode_join(d):
    d.rectangle([12, 2, 51, 29], outline=INK, fill=PAPER)
    sheet(d, (15, 5, 29, 26), '1')
    sheet(d, (33, 5, 47, 26), '2')


def mode_scale(d):
    sheet(d, (3, 9, 16, 27), '1')
    d.line([21, 16, 34, 16], fill=BLUE, width=2)
    d.polygon([(35, 12), (40, 16), (35, 20)], fill=BLUE)
    sheet(d, (43, 2, 60, 29), '1')


def main():
    os.makedirs(OUT, exist_ok=True)
    search = t16('actions/system-search')
    compose('PreviewButtons', 25, 1, 16, {
        0: t16('actions/document-open'), 1: t16('actions/document-save'), 2: t16('actions/document-print'),
        3: t16('actions/document-print-preview'), 4: t16('actions/edit-find'), 5: t16('mimetypes/image-x-generic'),
        6: t16('actions/edit-copy'), 7: t16('actions/document-properties'), 8: t16('actions/go-first'),
        9: t16('actions/go-previous'), 10: t16('actions/go-next'), 11: t16('actions/go-last'),
        12: t16('actions/format-indent-more'), 13: t16('actions/list-remove'), 14: t16('actions/list-add'),
        15: overlay(search, plus), 16: overlay(search, minus), 17: t16('actions/process-stop'),
        21: t16('apps/accessories-text-editor'), 22: t16('actions/view-fullscreen'),
        23: t16('actions/mail-message-new'), 24: t16('mimetypes/gnome-mime-application-pdf')})
    compose('ObjectButtons', 10, 7, 16, {
        0: drawn(pointer), 1: drawn(band), 2: drawn(text_box), 3: t16('mimetypes/image-x-generic'),
        4: t16('mimetypes/x-office-document'), 5: drawn(line), 6: t16('categories/applications-graphics'),
        7: drawn(diag), 8: drawn(rect), 9: drawn(round_rect), 10: drawn(ellipse), 11: drawn(triangle),
        12: t16('mimetypes/x-office-spreadsheet'), 23: drawn(barcode), 24: drawn(checkbox), 27: drawn(hand), 28: search,
        29: t16('apps/accessories-text-editor'), 30: t16('apps/preferences-desktop-theme'), 31: drawn(diamond),
        32: drawn(sys_text), 50: drawn(gradient), 63: drawn(arrow_end), 64: drawn(arrow_start),
        65: drawn(arrow_both), 66: t16('categories/applications-other')})
    compose('DesgnButtons', 10, 11, 16, {
        0: drawn(pointer), 1: t16('actions/document-open'), 2: t16('actions/document-save'),
        5: t16('mimetypes/x-office-document-template'), 6: t16('actions/edit-copy'), 7: t16('actions/edit-paste'),
        52: drawn(letters('f()')), 53: t16('devices/drive-harddisk'), 54: t16('mimetypes/text-x-generic'),
        55: t16('actions/process-stop'), 56: drawn(check), 62: drawn(crosshair), 63: drawn(resize),
        65: t16('actions/folder-new'), 66: t16('places/folder'), 67: t16('actions/document-new'),
        68: t16('apps/accessories-text-editor'), 69: t16('actions/format-justify-left'),
        70: t16('apps/accessories-calculator'), 72: t16('mimetypes/x-office-spreadsheet'),
        73: t16('actions/document-properties'), 74: t16('categories/applications-system'),
        78: t16('mimetypes/package-x-generic'), 79: drawn(lightning), 80: drawn(letters('x')),
        81: t16('actions/edit-delete'), 82: t16('actions/edit-clear'), 85: drawn(sigma), 88: t16('actions/list-remove'),
        89: t16('actions/list-add'), 97: overlay(search, plus), 98: overlay(search, minus),
        99: t16('actions/system-lock-screen'), 102: drawn(letters('ab')), 104: drawn(letters('12')),
        106: t16('actions/appointment-new'), 107: drawn(checkbox),
        32: drawn(frame_sides('top')), 33: drawn(frame_sides('bottom')), 34: drawn(frame_sides('left')),
        35: drawn(frame_sides('right')), 36: drawn(frame_sides('top', 'bottom', 'left', 'right')),
        37: drawn(frame_sides()), 38: drawn(bucket), 59: t16('apps/preferences-desktop-font'),
        100: t16('actions/go-up'), 101: t16('actions/go-down'),
        # The tool bars' commands.
        3: t16('actions/document-new'), 4: t16('actions/document-print-preview'), 8: drawn(page_plus),
        9: drawn(dialog_form), 10: drawn(page_minus), 11: drawn(page_setup), 12: t16('actions/edit-cut'),
        13: t16('actions/edit-undo'), 14: t16('actions/edit-redo'), 15: drawn(group), 16: drawn(ungroup),
        17: drawn(grid), 18: drawn(snap), 19: t16('actions/format-text-bold'),
        20: t16('actions/format-text-italic'), 21: t16('actions/format-text-underline'), 22: drawn(highlight),
        23: drawn(letter_bar), 24: drawn(rotate), 25: t16('actions/format-justify-fill'),
        26: t16('actions/format-justify-left'), 27: t16('actions/format-justify-center'),
        28: t16('actions/format-justify-right'), 29: t16('actions/format-justify-fill'),
        30: drawn(text_lines('top')), 31: drawn(text_lines('middle')), 40: drawn(text_lines('bottom')),
        39: drawn(frame_box), 41: drawn(frame_edit), 42: drawn(fill_edit), 43: drawn(frame_style),
        44: drawn(bars('lefts')), 45: drawn(bars('hcenters')), 46: drawn(bars('rights')),
        47: drawn(bars('tops')), 48: drawn(bars('vcenters')), 49: drawn(bars('bottoms')),
        50: drawn(bars('spacehorz')), 51: drawn(bars('spacevert')), 57: drawn(bars('centerhorz')),
        58: drawn(bars('centervert')), 60: drawn(bars('samewidth')), 61: drawn(bars('sameheight')),
        64: drawn(to_grid), 71: drawn(run), 75: drawn(run_to_cursor), 76: drawn(step),
        77: t16('actions/media-playback-stop'), 83: drawn(evaluate), 84: drawn(breakpoint), 86: drawn(wizard),
        87: t16('actions/document-save-as')})
    compose('WizardButtons', 6, 1, 32, {
        0: tango('mimetypes/x-office-document', 32), 1: tango('mimetypes/x-office-document-template', 32),
        2: tango('mimetypes/x-office-spreadsheet', 32), 3: tango('mimetypes/x-office-presentation', 32),
        4: tango('mimetypes/x-office-drawing', 32), 5: tango('mimetypes/text-x-generic', 32)})
    for name, order in [('Collate', [['3', '2', '1'], ['3', '2', '1']]),
                        ('NonCollate', [['1', '1'], ['2', '2'], ['3', '3']])]:
        img = Image.new('RGBA', (96, 40), (0, 0, 0, 0))
        copies(order)(ImageDraw.Draw(img))
        img.save(os.path.join(OUT, name + '.png'))
    compose('PrintModes', 4, 1, 64, {index: drawn(paint, 64).crop((0, 0, 64, 32)) for index, paint in
                                      enumerate([mode_default, mode_split, mode_join, mode_scale])}, 32)


if __name__ == '__main__':
    main()
