#!/usr/bin/env python3
"""scripts/check-images.py [TOP]: fails on an image allocation in the
program's code that scripts/images.allow does not list.

Pixels cost what a file or script declares unless they go through the pixel
account (platform/graphics/kboPixelBudget.h): a decode (kbo::DecodeRaster), a
bitmap sized (every TBitmap size goes through TBitmap::SetSize, which charges
kbo::ChargeMadePixels first), a copy drawing keeps (kbo::ColourKeyed). Any
other QImage or QPixmap made at a size must have a size no file or script
decides (an icon, a widget's own area, the account's own allocation): each
such line is listed, with why, so that a new one is looked at before it
lands. Prints each unlisted line as file:line: text, and exits 1 when there
is one. TOP (for the script's own test) is the tree looked at, with its own
allow file."""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from line_check import check  # noqa: E402

# A QImage or QPixmap made with arguments: a variable, a temporary or new.
IMAGE = re.compile(r"\b(?:QImage|QPixmap)\s*(?:\w+\s*)?[({](.*)")
# A parameter declared: a type, a name, perhaps a default.
PARAMETER = re.compile(r"^(?:const\s+)?[\w:<>]+(?:\s*[&*]\s*|\s+)\w+(?:\s*=.*)?$")


def arguments(rest):
    """The top-level arguments of the call whose text after the opening
    bracket is Rest, as far as the line goes."""
    depth, current, args = 0, "", []
    for ch in rest:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif ch == "," and depth == 0:
            args.append(current.strip())
            current = ""
            continue
        current += ch
    if current.strip() or args:
        args.append(current.strip())
    return args


def allocates(code):
    """Whether Code makes pixels at a size."""
    for match in IMAGE.finditer(code):
        args = arguments(match.group(1))
        if args and all(PARAMETER.match(arg) for arg in args):
            continue  # a function that answers an image, declared
        # One argument that is no size (a file name, another image) copies
        # or reads; a size is two numbers, or a QSize.
        if len(args) >= 2 or (len(args) == 1 and re.search(r"(?i)size", args[0])):
            return True
        if not match.group(1).strip():  # the arguments go on on the next line
            return True
    return False


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    return check(top, "images.allow", allocates,
                 "An image allocation above is not in scripts/images.allow: make the pixels through the pixel "
                 "account (a TBitmap, kbo::ChargeMadePixels), or list the line with why no file or script "
                 "decides its size.")


if __name__ == "__main__":
    sys.exit(main())
