#!/usr/bin/env python3
"""scripts/nested_picture.py OUT: writes inputs of the vector picture fuzz
target (a mode byte, then the picture's stream) into the folder OUT: a
picture nested as deep as the reader takes ("nested-at-limit") and one level
deeper ("nested-past-limit"), and pictures holding rasters that ask for more
than their bytes ("gif-screen-inside", "declaring-30000-inside").

Imported, nested_picture(levels) is the stream of a vector picture of 50 x 50
whose one record draws the next picture over the whole of it, levels deep;
make-hostile-kbv.py puts one 7,000 levels deep into a prepared report."""

import os
import struct
import sys

from raster_bombs import gif_screen, png_declaring

# The reader's bound (TlmfImage::MaxNesting).
MAX_NESTING = 32


def name(text):
    return bytes([len(text)]) + text.encode("ascii")


def int8(prop, value):
    return name(prop) + b"\x02" + bytes([value])


def nested_picture(levels):
    """Each picture's head and record up to the next picture, outermost
    first, then the innermost picture, then the ends of the records and
    lists."""
    head = b"TPF0" + name("TlmfList") + name("") + int8("Width", 50) + int8("Height", 50) + b"\0"
    record = name("TlmfGraph") + name("") + int8("Right", 50) + int8("Bottom", 50) + name("Graph.Data") + b"\x0a"
    graphic = name("TlmfImage")
    ends = b"\0\0\0"  # the record's properties and children, the list
    sizes = [len(head) + 1]  # of the picture at each level, the innermost first
    for _ in range(1, levels):
        sizes.append(len(head) + len(record) + 4 + len(graphic) + sizes[-1] + len(ends))
    parts = [head + record + struct.pack("<i", len(graphic) + sizes[level - 1]) + graphic for level in range(levels - 1, 0, -1)]
    return b"".join(parts) + head + b"\0" + ends * (levels - 1)


def holding_raster(raster):
    """A vector picture of 50 x 50 whose one record draws the raster picture
    (named as a PNG picture) over it."""
    head = b"TPF0" + name("TlmfList") + name("") + int8("Width", 50) + int8("Height", 50) + b"\0"
    record = name("TlmfGraph") + name("") + int8("Right", 50) + int8("Bottom", 50) + name("Graph.Data") + b"\x0a"
    data = name("TPortableNetworkGraphic") + struct.pack("<i", len(raster)) + raster
    return head + record + struct.pack("<i", len(data)) + data + b"\0\0\0"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: nested_picture.py OUT")
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    for file, levels in (("nested-at-limit", MAX_NESTING), ("nested-past-limit", MAX_NESTING + 1)):
        with open(os.path.join(target, file), "wb") as f:
            f.write(b"\0" + nested_picture(levels))
    # Rasters that ask for more than their bytes, inside a vector picture.
    for file, raster in (("gif-screen-inside", gif_screen(5792, 5792)), ("declaring-30000-inside", png_declaring(30000, 30000))):
        with open(os.path.join(target, file), "wb") as f:
            f.write(b"\0" + holding_raster(raster))


if __name__ == "__main__":
    main()
