#!/usr/bin/env python3
"""scripts/check-members.py on a small tree (tests/data/members): it finds the
object model by derivation, fails on each raw pointer to one held as a data
member, alone or in a container, and passes what is owned, weak, notified,
a callback's signature or listed; a list of objects (TList) held in any way
fails; a listed member that is gone fails too."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent.parent / "scripts" / "check-members.py"
FIXTURE = HERE.parent / "data" / "members"


def run(top):
    done = subprocess.run([sys.executable, str(SCRIPT), str(top)], capture_output=True, text=True)
    members = [line.split(": ")[1] for line in done.stdout.splitlines() if line.startswith("model/")]
    return done.returncode, members, done.stdout


class CheckMembers(unittest.TestCase):
    def test_fails_on_each_raw_member_of_the_object_model(self):
        code, members, out = run(FIXTURE)
        self.assertEqual(code, 1, out)
        self.assertEqual(sorted(members), sorted([
            "THolder::FRaw", "THolder::FFirst", "THolder::FSecond", "THolder::FList", "THolder::FByName",
            "THolder::FPairs", "THolder::FObjects", "TInner::Nested"]), out)

    def test_passes_what_is_listed_and_fails_on_a_stale_entry(self):
        with tempfile.TemporaryDirectory() as tmp:
            top = pathlib.Path(tmp) / "tree"
            shutil.copytree(FIXTURE, top)
            source = top / "model" / "holders.h"
            text = source.read_text()
            for member in ["FRaw", "*FFirst, *FSecond", "FList", "FByName", "FPairs", "FObjects", "Nested"]:
                text = text.replace(f"{member};", f"{member}_Gone;").replace(f"{member} =", f"{member}_Gone =")
            source.write_text(text.replace("TThing* FRaw_Gone", "kbo::Weak<TThing> FRaw_Gone")
                              .replace("const TThing *FFirst, *FSecond_Gone", "int FFirst, FSecond")
                              .replace("std::vector<TThing*>", "std::vector<kbo::Weak<TThing>>")
                              .replace("QHash<QString, TThing*>", "QHash<QString, kbo::Weak<TThing>>")
                              .replace("QPair<TThing*, double>", "QPair<kbo::Weak<TThing>, double>")
                              .replace("kbo::Owned<TList>", "QList<kbo::Weak<TThing>>")
                              .replace("TPersistent* Nested_Gone", "kbo::Owned<TPersistent> Nested"))
            code, members, out = run(top)
            self.assertEqual((code, members), (0, []), out)
            source.write_text(source.read_text().replace("TThing* FParent", "kbo::Weak<TThing> FParent"))
            code, _, out = run(top)
            self.assertEqual(code, 1, out)
            self.assertIn("TThing::FParent: no such member any more", out)


if __name__ == "__main__":
    unittest.main()
