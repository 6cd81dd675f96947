#!/usr/bin/env python3
"""The layer check on its fixture tree (tests/data/layers): it reports every
planted fault and only those, passes once they are mended, and rejects a
declared module graph with a cycle."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPO / "tools" / "check_layers.py"
FIXTURE = REPO / "tests" / "data" / "layers"


def run(root):
    done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


class FixtureCopy:
    """A scratch copy of the fixture that a test may edit."""

    def __enter__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name) / "layers"
        shutil.copytree(FIXTURE, self.root)
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()

    def replace(self, rel, old, new):
        path = self.root / rel
        text = path.read_text()
        assert old in text, f"{old!r} not in {rel}"
        path.write_text(text.replace(old, new))


class CheckLayersTest(unittest.TestCase):
    def test_reports_each_planted_fault_and_nothing_else(self):
        code, lines = run(FIXTURE)
        self.assertEqual(code, 1)
        self.assertEqual(lines[-1], f"check_layers: 6 problem(s) in {FIXTURE}")
        self.assertCountEqual(lines[:-1], [
            "foundation/kel.cpp:2: foundation includes framework/pav.h from the layer above (framework)",
            "tests/platform/core/world_test.cpp:3: platform includes game/racer/car.h "
            "from the layer above (game)",
            "platform/render/mesh.cpp:3: module render includes platform/ui/canvas.h, "
            "but ui is not among its DEPS ['core']",
            "platform/left/left.h:3: module left includes platform/right/right.h, "
            "but right is not among its DEPS ['core']",
            "include cycle between engine modules: left -> right (platform/left/left.h:3), "
            "right -> left (platform/right/right.h:3)",
            "docs/architecture.md: module ui may use ['core', 'render'], the table says ['core']",
        ])

    def test_passes_once_the_faults_are_mended(self):
        with FixtureCopy() as tree:
            tree.replace("foundation/kel.cpp", '#include "framework/pav.h"\n', "")
            tree.replace("tests/platform/core/world_test.cpp", '#include "game/racer/car.h"\n', "")
            tree.replace("platform/render/mesh.cpp", '#include "platform/ui/canvas.h"\n', "")
            tree.replace("platform/left/left.h", '#include "platform/right/right.h"\n', "")
            tree.replace("docs/architecture.md", "| `ui` | layout | `core` |", "| `ui` | layout | `core`, `render` |")
            code, lines = run(tree.root)
        # (fuzz/fuzz_car.cpp counts too: a fuzz target is of the application layer.)
        self.assertEqual(lines, ["check_layers: 17 files follow the layers and the module graph"])
        self.assertEqual(code, 0)

    def test_rejects_a_cycle_in_the_declared_graph(self):
        with FixtureCopy() as tree:
            tree.replace("platform/CMakeLists.txt", "left DEPS core)", "left DEPS core right)")
            code, lines = run(tree.root)
        self.assertEqual(code, 1)
        self.assertIn("platform/CMakeLists.txt: the module graph has a cycle: left -> right -> left", lines)


if __name__ == "__main__":
    unittest.main()
