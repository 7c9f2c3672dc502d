#!/usr/bin/python3
"""scripts/balance-report: a small games file gives a page with every plot and the table; bad
lines are named by file and line number. Run by CTest."""

import base64
import os
import re
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "balance-report")
FIXTURE = os.path.join(HERE, "fixtures", "games.jsonl")
PLOTS = ["clear-rate", "time-to-clear", "pieces-before-miss", "money-per-minute", "tension", "reach"]


def run(*folders):
    return subprocess.run([SCRIPT, *folders], capture_output=True, text=True)


class BalanceReport(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.root)

    def folder(self, name, lines=None):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        if lines is None:
            shutil.copy(FIXTURE, os.path.join(path, "games.jsonl"))
        else:
            with open(os.path.join(path, "games.jsonl"), "w") as f:
                f.write("\n".join(lines) + "\n")
        return path

    def page(self, folder):
        with open(os.path.join(folder, "report.html")) as f:
            return f.read()

    def test_a_run_gives_every_plot_as_an_embedded_png_and_the_table(self):
        folder = self.folder("casual")
        result = run(folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = self.page(folder)
        for plot in PLOTS:
            match = re.search(f'<h2 id="{plot}">[^<]*</h2>\\s*<img alt="[^"]*" src="data:image/png;base64,([^"]+)"', page)
            self.assertIsNotNone(match, plot)
            self.assertTrue(base64.b64decode(match.group(1)).startswith(b"\x89PNG\r\n\x1a\n"), plot)
        rows = re.findall(r"<tr><td>(\d+)</td><td>([^<]*)</td><td>(\d+)</td><td>([^<]*)</td><td>(\d+)</td>", page)
        # level, series, games, cleared (of the games that ran), crashed
        self.assertEqual(rows, [("1", "casual", "3", "67%", "0"), ("2", "casual", "3", "0%", "1")])

    def test_two_runs_are_drawn_side_by_side(self):
        a, b = self.folder("before"), self.folder("after")
        result = run(a, b)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = self.page(a)
        self.assertEqual(len(re.findall(r"<td>before casual</td>", page)), 2)
        self.assertEqual(len(re.findall(r"<td>after casual</td>", page)), 2)
        self.assertFalse(os.path.exists(os.path.join(b, "report.html")))

    def test_a_bad_line_is_named_by_its_line_number(self):
        with open(FIXTURE) as f:
            good = f.read().splitlines()
        cases = [
            ('{"level":1,"skill":"casual",', "not JSON"),
            ("[1, 2]", "not a JSON object"),
            (good[0].replace('"placed":50,', ""), 'no "placed"'),
            (good[0].replace('"level":1', '"level":"one"'), '"level" is "one"'),
            (good[0].replace('"cleared"', '"won"'), '"result" is "won"'),
        ]
        for i, (line, message) in enumerate(cases):
            with self.subTest(message):
                folder = self.folder(f"bad{i}", good[:2] + [line] + good[2:])
                result = run(folder)
                self.assertEqual(result.returncode, 1)
                self.assertIn(os.path.join(folder, "games.jsonl") + ":3: " + message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "report.html")))

    def test_usage_and_missing_files(self):
        self.assertEqual(run().returncode, 2)
        result = run(os.path.join(self.root, "nothing"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("games.jsonl: cannot be read", result.stderr)


if __name__ == "__main__":
    unittest.main()
