#!/usr/bin/python3
# Makes the seeds of the TrueType fuzz target: small fonts cut from the
# Debian fonts the tests use (composite glyphs, a symbol font, a CFF font,
# a Macintosh-only cmap), each a few kilobytes.
# Usage: fuzz/make_font_seeds.py  (writes fuzz/seeds/truetype/)
import os

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_0

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "truetype")

SOURCES = [
    ("dejavu-composites.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Aé\u01fa", False),
    ("liberation-latin.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "Hi ö", False),
    ("marlett-symbol.ttf", "/usr/share/wine/fonts/marlett.ttf", None, False),
    ("nimbus-cff.otf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "AB", False),
    ("dejavu-mac-only.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "ab", True),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, source, text, mac_only in SOURCES:
        font = TTFont(source)
        if text is not None:
            options = subset.Options()
            options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
            options.hinting = True
            options.legacy_cmap = True
            options.notdef_outline = True
            s = subset.Subsetter(options)
            s.populate(text=text)
            s.subset(font)
        if mac_only:
            mac = cmap_format_0(0)
            mac.platformID, mac.platEncID, mac.language = 1, 0, 0
            mac.cmap = {ord(c): font.getBestCmap()[ord(c)] for c in text}
            font["cmap"].tables = [mac]
        font.save(os.path.join(OUT, name))


main()
