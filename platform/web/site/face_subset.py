"""The site's face: the glyphs of Debian's IPA P Gothic that the pages draw, under a
name of its own, as the IPA Font License asks of a derived face.

Which glyphs: every character of the string literals in host/ and samples/ (the
captions, kestova3's labels, kestova4's picture texts, the failure box) and printable
ASCII, for the numbers, names and punctuation the programs put together at run time.
The outlines, advances and metrics are the original's, so FreeType draws kestova4's
picture with the same bytes as from Debian's file.
"""
import pathlib
import re

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Kestova Gothic"
POSTSCRIPT = "KestovaGothic-Regular"
FILE_NAME = "kestova-gothic.ttf"
# The name records that name the face; the rest (copyright, licence) stay as they are.
NAMING_IDS = {1, 3, 4, 6, 16, 17, 18, 21, 22}
DESCRIPTION_ID = 10

# A C++ string literal, with an optional prefix (u8, L, ...); comments are matched
# too, so that their text is skipped rather than taken for code.
_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|[uUL])?R"([^(\s]*)\((.*?)\)\1"|(?:u8|[uUL])?"((?:[^"\\\n]|\\.)*)"'
                     r"|'(?:[^'\\\n]|\\.)*'", re.S)
_ESCAPE = re.compile(r'\\(x[0-9a-fA-F]+|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|[0-7]{1,3}|.)', re.S)
_SIMPLE = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def _unescape(body):
    def one(m):
        e = m.group(1)
        if e[0] in "xuU":
            return chr(int(e[1:], 16))
        if e[0] in "01234567":
            return chr(int(e, 8))
        return _SIMPLE.get(e, e)
    return _ESCAPE.sub(one, body)


def literals(text):
    """The string literals of a C++ source, their escapes resolved."""
    out = []
    for m in _TOKENS.finditer(text):
        if m.group(2) is not None:
            out.append(m.group(2))
        elif m.group(3) is not None:
            out.append(_unescape(m.group(3)))
    return out


def drawn_characters(tree, left_out=()):
    """The characters the pages draw in the face, as a set of code points."""
    chars = set(range(0x20, 0x7F))
    for folder in ("host", "samples"):
        for f in sorted((tree / folder).rglob("*")):
            if f.suffix in (".cpp", ".h") and f.name not in left_out:
                for s in literals(f.read_text(encoding="utf-8")):
                    chars.update(ord(c) for c in s if c.isprintable())
    return chars


def make(original, out, codepoints):
    """Writes the subset of the face original holding codepoints to out; returns the
    code points that the original has no glyph for."""
    # Bounds and the time stamp as the original has them: FreeType places lines by
    # the face's metrics, and the same sources make the same file.
    font = TTFont(original, recalcBBoxes=False, recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = sorted(c for c in codepoints if c not in cmap)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.layout_features = ["*"]
    # The page draws unhinted (FreeType with no hinting; browsers' light hinting
    # leaves the face's instructions unused), so they are left out.
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for c in codepoints if c in cmap])
    subsetter.subset(font)
    _rename(font)
    font.save(out)
    return missing


def _rename(font):
    name = font["name"]
    original = name.getDebugName(4) or "the original face"
    version = name.getDebugName(5) or ""
    name.names = [r for r in name.names if r.nameID not in NAMING_IDS | {DESCRIPTION_ID}]
    names = {1: FAMILY, 3: f"{POSTSCRIPT} {version}".strip(), 4: FAMILY, 6: POSTSCRIPT,
             DESCRIPTION_ID: f"A subset of {original} ({version}) holding only the glyphs of kestova's pages; "
                             "its outlines and metrics are the original's. Licensed under the IPA Font License "
                             "Agreement v1.0."}
    for name_id, text in names.items():
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)


def outlines(path, codepoints):
    """Each code point's glyph as (advance, left side bearing, points, end points,
    flags' on-curve bits), for comparing a subset with its original."""
    font = TTFont(path)
    cmap = font.getBestCmap()
    glyf, hmtx = font["glyf"], font["hmtx"]
    result = {}
    for c in codepoints:
        if c not in cmap:
            continue
        g = glyf[cmap[c]]
        coords, ends, flags = g.getCoordinates(glyf)
        result[c] = (hmtx[cmap[c]], list(coords), list(ends), [f & 1 for f in flags])
    return result


def face_names(path):
    """Every name record's text of the face at path."""
    return [r.toUnicode() for r in TTFont(path)["name"].names]

