#!/usr/bin/env python3
"""scripts/make-hostile-kbv.py SAMPLES OUT: makes the hostile prepared report
files from the sample files in SAMPLES (tests/data/kbv) into the folder OUT.

Each file's name says what the viewer must make of it:
  bad-*   the load fails: the window stays empty and tells why;
  odd-*   the damage is tolerated: the report loads and shows what is sound.
Everything is made from the samples by fixed rules and a fixed random seed,
so the set is the same on every run."""

import gzip
import os
import random
import re
import shutil
import struct
import sys

from nested_picture import nested_picture
from raster_bombs import gif_screen, png_declaring, png_with_texts


def read(samples, name):
    with open(os.path.join(samples, name), "rb") as f:
        return f.read()


def sub(text, pattern, repl, count=1):
    """text with pattern replaced; a pattern that matches nothing is a fault
    of this script (the samples changed), not a quiet no-op."""
    out, n = re.subn(pattern, repl, text, count=count)
    if n == 0:
        sys.exit(f"make-hostile-kbv: no match for {pattern!r}")
    return out


def bmp_claiming(width, height, file_size):
    """A bitmap header whose sizes claim far more than the record holds."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", file_size, 0, 0, 54) + info + b"\0" * 16


def cases(samples):
    invoice = read(samples, "invoice.kbv").decode("utf-8")
    written = read(samples, "handwritten.kbv").decode("utf-8")
    out = {}

    # Not a prepared report at all.
    out["bad-empty"] = b""
    rnd = random.Random(45)
    out["bad-random-bytes"] = bytes(rnd.getrandbits(8) for _ in range(65536))
    out["bad-gzip"] = gzip.compress(invoice.encode("utf-8"), mtime=0)
    out["bad-not-xml"] = b"This is a plain text file, not a prepared report.\n" * 20
    out["bad-other-xml"] = b'<?xml version="1.0"?><html><body>Not a report</body></html>'
    out["bad-unbalanced"] = sub(invoice, r"</previewpages>", "</sourcepages>").encode("utf-8")
    out["bad-unclosed-root"] = invoice.replace("</preparedreport>", "").encode("utf-8")
    out["bad-zero-in-name"] = sub(invoice, r"<previewpages>", "<preview\0pages>").encode("utf-8")
    out["odd-zero-in-text"] = sub(invoice, r'u="INVOICE 1001"', 'u="INVOICE\0 1001"').encode("utf-8")

    # Truncated at many offsets: near the start, inside tags and attribute
    # texts, and just before the end.
    data = invoice.encode("utf-8")
    offsets = sorted(set([1, 2, 5, 20, 38, 39, 40, 60, 100, 257] + [len(data) * k // 23 for k in range(1, 23)] + [len(data) - 2, len(data) - 1]))
    for off in offsets:
        out[f"bad-truncated-{off:05d}"] = data[:off]
    data = written.encode("utf-8")
    for off in range(50, len(data) - 20, len(data) // 9):
        out[f"bad-truncated-written-{off:05d}"] = data[:off]

    # Resources without bound: very deep nesting and one huge attribute.
    depth = 200000
    out["bad-deep-nesting"] = sub(
        written, r"<previewpages>", "<previewpages><page0>" + "<b1 t=\"0\">" * depth + "</b1>" * depth + "</page0>"
    ).encode("utf-8")
    out["bad-deep-outline"] = sub(
        written, r"<outline>", "<outline>" + '<item text="x" page="0" top="0">' * depth + "</item>" * depth
    ).encode("utf-8")
    out["bad-deep-unclosed"] = ("<preparedreport>" + "<a>" * 1000000).encode("utf-8")
    out["odd-huge-attribute"] = sub(written, r'Text="Hello, first page"', 'Text="' + "W" * (32 << 20) + '"').encode("utf-8")

    # Paper sizes no sheet has: of a source page, and of a page kept whole
    # (the first whole page stands before the source pages).
    whole = read(samples, "whole_pages.kbv").decode("utf-8")
    for name, value in (("0", "0"), ("minus-1", "-1"), ("1e308", "1e308"), ("nan", "NaN"), ("text", "wide")):
        paper = f'PaperWidth="{value}" PaperHeight="{value}"'
        out[f"odd-paper-{name}"] = sub(invoice, r'PaperWidth="210" PaperHeight="297"', paper).encode("utf-8")
        out[f"odd-whole-page-paper-{name}"] = sub(whole, r'PaperWidth="210" PaperHeight="297"', paper).encode("utf-8")

    # Custom paper no sheet has, which no paper id puts right: of the first
    # page, read before the window opens.
    for name, paper in (("1e300", 'PaperWidth="1E300" PaperHeight="297"'), ("negative", 'PaperWidth="-210" PaperHeight="0"')):
        custom = paper + ' PaperSize="256"'
        out[f"odd-custom-paper-{name}"] = sub(invoice, r'PaperWidth="210" PaperHeight="297" PaperSize="9"', custom).encode("utf-8")
        out[f"odd-whole-page-custom-paper-{name}"] = sub(whole, r'PaperWidth="210" PaperHeight="297" PaperSize="9"', custom).encode("utf-8")

    # One object with a length no page can hold; the objects after it still
    # draw.
    for attr in ("l", "w", "h", "GapX", "CharSpacing", "LineSpacing", "ParagraphGap", "Frame.Width", "Frame.ShadowWidth"):
        out[f"odd-object-{attr.replace('.', '-')}-1e300"] = sub(invoice, r'<m1 u="INVOICE 1001"/>', f'<m1 {attr}="1e300" u="INVOICE 1001"/>').encode("utf-8")

    # Outline settings out of bounds.
    for name, value in (("minus-1", "-1"), ("max", "2147483647"), ("huge", "99999999999999999999"), ("nan", "NaN")):
        out[f"odd-outline-width-{name}"] = sub(invoice, r'PreviewOptions.OutlineWidth="180"', f'PreviewOptions.OutlineWidth="{value}"').encode("utf-8")

    # Outline and anchor entries pointing nowhere.
    for name, page, top in (
        ("page-99", "99", "0"),
        ("page-minus-1", "-1", "0"),
        ("page-huge", "99999999999999999999", "0"),
        ("page-text", "x", "0"),
        ("top-huge", "0", "1e308"),
        ("top-nan", "0", "NaN"),
        ("top-minus", "0", "-2147483648"),
    ):
        out[f"odd-outline-{name}"] = sub(invoice, r'<item text="Invoice 1001" page="0" top="0"/>', f'<item text="Invoice 1001" page="{page}" top="{top}"/>').encode("utf-8")
        out[f"odd-anchor-{name}"] = sub(invoice, r'<item text="Totals 1001" page="1" top="320"/>', f'<item text="Totals 1001" page="{page}" top="{top}"/>').encode("utf-8")

    # Page items and the dictionary naming what is not there.
    out["odd-page-of-missing-source"] = sub(written, r"(?s)<page0 c=\"1\" cp=\"0\">(.*?)</page0>", r'<page9 c="1" cp="0">\1</page9>').encode("utf-8")
    out["odd-page-of-negative-source"] = sub(written, r"(?s)<page0>(.*?)</page0>", r"<page-5>\1</page-5>").encode("utf-8")
    out["odd-dictionary-bad-page"] = sub(written, r'name="Page0.Greeting"', 'name="Page99.Greeting"').encode("utf-8")
    out["odd-dictionary-huge-page"] = sub(written, r'name="Page0.Greeting"', 'name="Page99999999999999999999.Greeting"').encode("utf-8")
    out["odd-dictionary-missing-object"] = sub(written, r'name="Page0.Note"', 'name="Page0.Nobody"').encode("utf-8")
    out["odd-dictionary-no-name"] = sub(written, r'<m2 name="Page0.Note"/>', "<m2/>").encode("utf-8")
    out["odd-unknown-class-source"] = sub(written, r"<TkboMemoView Name=\"Note\"", '<TkboNoSuchView Name="Note"').encode("utf-8")
    out["odd-unknown-class-item"] = sub(written, r"<TkboMemoView l=", "<TkboNoSuchView l=").encode("utf-8")
    out["odd-unknown-class-report"] = sub(written, r"<TkboReport ", "<TkboNoSuchReport ").encode("utf-8")
    out["bad-unknown-class-page"] = sub(written, r"<TkboReportPage ", "<TkboNoSuchPage ").encode("utf-8")

    # Pictures: indices out of range and a record claiming 2 GB.
    for name, value in (("99", "99"), ("0", "0"), ("minus-1", "-1"), ("huge", "2147483648")):
        out[f"odd-picture-index-{name}"] = sub(invoice, r'ImageIndex="1"', f'ImageIndex="{value}"', count=0).encode("utf-8")
    for name, header in (
        ("file-2gb", bmp_claiming(24, 12, 0x7FFFFFFF)),
        ("pixels-2gb", bmp_claiming(32767, 32767, 0x7FFFFFFF)),
        ("pixels-negative", bmp_claiming(-2147483647, -2147483647, 54)),
    ):
        out[f"odd-picture-{name}"] = sub(invoice, r'<item stream="[0-9A-F]+"', f'<item stream="{header.hex().upper()}"').encode("utf-8")
    out["odd-picture-odd-hex"] = sub(invoice, r'<item stream="([0-9A-F]+)"', r'<item stream="\1Z"').encode("utf-8")
    # A vector picture nested 7,000 deep (1.2 MB): refused, the rest draws.
    deep = nested_picture(7000).hex().upper()
    out["odd-picture-nested-7000"] = sub(invoice, r'<item stream="[0-9A-F]+"', f'<item stream="{deep}"').encode("utf-8")
    # Raster pictures asking for more than their bytes: a GIF screen of
    # 5792 x 5792 (128 MB decoded, within the budget: decoded once however
    # many views show it), a PNG declaring 30000 x 30000 (refused unread),
    # forty compressed PNG texts of 8 MB (never decompressed).
    for name, picture in (
        ("gif-screen", gif_screen(5792, 5792)),
        ("declaring-30000", png_declaring(30000, 30000)),
        ("png-texts", png_with_texts(40)),
    ):
        out[f"odd-picture-{name}"] = sub(invoice, r'<item stream="[0-9A-F]+"', f'<item stream="{picture.hex().upper()}"').encode("utf-8")
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-hostile-kbv.py SAMPLES OUT")
    samples, target = sys.argv[1], sys.argv[2]
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for name, content in cases(samples).items():
        with open(os.path.join(target, name + ".kbv"), "wb") as f:
            f.write(content)
    # A folder given as the file.
    os.makedirs(os.path.join(target, "bad-folder.kbv"))


if __name__ == "__main__":
    main()
