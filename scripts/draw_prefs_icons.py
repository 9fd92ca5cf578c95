#!/usr/bin/env python3
"""Draws the preference windows' own icons into resources/Stitchora_RU: the keyboard and bead-size tabs and the
picture of a command without one. Uses the drawing of draw_icons.py.

    scripts/draw_prefs_icons.py [resource folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_icons as d  # noqa: E402

def keyboard(c):
    c.rect(1, 4, 15, 12.5, fill=d.LIGHT, stroke=d.INK, w=0.8)
    for row, y in enumerate((5.5, 7.5, 9.5)):
        for i in range(5 - (row == 2)):
            x = 2.3 + i * 2.5 + row * 0.6
            c.rect(x, y, x + 1.8, y + 1.4, fill=d.WHITE, stroke=d.GREY, w=0.4)
    c.rect(4.5, 11, 11.5, 12, fill=d.WHITE, stroke=d.GREY, w=0.4)


def bead_sizes(c):
    for i, r in enumerate((1.6, 2.4, 3.2)):
        x = 2.5 + i * 2.2 + sum((1.6, 2.4, 3.2)[:i])
        c.ball(x, 11.5 - r, r, r, (d.RED, d.GREEN, d.BLUE)[i])
    c.lines([(1, 13.5), (15, 13.5)], d.INK, 0.8)
    for x in range(1, 16, 2):
        c.lines([(x, 13.5), (x, 14.8)], d.INK, 0.5)


def no_icon(c):
    c.rect(5, 5, 11, 11, fill=d.LIGHT, stroke=d.GREY, w=0.6)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources",
                                                                "Stitchora_RU")
    drawings = {652: keyboard, 566: bead_sizes, 653: no_icon}
    for icon_id, draw in sorted(drawings.items()):
        for size in (16, 24):
            c = d.Canvas(size)
            draw(c)
            d.write(os.path.join(root, "icons", "%d_%d.png" % (icon_id, size)), c.png())


if __name__ == "__main__":
    main()
