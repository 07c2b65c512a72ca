#!/usr/bin/env python3
"""scripts/check-captures.py on a small tree (tests/data/members): it fails on
each lambda that outlives its call (connected, stored in a callback member,
kept in a local that is stored) and captures a raw pointer or reference to an
object of the object model, or captures by default; it passes weak
references, values, `this`, the object that keeps the lambda, objects of no
object model, lambdas that run at once and what is listed; a listed capture
that is gone fails too."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent.parent / "scripts" / "check-captures.py"
FIXTURE = HERE.parent / "data" / "members"


def run(top):
    done = subprocess.run([sys.executable, str(SCRIPT), str(top)], capture_output=True, text=True)
    captures = [": ".join(line.split(": ")[1:3]) for line in done.stdout.splitlines() if line.startswith("model/")]
    return done.returncode, captures, done.stdout


class CheckCaptures(unittest.TestCase):
    def test_fails_on_each_capture_a_script_may_outlive(self):
        code, captures, out = run(FIXTURE)
        self.assertEqual(code, 1, out)
        self.assertEqual(sorted(captures), sorted([
            "Connect: thing", "Connect: &whole", "Connect: =", "Connect: made", "Connect: thing",
            "Connect: made"]), out)

    def test_passes_weak_captures_and_what_is_listed_and_fails_on_a_stale_entry(self):
        with tempfile.TemporaryDirectory() as tmp:
            top = pathlib.Path(tmp) / "tree"
            shutil.copytree(FIXTURE, top)
            source = top / "model" / "captures.cpp"
            text = source.read_text()
            for raw, weak in [("[thing]", "[thing = kbo::Weak<TThing>(thing)]"),
                              ("[&whole]", "[whole = kbo::Weak<TThing>(&whole)]"),
                              ("[=]", "[thing = kbo::Weak<TThing>(thing)]"),
                              ("[made]", "[made = kbo::Weak<TThing>(made)]"),
                              ("[count, thing]", "[count, thing = kbo::Weak<TThing>(thing)]")]:
                self.assertIn(raw, text)
                text = text.replace(raw, weak)
            # The object that keeps the lambda may be captured as it is.
            source.write_text(text.replace("made->OnChange = [made = kbo::Weak<TThing>(made)]",
                                           "made->OnChange = [made]"))
            code, captures, out = run(top)
            self.assertEqual((code, captures), (0, []), out)
            source.write_text(source.read_text().replace("[parent = FParent]", "[parent = kbo::Weak(FParent)]"))
            code, _, out = run(top)
            self.assertEqual(code, 1, out)
            self.assertIn("TThing::Watch: parent = FParent: no such capture any more", out)


if __name__ == "__main__":
    unittest.main()
