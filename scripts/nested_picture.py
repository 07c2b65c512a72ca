#!/usr/bin/env python3
"""scripts/nested_picture.py OUT: writes inputs of the vector picture fuzz
target (a mode byte, then the picture's stream) into the folder OUT: a
picture nested as deep as the reader takes ("nested-at-limit") and one level
deeper ("nested-past-limit").

Imported, nested_picture(levels) is the stream of a vector picture of 50 x 50
whose one record draws the next picture over the whole of it, levels deep;
make-hostile-kbv.py puts one 7,000 levels deep into a prepared report."""

import os
import struct
import sys

# The reader's bound (TlmfImage::MaxNesting).
MAX_NESTING = 32


def name(text):
    return bytes([len(text)]) + text.encode("ascii")


def int8(prop, value):
    return name(prop) + b"\x02" + bytes([value])


def nested_picture(levels):
    """The stream of the innermost picture first, each wrapped in the next."""
    picture = b""
    for level in range(levels):
        records = b""
        if level > 0:
            data = name("TlmfImage") + picture
            records = (
                name("TlmfGraph") + name("") + int8("Right", 50) + int8("Bottom", 50)
                + name("Graph.Data") + b"\x0a" + struct.pack("<i", len(data)) + data
                + b"\0\0"
            )
        picture = b"TPF0" + name("TlmfList") + name("") + int8("Width", 50) + int8("Height", 50) + b"\0" + records + b"\0"
    return picture


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: nested_picture.py OUT")
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    for file, levels in (("nested-at-limit", MAX_NESTING), ("nested-past-limit", MAX_NESTING + 1)):
        with open(os.path.join(target, file), "wb") as f:
            f.write(b"\0" + nested_picture(levels))


if __name__ == "__main__":
    main()
