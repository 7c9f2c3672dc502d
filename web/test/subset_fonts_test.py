#!/usr/bin/python3
"""The font subset of the browser build carries every character of the keyword table in the face
its language is shown in (web/subset-fonts --check), and the check names what a subset lacks.

    web/test/subset_fonts_test.py SUBSET.ttc
"""

import csv
import io
import sys
import tempfile
import unittest
from contextlib import redirect_stderr
from importlib.machinery import SourceFileLoader
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection

ROOT = Path(__file__).resolve().parents[2]
subset_fonts = SourceFileLoader("subset_fonts", str(ROOT / "web/subset-fonts")).load_module()
SUBSET = sys.argv.pop(1) if len(sys.argv) > 1 else str(ROOT / "build-web/fonts/NotoSansCJK-Subset.ttc")


def check(path):
    errors = io.StringIO()
    with redirect_stderr(errors):
        status = subset_fonts.check(path)
    return status, errors.getvalue()


class FontSubset(unittest.TestCase):
    def test_the_built_subset_has_every_character_of_the_table_in_its_languages_face(self):
        status, errors = check(SUBSET)
        self.assertEqual((status, errors), (0, ""))

    def test_a_face_without_one_character_of_its_column_fails_the_check_by_name(self):
        with open(ROOT / "assets/Text/keywords.csv", newline="", encoding="utf-8") as f:
            header, first_row = list(csv.reader(f))[:2]
        dropped = first_row[header.index("KO")][0]  # the first character of the first Korean text
        collection = TTCollection(SUBSET)
        for font in collection.fonts:
            if subset_fonts.family(font) != "Noto Sans CJK KR":
                continue
            options = subset.Options()
            options.notdef_outline = True
            options.name_IDs = ["*"]
            subsetter = subset.Subsetter(options)
            subsetter.populate(unicodes=[c for c in font.getBestCmap() if c != ord(dropped)])
            subsetter.subset(font)
        with tempfile.TemporaryDirectory() as folder:
            cut = str(Path(folder) / "cut.ttc")
            collection.save(cut)
            status, errors = check(cut)
        self.assertEqual(status, 1)
        self.assertIn("KO", errors)
        self.assertIn(dropped, errors)
        self.assertNotIn("JP:", errors)


if __name__ == "__main__":
    unittest.main()
