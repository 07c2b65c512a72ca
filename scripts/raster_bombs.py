#!/usr/bin/env python3
"""Raster pictures that ask for more than their bytes: imported by
make-hostile-kbv.py and nested_picture.py, which put them into the hostile
prepared reports and the vector picture's fuzz seeds.

gif_screen(w, h): a GIF of some 40 bytes whose logical screen is w x h (the
reader fills it) while its one image is a pixel, as the reader states it.
png_declaring(w, h): a 1 x 1 PNG whose header states w x h.
png_with_texts(n): a 1 x 1 PNG before whose image n compressed text chunks
of 8 MB each stand."""

import struct
import zlib


def gif_screen(width, height):
    return (b"GIF89a" + struct.pack("<HH", width, height) + bytes.fromhex("800000ff0000000000") + b","
            + struct.pack("<HHHH", 0, 0, 1, 1) + bytes.fromhex("000202440100") + b";")


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, before_image=b"", declared=None):
    w, h = declared or (width, height)
    rows = b"".join(b"\0" + b"\0" * (3 * width) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + before_image
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def png_declaring(width, height):
    return png(1, 1, declared=(width, height))


def png_with_texts(count):
    text = zlib.compress(b"a" * 7_900_000, 9)
    return png(1, 1, b"".join(chunk(b"zTXt", b"k%d\0\0" % i + text) for i in range(count)))
