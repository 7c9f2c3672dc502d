#!/usr/bin/python3
"""scripts/balance-tune and the stage layouts it writes: the aim curve, the other skills' floors,
and a stages file with a bad stage named. Run by CTest (the search itself plays the game and is
run by hand: README, "Designing the levels")."""

import importlib.machinery
import importlib.util
import json
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")


def load(name, file):
    loader = importlib.machinery.SourceFileLoader(name, os.path.join(SCRIPTS, file))
    spec = importlib.util.spec_from_loader(name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


tune = load("balance_tune", "balance-tune")
generator = load("generate_assets", "generate-assets")


class BalanceTune(unittest.TestCase):
    def test_the_aim_is_drawn_straight_between_its_points_and_flat_beyond(self):
        aims = tune.parse_aim("2:90,6:50", 1, 8)
        self.assertEqual(aims, {1: 90, 2: 90, 3: 80, 4: 70, 5: 60, 6: 50, 7: 50, 8: 50})
        for bad in ("1:x", "one:50", "1:150"):
            with self.subTest(bad), self.assertRaises(tune.TuneError):
                tune.parse_aim(bad, 1, 3)

    def test_other_skills_aim_above_the_lowest_rate_of_their_bands(self):
        targets = {"casual": {"bands": {1: (70, 100)}, "maxDrop": 20},
                   "novice": {"bands": {1: (50, 100), 2: (0, 100)}, "maxDrop": None},
                   "expert": {"bands": {10: (80, 100), 12: (95, 100)}, "maxDrop": None}}
        # The lead is searched on its own curve; a band from 0 asks nothing; levels outside the run are left.
        self.assertEqual(tune.floors(targets, "casual", 1, 10, 10), {"novice": {1: 60}, "expert": {10: 90}})

    def test_a_stage_is_built_from_its_layout_and_a_bad_layout_is_named(self):
        stage = generator.stage(3, {"boards": "1" * 12 + "0" * 11 + "1", "boardDepth": 0.5})
        self.assertEqual(stage["name"], "Stage3")
        forward = next(c for c in stage["children"] if c["name"] == "ForwardLane")["children"]
        boards = [next(k for k in s["children"] if k["name"] == "Geta") for s in forward]
        self.assertEqual(len(boards), 12)
        collider = next(c for c in boards[0]["components"] if c["type"] == "BoxCollider")
        self.assertAlmostEqual(collider["size"][2], 0.5)
        cases = [({"stages": []}, "expected"),
                 ({"stages": [{"boards": "12" * 12, "boardDepth": 0.5}]}, 'stage 1: "boards" is 24 digits'),
                 ({"stages": [{"boards": "1" * 24, "boardDepth": 0.5}, {"boards": "1" * 12 + "0" * 12, "boardDepth": 0.5}]},
                  "stage 2: each lane needs a board"),
                 ({"stages": [{"boards": "1" * 24, "boardDepth": 1.5}]}, 'stage 1: "boardDepth" is from')]
        for data, message in cases:
            with self.subTest(message), tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                json.dump(data, f)
            try:
                with self.assertRaises(ValueError) as raised:
                    generator.read_layouts(f.name)
                self.assertIn(message, str(raised.exception))
            finally:
                os.unlink(f.name)


if __name__ == "__main__":
    unittest.main()
