#!/usr/bin/python3
# Checks a subset font against the font it was made from: every table
# loads, and glyph i of the subset draws the same outline (composites
# decomposed) with the same advance as the original glyph GLYPHS[i].
# Usage: same_outlines.py ORIGINAL SUBSET GLYPH...
import sys

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont


def outline(font, name):
    glyphs = font.getGlyphSet()
    pen = DecomposingRecordingPen(glyphs)
    glyphs[name].draw(pen)
    return pen.value, font["hmtx"][name][0]


def main():
    original, subset = TTFont(sys.argv[1]), TTFont(sys.argv[2])
    for tag in subset.keys():
        subset[tag]  # decompiles the table; a malformed one raises
    old_order, new_order = original.getGlyphOrder(), subset.getGlyphOrder()
    wanted = [int(g) for g in sys.argv[3:]]
    if len(new_order) < len(wanted):
        print("subset has %d glyphs, %d asked" % (len(new_order), len(wanted)))
        return 1
    for new, old in enumerate(wanted):
        if outline(subset, new_order[new]) != outline(original, old_order[old]):
            print("glyph %d (was %d, %s) differs" % (new, old, old_order[old]))
            return 1
    print("ok")
    return 0


sys.exit(main())
