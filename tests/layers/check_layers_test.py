#!/usr/bin/env python3
"""The layer check on a fixture tree of two layers, one of whose files includes upwards."""
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHECK = HERE.parents[1] / "scripts" / "check_layers.py"


def run(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_an_include_of_a_higher_layer_is_named_and_fails(self):
        result = run(HERE / "fixture" / "src")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(),
                         ["low/base.cpp: includes high/top.h (wb_high), which wb_low may not use"])

    def test_the_real_tree_keeps_its_layers(self):
        result = run(HERE.parents[1] / "src")
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
