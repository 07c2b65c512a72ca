"""The screen's pixels, read from the X server by the walk itself (XGetImage
through libX11) for its screenshots and its checks of colours. A program
started for each read (ImageMagick's import) took most of a second on a
loaded machine, for every step's screenshot and every poll of a colour."""

import ctypes
import ctypes.util
import os
import struct
import zlib

from kbowalk import WalkFailure

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels need.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class _Screen:
    """The connection to the walk's display, opened at the first read."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        for name in ("XDisplayWidth", "XDisplayHeight"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11 = x11
        # Xlib's own handler ends the process on a protocol error; a read
        # that fails answers nothing instead.
        self.handler = _ERROR_HANDLER(lambda display, event: 0)
        x11.XSetErrorHandler(self.handler)
        self.display = x11.XOpenDisplay(os.environ.get("DISPLAY", "").encode())
        if not self.display:
            raise WalkFailure(f"cannot open the display {os.environ.get('DISPLAY')} to read its pixels")
        self.root = x11.XDefaultRootWindow(self.display)
        self.size = (x11.XDisplayWidth(self.display, 0), x11.XDisplayHeight(self.display, 0))

    def rgb(self, x, y, w, h):
        """The rectangle clipped to the screen, (x, y, w, h), and its pixels
        as bytes, three (red, green, blue) a pixel, row after row."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.size[0]), min(y + h, self.size[1])
        if x1 <= x0 or y1 <= y0:
            raise WalkFailure(f"{w}x{h}+{x}+{y} lies outside the screen")
        w, h = x1 - x0, y1 - y0
        image = self.x11.XGetImage(self.display, self.root, x0, y0, w, h, ALL_PLANES, ZPIXMAP)
        if not image:
            raise WalkFailure(f"the screen's pixels at {w}x{h}+{x0}+{y0} could not be read")
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or im.byte_order != 0:
                raise WalkFailure(f"the screen has {im.bits_per_pixel} bits a pixel, not 32 least significant first")
            stride = im.bytes_per_line
            data = ctypes.string_at(im.data, stride * h)
            masks = (im.red_mask, im.green_mask, im.blue_mask)
        finally:
            self.x11.XDestroyImage(image)
        if stride != w * 4:
            data = b"".join(data[row * stride : row * stride + w * 4] for row in range(h))
        out = bytearray(w * h * 3)
        for channel, mask in enumerate(masks):
            # The byte of the pixel's four that holds the channel.
            out[channel::3] = data[(mask & -mask).bit_length() // 8 :: 4]
        return (x0, y0, w, h), bytes(out)


_screen = None


def _the_screen():
    global _screen
    if _screen is None:
        _screen = _Screen()
    return _screen


def region(x, y, w, h):
    """The colours of a rectangle of the screen, rows of (r, g, b); black
    where it lies off the screen."""
    (x0, y0, cw, ch), data = _the_screen().rgb(x, y, w, h)
    rows = [[(0, 0, 0)] * w for _ in range(h)]
    for row in range(ch):
        at = row * cw * 3
        rows[y0 - y + row][x0 - x : x0 - x + cw] = [tuple(data[i : i + 3]) for i in range(at, at + cw * 3, 3)]
    return rows


def colours(x, y, w, h):
    """The colours of a row or column of the screen as "#RRGGBB", left to
    right or top to bottom."""
    return ["#%02X%02X%02X" % c for row in region(x, y, w, h) for c in row]


def save_png(path):
    """Writes the whole screen to path as a PNG."""
    screen = _the_screen()
    (_, _, w, h), data = screen.rgb(0, 0, *screen.size)
    stride = w * 3
    raw = b"".join(b"\0" + data[row * stride : (row + 1) * stride] for row in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 1)))
        f.write(chunk(b"IEND", b""))
