#!/usr/bin/env python3
"""scripts/check-images.py on small trees of its own: it fails on each shape
of an image allocation that no one listed, and on a listed line that went
away; it passes what is listed, and what makes no pixels at a size."""
import contextlib
import importlib.util
import io
import pathlib
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-images.py"
SPEC = importlib.util.spec_from_file_location("check_images", CHECK)
check_images = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(check_images)


def run(code, allow=""):
    with tempfile.TemporaryDirectory() as top:
        root = pathlib.Path(top)
        (root / "scripts").mkdir()
        (root / "scripts" / "images.allow").write_text(allow)
        (root / "model").mkdir()
        (root / "model" / "draw.cpp").write_text(code)
        out = io.StringIO()
        argv = sys.argv
        sys.argv = [str(CHECK), top]
        try:
            with contextlib.redirect_stdout(out):
                code = check_images.main()
        finally:
            sys.argv = argv
        return code, out.getvalue()


class CheckImages(unittest.TestCase):
    def test_fails_on_each_forbidden_shape(self):
        for line in ["QImage image(w, h, QImage::Format_RGB32);",
                     "QPixmap pixmap(view.size());",
                     "image = QImage(width, height, QImage::Format_ARGB32);",
                     "auto* image = new QImage(w, h, format);",
                     "QImage image{w, h, QImage::Format_RGB32};",
                     "QImage image(",
                     "const QPixmap p(QSize(w, h));"]:
            with self.subTest(line=line):
                code, out = run("void F() {\n  " + line + "\n}\n")
                self.assertEqual(code, 1)
                self.assertIn("model/draw.cpp:2: " + line, out)

    def test_passes_what_is_listed_and_what_makes_no_pixels(self):
        code, out = run(
            "QImage Render(TGraphic* graphic, QSize size);\n"
            "QImage image(QStringLiteral(\":/a.png\"));\n"
            "QImage copy(other);\n"
            "QImage none;\n"
            "// QImage image(w, h, f);\n"
            "QPixmap icon(16, 16);\n",
            "# an icon\nmodel/draw.cpp: QPixmap icon(16, 16);\n")
        self.assertEqual((code, out), (0, ""))

    def test_fails_on_a_listed_line_gone(self):
        code, out = run("int x;\n", "model/draw.cpp: QPixmap icon(16, 16);\n")
        self.assertEqual(code, 1)
        self.assertIn("no such line any more", out)


if __name__ == "__main__":
    unittest.main()
