#!/usr/bin/python3
"""face_test.py SITE_DIR: the site's face: a glyph for every text the windows draw,
each glyph's outline, advance and the face's metrics the same as Debian's original
(so FreeType draws the same pixels from both), a name of its own, and the licence and
the way back to the original beside it."""
import pathlib
import re
import sys
import unittest

from fontTools.ttLib import TTFont

ORIGINAL = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
# What the windows draw, as the programs have it: captions, kestova3's labels and
# numbers, kestova4's picture texts, the failure box.
TEXTS = [
    "OpenGL利用サンプル -- 2Dの描画", "OpenGL利用サンプル -- 3Dのサンプル",
    "OpenGL利用サンプル -- ライティング・マテリアル", "OpenGL利用サンプル -- テクスチャ ＋ 半透明",
    "拡散反射光：(255,255,255)", "鏡面反射光：(0,1,2)", "環境光    ：(3,4,5)", "6789",
    "白・WHITE", "黒・BLACK", "紫・透明", "OpenGLの初期化に失敗しました。", "kestova1 OK",
]
SITE = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else pathlib.Path("build-web/site")


def glyph(font, c):
    name = font.getBestCmap()[ord(c)]
    g = font["glyf"][name]
    coords, ends, flags = g.getCoordinates(font["glyf"])
    return font["hmtx"][name], list(coords), list(ends), [f & 1 for f in flags]


class FaceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        page = (SITE / "kestova4.html").read_text(encoding="utf-8")
        cls.path = SITE / re.search(r'data-face="([^"]+)"', page).group(1)
        cls.face = TTFont(cls.path)
        cls.original = TTFont(ORIGINAL)

    def test_every_drawn_character_has_the_original_glyph(self):
        cmap = self.face.getBestCmap()
        for text in TEXTS:
            for c in text:
                with self.subTest(character=c, text=text):
                    self.assertIn(ord(c), cmap)
                    self.assertEqual(glyph(self.face, c), glyph(self.original, c))

    def test_only_the_drawn_glyphs(self):
        # Debian's face holds about 12 000 glyphs; the pages draw a few hundred at most.
        self.assertLess(len(self.face.getGlyphOrder()), 400)
        self.assertLess(self.path.stat().st_size, 100_000)

    def test_metrics_as_the_original(self):
        for table, fields in (("head", ("unitsPerEm", "xMin", "yMin", "xMax", "yMax")),
                              ("hhea", ("ascent", "descent", "lineGap")),
                              ("OS/2", ("sTypoAscender", "sTypoDescender", "usWinAscent", "usWinDescent"))):
            for field in fields:
                with self.subTest(table=table, field=field):
                    self.assertEqual(getattr(self.face[table], field), getattr(self.original[table], field))

    def test_a_name_of_its_own(self):
        self.assertNotIn("ipag", self.path.name.lower())
        names = {r.nameID: r.toUnicode() for r in self.face["name"].names if r.nameID in (1, 3, 4, 6, 16, 17)}
        self.assertTrue(names)
        for name_id, text in names.items():
            with self.subTest(name_id=name_id):
                self.assertNotIn("IPA", text)

    def test_licence_and_the_way_back_beside_it(self):
        licence = (self.path.parent / "LICENSE-IPA-Font.txt").read_text(encoding="utf-8")
        self.assertIn("IPAフォントライセンスv1.0", licence)
        readme = (self.path.parent / "README.txt").read_text(encoding="utf-8")
        self.assertIn("To put the original back", readme)
        self.assertIn("--original-face", readme)


if __name__ == "__main__":
    unittest.main()
