#!/usr/bin/python3
"""scripts/balance-report: a small games file gives a page with every plot and the tables; the
statistics it draws are right on cases worked by hand; bad lines are all named by file and line,
and a page already there survives them. Run by CTest."""

import base64
import importlib.machinery
import importlib.util
import json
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


def load_script():
    loader = importlib.machinery.SourceFileLoader("balance_report", SCRIPT)
    spec = importlib.util.spec_from_loader("balance_report", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


report = load_script()


def run(*args):
    return subprocess.run([SCRIPT, *args, *([] if "--targets" in args else ["--targets", "none"])],
                          capture_output=True, text=True)


def game(level, seed, result, skill="casual", placed=10, misses=1):
    return json.dumps({"level": level, "skill": skill, "seed": seed, "result": result, "frames": 300,
                       "seconds": 10.0, "required": 50, "placed": placed, "misses": misses,
                       "placedBeforeMiss": [placed] * misses, "tension": 2, "money": 1000, "continues": 0})


def table_rows(page, table):
    body = re.search(f'<table id="{table}">(.*?)</table>', page, re.S).group(1)
    return [re.findall(r"<td>([^<]*)</td>", row) for row in re.findall(r"<tr>(.*?)</tr>", body) if "<td>" in row]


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
            with open(os.path.join(path, "games.jsonl"), "wb") as f:
                f.write(b"\n".join(line if isinstance(line, bytes) else line.encode() for line in lines) + b"\n")
        return path

    def page(self, folder):
        with open(os.path.join(folder, "report.html"), encoding="utf-8") as f:
            return f.read()

    def test_a_run_gives_every_plot_and_counts_only_decided_games_in_its_rates(self):
        folder = self.folder("casual")
        result = run(folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = self.page(folder)
        for plot in PLOTS:
            match = re.search(f'<h2 id="{plot}">[^<]*</h2>\\s*<img alt="[^"]*" src="data:image/png;base64,([^"]+)"', page)
            self.assertIsNotNone(match, plot)
            self.assertTrue(base64.b64decode(match.group(1)).startswith(b"\x89PNG\r\n\x1a\n"), plot)
        # level, series, games, cleared, interval, misses per press, unfinished, crashed/error/timeout
        rows = [row[:8] for row in table_rows(page, "figures")]
        # Level 1: 3 misses in 112 presses; level 2: 3 in 96 (the crashed game has none).
        self.assertEqual(rows, [["1", "casual", "3", "67%", "21-94%", "0.0268", "0", "0"],
                                ["2", "casual", "3", "0%", "0-79%", "0.0312", "1", "1"]])
        self.assertIn("2 games were neither cleared nor failed", page)
        self.assertEqual(table_rows(page, "miss-rate")[0][:4], ["casual", "208", "6", "0.0288"])

    def test_the_statistics_on_cases_worked_by_hand(self):
        for (k, n), (low, high) in [((0, 10), (0.0, 0.2775)), ((5, 10), (0.2366, 0.7634)),
                                    ((10, 10), (0.7225, 1.0)), ((1, 1000), (0.00018, 0.00565))]:
            with self.subTest(wilson=(k, n)):
                got = report.wilson(k, n)
                self.assertAlmostEqual(got[0], low, places=4)
                self.assertAlmostEqual(got[1], high, places=4)
        for (b, c), p in [((0, 6), 0.03125), ((5, 5), 1.0), ((1, 9), 0.021484375), ((0, 0), 1.0)]:
            with self.subTest(sign_test=(b, c)):
                self.assertAlmostEqual(report.sign_test(b, c), p)

    def test_the_funnel_retries_a_failed_level_with_the_stated_chance(self):
        levels = {}
        for level, cleared in [(1, 5), (2, 10)]:
            levels[level] = report.LevelTally(level)
            for seed in range(10):
                levels[level].add(json.loads(game(level, seed, "cleared" if seed < cleared else "failed")))
        # Level 1 clears half the attempts: with a retry chance of one half, 0.5 / (1 - 0.25) clear it.
        funnel = report.reach(levels, 0.5)
        self.assertEqual([level for level, _, _ in funnel], [1, 2])
        self.assertAlmostEqual(funnel[0][1], 1.0)
        self.assertAlmostEqual(funnel[0][2], 4 / 3)
        self.assertAlmostEqual(funnel[1][1], 2 / 3)
        self.assertAlmostEqual(report.reach(levels, 0.0)[1][1], 0.5)
        self.assertAlmostEqual(report.reach(levels, 1.0)[1][1], 1.0)

    def test_two_runs_on_the_same_seeds_are_compared_pair_by_pair(self):
        # Level 1: before clears seeds 0-4, after clears 0-14 of 20. Level 2: the same in both.
        before = [game(1, s, "cleared" if s < 5 else "failed") for s in range(20)] + \
                 [game(2, 100 + s, "cleared" if s % 2 else "failed") for s in range(20)]
        after = [game(1, s, "cleared" if s < 15 else "failed") for s in range(20)] + \
                [game(2, 100 + s, "cleared" if s % 2 else "failed") for s in range(20)] + \
                [game(3, 200, "cleared")]  # a level the other run lacks pairs with nothing
        a, b = self.folder("before", before), self.folder("after", after)
        result = run(a, b)
        self.assertEqual(result.returncode, 0, result.stderr)
        page = self.page(a)
        self.assertFalse(os.path.exists(os.path.join(b, "report.html")))
        rows = table_rows(page, "comparison")
        self.assertEqual(rows[0], ["casual", "1", "20", "25%", "75%", "+50.0", "0", "10", "0.00195", "easier in after"])
        self.assertEqual(rows[1][:8], ["casual", "2", "20", "50%", "50%", "+0.0", "0", "0"])
        self.assertIn("no difference shown", rows[1][9])
        self.assertEqual(rows[2][:8], ["casual", "all", "40", "38%", "62%", "+25.0", "0", "10"])
        self.assertEqual(len(rows), 3)

    def test_levels_outside_their_target_band_are_flagged(self):
        lines = [game(1, s, "cleared" if s < 6 else "failed") for s in range(10)] + \
                [game(2, 10 + s, "cleared" if s < 3 else "failed") for s in range(10)] + \
                [game(1, 20 + s, "cleared", skill="expert") for s in range(10)]
        folder = self.folder("run", lines)
        targets = os.path.join(self.root, "targets.json")
        with open(targets, "w") as f:
            json.dump({"casual": {"levels": {"1": [70, 100], "1-2": [20, 100]}, "maxDrop": 20},
                       "expert": {"levels": {"1": [80, 100]}}}, f)
        result = run(folder, "--targets", targets)
        self.assertEqual(result.returncode, 0, result.stderr)
        flagged = re.findall(r"<li>([^<]*)</li>", re.search(r'<ul id="flagged">(.*?)</ul>', self.page(folder), re.S).group(1))
        self.assertEqual(len(flagged), 2, flagged)
        self.assertTrue(flagged[0].startswith("casual, level 1: clears 60% (95% 31-83%), wanted 70-100%"), flagged[0])
        self.assertTrue(flagged[1].startswith("casual, level 2: clears 30%, 30 points below level 1"), flagged[1])

        for bad, message in [({"casual": {"levels": {"1": [90, 70]}}}, "a band is"),
                             ({"casual": {"levels": {"one": [0, 50]}}}, 'level "one"'),
                             ({"casual": {"maxDrop": -1}}, '"maxDrop"')]:
            with self.subTest(message):
                with open(targets, "w") as f:
                    json.dump(bad, f)
                result = run(folder, "--targets", targets)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_every_bad_line_is_named_and_the_page_already_there_is_kept(self):
        good = game(1, 1, "cleared")
        cases = [
            ('{"level":1,"skill":"casual",', "not JSON"),
            ("[1, 2]", "not a JSON object"),
            (good.replace('"placed": 10, ', ""), 'no "placed"'),
            (good.replace('"level": 1', '"level": "one"'), '"level" is "one"'),
            (good.replace('"cleared"', '"won"'), '"result" is "won"'),
            (good.replace('"placedBeforeMiss": [10]', '"placedBeforeMiss": ["10"]'), '"placedBeforeMiss" holds'),
            (good.replace('"seconds": 10.0', '"seconds": 1e400'), "1e400 is out of range"),
            (good.replace('"seconds": 10.0', '"seconds": NaN'), "NaN is not a number"),
            (good.replace('"casual"', '"$x^2$"'), '"skill" is "$x^2$", not a plain word'),
            (good.replace('"casual"', '"caf\u00e9"').encode("latin-1"), "not UTF-8 (byte 0xe9"),
            (good.replace('"misses": 1', '"misses": -1'), '"misses" is -1, below 0'),
            (good, "level 1 seed 1 is there twice"),
        ]
        folder = self.folder("bad", [good] + [line for line, _ in cases] + [game(1, 2, "timeout")])
        with open(os.path.join(folder, "report.html"), "w") as f:
            f.write("the last good page")
        result = run(folder)
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"{len(cases)} bad lines", result.stderr)
        for number, (_, message) in enumerate(cases, start=2):
            with self.subTest(message):
                self.assertIn(os.path.join(folder, "games.jsonl") + f":{number}: " + message, result.stderr)
        self.assertEqual(self.page(folder), "the last good page")
        self.assertEqual([n for n in os.listdir(folder) if n.startswith(".report-")], [])

    def test_usage_and_missing_files(self):
        for args in [(), ("a", "b", "c"), ("a", "--retry", "2"), ("a", "--retry"), ("a", "--colour")]:
            with self.subTest(args):
                self.assertEqual(subprocess.run([SCRIPT, *args], capture_output=True).returncode, 2)
        result = run(os.path.join(self.root, "nothing"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("games.jsonl: cannot be read", result.stderr)


if __name__ == "__main__":
    unittest.main()
