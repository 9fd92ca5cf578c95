#!/usr/bin/env python3
"""Draws Stitchora's toolbar and menu pictures, the program icon, the two drag cursors and the status bar's
picture strip into resources/Stitchora_RU as PNG files. Every picture is a few shapes on a 16 x 16 grid,
rendered with 4 x 4 samples a pixel at 16 and 24 pixels (the toolbar's size). Needs only the standard library.

    scripts/draw_icons.py [resource folder]
    scripts/draw_icons.py resources/QZ_RU    # Tintarium's bead shape and orientation pictures only
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4

# Colours.
INK = (60, 60, 60)
GREY = (128, 128, 128)
LIGHT = (220, 220, 220)
WHITE = (255, 255, 255)
PAPER = (250, 250, 245)
BLUE = (40, 90, 190)
SKY = (110, 170, 235)
RED = (200, 40, 40)
GREEN = (40, 150, 60)
YELLOW = (240, 200, 40)
ORANGE = (235, 130, 30)
PURPLE = (130, 60, 170)
BROWN = (150, 100, 50)
TEAL = (30, 150, 150)
GOLD = (210, 170, 40)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Canvas:
    """An RGBA picture drawn in grid units (16 across)."""

    def __init__(self, size, units=16.0):
        self.size = size
        self.scale = size / units
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def _cover(self, bbox, inside, color):
        x0, y0, x1, y1 = bbox
        s = self.scale
        n = self.size
        ix0 = max(0, int(math.floor(x0 * s)) - 1)
        iy0 = max(0, int(math.floor(y0 * s)) - 1)
        ix1 = min(n, int(math.ceil(x1 * s)) + 1)
        iy1 = min(n, int(math.ceil(y1 * s)) + 1)
        step = 1.0 / SAMPLES
        for py in range(iy0, iy1):
            for px in range(ix0, ix1):
                hits = 0
                acc = [0.0, 0.0, 0.0]
                for sy in range(SAMPLES):
                    y = (py + (sy + 0.5) * step) / s
                    for sx in range(SAMPLES):
                        x = (px + (sx + 0.5) * step) / s
                        if inside(x, y):
                            hits += 1
                            c = color(x, y) if callable(color) else color
                            acc[0] += c[0]
                            acc[1] += c[1]
                            acc[2] += c[2]
                if hits == 0:
                    continue
                a = hits / (SAMPLES * SAMPLES)
                c = [acc[i] / hits for i in range(3)]
                p = self.px[py * n + px]
                out = a + p[3] * (1 - a)
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * p[3] * (1 - a)) / out
                p[3] = out

    # Shapes.
    def poly(self, pts, fill=None, stroke=None, w=1.0):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        bbox = (min(xs) - w, min(ys) - w, max(xs) + w, max(ys) + w)
        if fill is not None:
            self._cover(bbox, lambda x, y: inside_polygon(pts, x, y), fill)
        if stroke is not None:
            self.lines(pts + [pts[0]], stroke, w)

    def rect(self, x0, y0, x1, y1, fill=None, stroke=None, w=1.0):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, stroke, w)

    def lines(self, pts, color, w=1.0, cap=True):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        bbox = (min(xs) - w, min(ys) - w, max(xs) + w, max(ys) + w)
        segs = list(zip(pts, pts[1:]))
        h = w / 2

        def inside(x, y):
            return any(segment_distance(a, b, x, y, cap) <= h for a, b in segs)

        self._cover(bbox, inside, color)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, w=1.0):
        bbox = (cx - rx - w, cy - ry - w, cx + rx + w, cy + ry + w)
        if fill is not None:
            self._cover(bbox, lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, fill)
        if stroke is not None:
            h = w / 2

            def ring(x, y):
                d = math.hypot((x - cx) / rx, (y - cy) / ry)
                r = (rx + ry) / 2
                return abs(d - 1) * r <= h

            self._cover(bbox, ring, stroke)

    def circle(self, cx, cy, r, fill=None, stroke=None, w=1.0):
        self.ellipse(cx, cy, r, r, fill, stroke, w)

    def arc(self, cx, cy, r, a0, a1, color, w=1.0, steps=24):
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
        self.lines(pts, color, w)
        return pts

    def ball(self, cx, cy, rx, ry, base, hx=-0.35, hy=-0.4, outline=True):
        def shade(x, y):
            dx = (x - cx) / rx - hx
            dy = (y - cy) / ry - hy
            t = min(1.0, math.hypot(dx, dy) / 1.5)
            if t < 0.25:
                return mix(WHITE, base, t / 0.25)
            return mix(base, mix(base, (0, 0, 0), 0.55), (t - 0.25) / 0.75)

        self.ellipse(cx, cy, rx, ry, fill=shade)
        if outline:
            self.ellipse(cx, cy, rx, ry, stroke=mix(base, (0, 0, 0), 0.6), w=0.7)

    def arrow(self, pts, color, w=1.5, head=3.0):
        self.lines(pts, color, w)
        (ax, ay), (bx, by) = pts[-2], pts[-1]
        a = math.atan2(by - ay, bx - ax)
        left = (bx - head * math.cos(a - 0.5), by - head * math.sin(a - 0.5))
        right = (bx - head * math.cos(a + 0.5), by - head * math.sin(a + 0.5))
        tip = (bx + 0.6 * math.cos(a), by + 0.6 * math.sin(a))
        self.poly([tip, left, right], fill=color)

    def png(self):
        raw = bytearray()
        n = self.size
        for y in range(n):
            raw.append(0)
            for x in range(n):
                p = self.px[y * n + x]
                raw += bytes(max(0, min(255, int(round(v)))) for v in p[:3])
                raw.append(max(0, min(255, int(round(p[3] * 255)))))
        return png_bytes(n, n, bytes(raw), 6)


def inside_polygon(pts, x, y):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def segment_distance(a, b, x, y, cap=True):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else ((x - ax) * dx + (y - ay) * dy) / length2
    if not cap and (t < 0 or t > 1):
        return 1e9
    t = max(0.0, min(1.0, t))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def png_bytes(width, height, raw, color_type):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


# Motifs shared by several pictures.
def page(c, x0=3, y0=1, x1=13, y1=15, fold=3.5):
    c.poly([(x0 + .5, y0 + .5), (x1 - fold, y0 + .5), (x1 - .5, y0 + fold), (x1 - .5, y1 - .5), (x0 + .5, y1 - .5)],
           fill=PAPER, stroke=INK, w=1)
    c.poly([(x1 - fold, y0 + .5), (x1 - fold, y0 + fold), (x1 - .5, y0 + fold)], fill=LIGHT, stroke=INK, w=0.8)


def text_lines(c, x0, x1, ys, color=GREY):
    for y in ys:
        c.lines([(x0, y), (x1, y)], color, 1)


def window(c, x0=1, y0=2, x1=15, y1=14):
    c.rect(x0 + .5, y0 + .5, x1 - .5, y1 - .5, fill=WHITE, stroke=INK)
    c.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 3.5, fill=BLUE)


def folder(c):
    c.poly([(1.5, 4.5), (6, 4.5), (7.5, 6), (13.5, 6), (13.5, 13.5), (1.5, 13.5)], fill=GOLD, stroke=BROWN)
    c.poly([(3, 8), (15, 8), (13.5, 13.5), (1.5, 13.5)], fill=YELLOW, stroke=BROWN)


def floppy(c, x=0, y=0, s=1.0):
    def p(u, v):
        return (x + u * s, y + v * s)

    c.poly([p(1.5, 1.5), p(12.5, 1.5), p(14.5, 3.5), p(14.5, 14.5), p(1.5, 14.5)], fill=BLUE, stroke=INK)
    c.rect(*p(4, 1.5), *p(11, 6), fill=LIGHT)
    c.rect(*p(8.5, 2.5), *p(10, 5), fill=INK)
    c.rect(*p(3.5, 8.5), *p(12.5, 14.5), fill=WHITE)
    text_lines(c, x + 5 * s, x + 11 * s, [y + 10.5 * s, y + 12.5 * s])


def pencil(c, x0, y0, x1, y1, color=ORANGE):
    c.lines([(x0, y0), (x1, y1)], color, 2.6)
    c.lines([(x0, y0), (x1, y1)], mix(color, (0, 0, 0), 0.3), 0.6)
    a = math.atan2(y1 - y0, x1 - x0)
    tip = (x1 + 2.2 * math.cos(a), y1 + 2.2 * math.sin(a))
    c.poly([tip, (x1 + 1.3 * math.cos(a + 1.57), y1 + 1.3 * math.sin(a + 1.57)),
            (x1 + 1.3 * math.cos(a - 1.57), y1 + 1.3 * math.sin(a - 1.57))], fill=(240, 220, 180))
    c.circle(tip[0] - 0.4 * math.cos(a), tip[1] - 0.4 * math.sin(a), 0.5, fill=INK)


def swatch(c, x0, y0, x1, y1, color):
    c.rect(x0 + .5, y0 + .5, x1 - .5, y1 - .5, fill=color, stroke=INK)


def gear(c, cx, cy, r, color=GREY):
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        rr = r if i % 2 == 0 else r * 0.72
        for d in (-0.18, 0.18):
            pts.append((cx + rr * math.cos(a + d), cy + rr * math.sin(a + d)))
    c.poly(pts, fill=color, stroke=INK, w=0.6)
    c.circle(cx, cy, r * 0.32, fill=WHITE, stroke=INK, w=0.5)


def star(c, cx, cy, r, color, points=5, inner=0.45, stroke=INK):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly(pts, fill=color, stroke=stroke, w=0.6)


def regular(cx, cy, r, n, start=-90):
    return [(cx + r * math.cos(math.radians(start + 360 * i / n)), cy + r * math.sin(math.radians(start + 360 * i / n)))
            for i in range(n)]


def clipboard(c):
    c.rect(2.5, 2.5, 13.5, 15.5, fill=(200, 150, 90), stroke=BROWN)
    c.rect(4, 4.5, 12, 14.5, fill=WHITE)
    c.rect(5.5, 1.5, 10.5, 4.5, fill=GREY, stroke=INK, w=0.8)


def letter(c, ch, x, y, h, color, w=1.2):
    """A few capitals and signs as strokes in a box h high and h * 0.6 wide, top left (x, y)."""
    k = h * 0.6
    shapes = {
        "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
        "P": [[(0, 1), (0, 0), (0.7, 0), (0.95, 0.2), (0.95, 0.35), (0.7, 0.55), (0, 0.55)]],
        "D": [[(0, 0), (0, 1), (0.55, 1), (0.95, 0.7), (0.95, 0.3), (0.55, 0), (0, 0)]],
        "F": [[(1, 0), (0, 0), (0, 1)], [(0, 0.5), (0.75, 0.5)]],
        "i": [[(0.5, 0.4), (0.5, 1)]],
        "?": [[(0.05, 0.25), (0.25, 0.02), (0.75, 0.02), (0.95, 0.25), (0.95, 0.4), (0.5, 0.6), (0.5, 0.75)]],
        "+": [[(0, 0.5), (1, 0.5)], [(0.5, 0), (0.5, 1)]],
        "-": [[(0, 0.5), (1, 0.5)]],
    }
    for stroke in shapes[ch]:
        c.lines([(x + u * k, y + v * h) for u, v in stroke], color, w)
    if ch == "i":
        c.circle(x + 0.5 * k, y + 0.12 * h, w * 0.6, fill=color)
    if ch == "?":
        c.circle(x + 0.5 * k, y + 0.95 * h, w * 0.6, fill=color)


def triangle_grid(c, pts, color):
    c.poly(pts, fill=color, stroke=INK, w=0.8)


def stitch_cross(c, code):
    """The cross-stitch family: full crosses, single bars and their halves and quarters."""
    c.rect(2.5, 2.5, 13.5, 13.5, stroke=LIGHT, w=0.6)
    bar = (TEAL, 2.4)
    rising = [(3.5, 12.5), (12.5, 3.5)]
    falling = [(3.5, 3.5), (12.5, 12.5)]
    mid = (8, 8)
    parts = {
        22: [rising, falling],
        23: [rising],
        24: [falling],
        25: [rising, [(3.5, 3.5), mid]],
        26: [rising, [mid, (12.5, 12.5)]],
        27: [falling, [(3.5, 12.5), mid]],
        28: [falling, [mid, (12.5, 3.5)]],
        29: [[(3.5, 12.5), mid]],
        30: [[mid, (12.5, 3.5)]],
        31: [[(3.5, 3.5), mid]],
        32: [[mid, (12.5, 12.5)]],
        33: [[(8, 2.5), (8, 13.5)]],
        34: [[(2.5, 8), (13.5, 8)]],
        35: [[(8, 2.5), (8, 13.5)], [(2.5, 8), (13.5, 8)]],
        36: [rising, falling, [(8, 2.5), (8, 13.5)]],
    }
    for seg in parts[code]:
        c.lines(seg, INK, bar[1] + 0.8)
        c.lines(seg, bar[0], bar[1])


def bead_shape(c, code, color=(70, 130, 220)):
    """The pictures of the bead shapes, codes 0 to 36, 37 (by colour code) and 38 (individually)."""
    dark = mix(color, (0, 0, 0), 0.55)
    if code == 0:
        c.ball(8, 8, 6.5, 6.5, color)
    elif code in (1, 2):
        c.ball(8, 8, 6.5, 6.5, color, hx=-0.55 if code == 1 else 0.35, hy=-0.5)
        sign = -1 if code == 1 else 1
        c.lines([(8 - 3 * sign, 3.5), (8 + 3 * sign, 12.5)], mix(color, WHITE, 0.5), 0.8)
    elif code == 3:
        c.circle(8, 8, 6.5, fill=color, stroke=dark, w=1)
    elif code == 4:
        c.circle(8, 8, 6.5, fill=mix(color, WHITE, 0.25), stroke=dark, w=1)
        c.circle(8, 8, 2, fill=WHITE, stroke=dark, w=0.8)
    elif code in (5, 6, 7, 8):
        shaded = code in (5, 6)
        left = code in (5, 7)
        angle = math.radians(45 if left else -45)

        def in_oval(x, y):
            dx, dy = x - 8, y - 8
            u = dx * math.cos(angle) + dy * math.sin(angle)
            v = -dx * math.sin(angle) + dy * math.cos(angle)
            return (u / 7.2) ** 2 + (v / 4.2) ** 2 <= 1

        def shade(x, y):
            if not shaded:
                return color
            t = min(1.0, math.hypot(x - 6, y - 6) / 8)
            return mix(mix(WHITE, color, 0.3), dark, t)

        c._cover((0, 0, 16, 16), in_oval, shade)

        def rim(x, y):
            dx, dy = x - 8, y - 8
            u = dx * math.cos(angle) + dy * math.sin(angle)
            v = -dx * math.sin(angle) + dy * math.cos(angle)
            d = (u / 7.2) ** 2 + (v / 4.2) ** 2
            return 0.78 <= d <= 1

        c._cover((0, 0, 16, 16), rim, dark)
    elif code == 9:
        c.rect(1.5, 4.5, 14.5, 11.5, fill=lambda x, y: mix(WHITE, color, min(1, abs(y - 6.5) / 3)), stroke=dark)
    elif code == 10:
        c.rect(4.5, 1.5, 11.5, 14.5, fill=lambda x, y: mix(WHITE, color, min(1, abs(x - 6.5) / 3)), stroke=dark)
    elif code == 11:
        c.rect(2.5, 2.5, 13.5, 13.5, fill=lambda x, y: mix(mix(WHITE, color, 0.4), dark, (x + y - 5) / 22),
               stroke=dark)
        c.lines([(4, 12), (4, 4), (12, 4)], WHITE, 1)
    elif code == 12:
        c.rect(2.5, 2.5, 13.5, 13.5, fill=color, stroke=dark)
    elif code in (13, 14):
        pts = [(8, 1), (15, 8), (8, 15), (1, 8)]
        if code == 13:
            c.poly(pts, fill=lambda x, y: mix(mix(WHITE, color, 0.4), dark, (x + y - 9) / 16), stroke=dark)
            c.lines([(3, 8), (8, 3), (13, 8)], WHITE, 0.9)
        else:
            c.poly(pts, fill=color, stroke=dark)
    elif code in (15, 16, 17, 18):
        pts = {15: [(2, 8), (14, 1.5), (14, 14.5)], 16: [(14, 8), (2, 1.5), (2, 14.5)],
               17: [(8, 1.5), (14.5, 14), (1.5, 14)], 18: [(8, 14.5), (1.5, 2), (14.5, 2)]}[code]
        c.poly(pts, fill=color, stroke=dark)
    elif code == 19:
        c.poly(regular(8, 8.5, 7, 3), fill=color, stroke=dark, w=0.8)
        c.poly(regular(8, 7.5, 7, 3, 90), fill=color, stroke=dark, w=0.8)
    elif code == 20:
        c.poly(regular(8, 8, 7, 6, 0), fill=color, stroke=dark)
    elif code == 21:
        c.poly(regular(8, 8, 7.2, 8, 22.5), fill=color, stroke=dark)
    elif 22 <= code <= 36:
        stitch_cross(c, code)
    elif code == 37:
        for (x, y, col) in ((5, 5, RED), (11, 5, GREEN), (5, 11, YELLOW), (11, 11, BLUE)):
            c.ball(x, y, 3.4, 3.4, col)
    elif code == 38:
        c.ball(5, 5, 3.4, 3.4, RED)
        c.rect(8.5, 1.5, 14.5, 7.5, fill=GREEN, stroke=mix(GREEN, (0, 0, 0), 0.5))
        c.poly([(5, 8.5), (8.5, 14.5), (1.5, 14.5)], fill=YELLOW, stroke=BROWN)
        c.poly([(11.5, 8.5), (14.5, 11.5), (11.5, 14.5), (8.5, 11.5)], fill=BLUE, stroke=INK)


# Icon id -> drawing.
ICONS = {}


def icon(*ids):
    def register(f):
        for i in ids:
            ICONS[i] = f
        return f

    return register


@icon(594)
def new_design(c):
    page(c)
    star(c, 11.5, 11.5, 4, YELLOW, stroke=ORANGE)


@icon(860)
def ball_3d(c):
    c.ball(8, 8, 7, 7, TEAL)
    for y in (4.5, 8, 11.5):
        half = math.sqrt(max(0, 49 - (y - 8) ** 2))
        c.lines([(8 - half + 0.5, y), (8 + half - 0.5, y)], mix(TEAL, WHITE, 0.6), 0.6)
    c.lines([(5, 2.5), (11, 13.5)], mix(TEAL, WHITE, 0.6), 0.6)
    c.lines([(11, 2.5), (5, 13.5)], mix(TEAL, WHITE, 0.6), 0.6)


@icon(864)
def twisted_square(c):
    c.rect(2.5, 2.5, 13.5, 13.5, fill=WHITE, stroke=INK)
    c.poly([(8, 2.5), (13.5, 8), (8, 13.5), (2.5, 8)], fill=SKY, stroke=BLUE)
    c.arrow([(4, 14.5), (12, 14.5)], RED, 1, 2)


@icon(568)
def open_design(c):
    folder(c)


@icon(570)
def save(c):
    floppy(c)


@icon(571)
def save_as(c):
    floppy(c, 0, 0, 0.8)
    pencil(c, 15, 6, 9, 12)


@icon(621)
def picture_colors(c):
    picture(c, 1, 1, 12, 10)
    for i, col in enumerate((RED, GREEN, BLUE, YELLOW)):
        c.rect(4 + i * 3, 12, 6.6 + i * 3, 15, fill=col, stroke=INK, w=0.6)


@icon(604)
def open_picture(c):
    folder(c)
    picture(c, 6, 6, 15, 14)


@icon(844)
def crop_picture(c):
    picture(c, 3, 3, 13, 13)
    c.lines([(1, 4), (12, 4), (12, 15)], INK, w=1.2)
    c.lines([(4, 1), (4, 12), (15, 12)], INK, w=1.2)


def picture(c, x0=1, y0=2, x1=15, y1=14):
    c.rect(x0 + .5, y0 + .5, x1 - .5, y1 - .5, fill=(190, 225, 250), stroke=INK)
    c.poly([(x0 + 1, y1 - 1), (x0 + (x1 - x0) * 0.4, y0 + (y1 - y0) * 0.4), (x0 + (x1 - x0) * 0.65, y1 - 1)],
           fill=GREEN)
    c.poly([(x0 + (x1 - x0) * 0.45, y1 - 1), (x0 + (x1 - x0) * 0.72, y0 + (y1 - y0) * 0.55), (x1 - 1, y1 - 1)],
           fill=mix(GREEN, (0, 0, 0), 0.3))
    c.circle(x1 - (x1 - x0) * 0.25, y0 + (y1 - y0) * 0.28, (x1 - x0) * 0.09, fill=YELLOW)


@icon(622)
def pdf(c):
    page(c, 2, 1, 14, 15)
    c.rect(1, 7, 13, 13, fill=RED)
    letter(c, "P", 2, 8, 4, WHITE, 0.9)
    letter(c, "D", 5.6, 8, 4, WHITE, 0.9)
    letter(c, "F", 9.2, 8, 4, WHITE, 0.9)


@icon(624)
def picture_file(c):
    picture(c)


@icon(608)
def apply_existing_design(c):
    page(c, 2, 1, 12, 13)
    c.lines([(6, 10), (9, 13.5), (15, 5)], GREEN, w=2.2)


@icon(783)
def to_clipboard(c):
    clipboard(c)
    text_lines(c, 5.5, 10.5, [7, 9.5, 12])


@icon(787)
def paste_star_side(c):
    clipboard(c)
    star(c, 8, 10, 4, YELLOW, 6, 0.5, ORANGE)


@icon(572)
def print_design(c):
    c.rect(4.5, 1.5, 11.5, 6, fill=WHITE, stroke=INK)
    c.rect(1.5, 5.5, 14.5, 11.5, fill=LIGHT, stroke=INK)
    c.rect(4.5, 9.5, 11.5, 14.5, fill=WHITE, stroke=INK)
    text_lines(c, 6, 10, [11.5, 13])
    c.circle(12.5, 7.5, 0.7, fill=GREEN)


@icon(573)
def sibling_floss(c):
    page(c, 5, 1, 15, 15)
    c.arrow([(1, 8), (7, 8)], GREEN, 1.6, 3)
    c.ball(11, 10, 2.2, 2.2, RED, outline=False)


@icon(574)
def sibling_satin(c):
    page(c, 5, 1, 15, 15)
    c.arrow([(1, 8), (7, 8)], PURPLE, 1.6, 3)
    for y in (6, 8.5, 11):
        c.lines([(8, y), (13, y - 1.5)], BLUE, 1)


@icon(575)
def glasswright(c):
    c.poly([(4.5, 3.5), (11.5, 3.5), (11.5, 13), (10, 14.5), (6, 14.5), (4.5, 13)], fill=(210, 235, 245), stroke=INK)
    c.rect(5.5, 1.5, 10.5, 3.5, fill=GREY, stroke=INK, w=0.8)
    for (x, y, col) in ((6.8, 12, RED), (9.2, 12, BLUE), (8, 9.8, GREEN), (6.8, 7.6, YELLOW), (9.2, 7.6, PURPLE)):
        c.circle(x, y, 1.1, fill=col)


@icon(625)
def properties(c):
    page(c)
    text_lines(c, 5, 11, [6.5, 9, 11.5])
    c.lines([(5, 4), (8, 4)], BLUE, 1)


@icon(643)
def protection(c):
    c.arc(8, 7, 3.3, 0, 180, INK, 1.6)
    c.lines([(4.7, 7), (4.7, 8)], INK, 1.6)
    c.lines([(11.3, 7), (11.3, 8)], INK, 1.6)
    c.rect(2.5, 7.5, 13.5, 14.5, fill=GOLD, stroke=BROWN)
    c.circle(8, 10.5, 1.2, fill=INK)
    c.lines([(8, 11), (8, 13)], INK, 1)


@icon(576)
def exit_program(c):
    c.rect(2.5, 1.5, 9.5, 14.5, fill=(170, 120, 70), stroke=BROWN)
    c.circle(8, 8.5, 0.7, fill=YELLOW)
    c.arrow([(8, 8), (14.5, 8)], RED, 1.6, 3)


@icon(577)
def clear_design(c):
    c.poly([(2, 10), (8, 4), (14, 10), (10, 14), (6, 14)], fill=(240, 160, 170), stroke=INK)
    c.lines([(5, 7), (11, 13)], INK, 0.8)
    c.lines([(1, 15), (15, 15)], GREY, 1)


@icon(634)
def undo(c):
    c.arc(8.5, 9, 5, 160, -60, BLUE, 1.8)
    c.poly([(0.8, 6), (6.5, 5.5), (3, 11)], fill=BLUE)


@icon(636)
def redo(c):
    c.arc(7.5, 9, 5, 20, 240, BLUE, 1.8)
    c.poly([(15.2, 6), (9.5, 5.5), (13, 11)], fill=BLUE)


@icon(669)
def color_matching(c):
    swatch(c, 1, 1, 8, 8, RED)
    swatch(c, 8, 8, 15, 15, mix(RED, ORANGE, 0.5))
    c.arrow([(4.5, 10), (4.5, 12.5), (6.5, 12.5)], INK, 1, 2)
    c.arrow([(11.5, 6), (11.5, 3.5), (9.5, 3.5)], INK, 1, 2)


@icon(631)
def replace_color(c):
    swatch(c, 1, 1, 8, 8, BLUE)
    swatch(c, 8, 8, 15, 15, GREEN)
    c.arrow([(5, 10), (5, 12), (6.8, 12)], INK, 1.2, 2.2)


@icon(773)
def replace_palette(c):
    palette_shape(c, 0, 0, 0.75)
    palette_shape(c, 5, 5, 0.65)


def palette_shape(c, x=0, y=0, s=1.0):
    def p(u, v):
        return (x + u * s, y + v * s)

    c.ellipse(*p(8, 8), 7 * s, 6.3 * s, fill=(235, 205, 160), stroke=BROWN, w=0.8)
    c.circle(*p(10.5, 11), 1.4 * s, fill=WHITE, stroke=BROWN, w=0.6)
    for (u, v, col) in ((4.5, 6.5, RED), (7.5, 4.2, YELLOW), (11, 5, GREEN), (12.2, 8, BLUE), (5, 10, PURPLE)):
        c.circle(*p(u, v), 1.3 * s, fill=col)


@icon(810)
def design_colors(c):
    palette_shape(c, 0, 0, 0.85)
    c.lines([(8.5, 11.5), (11, 14), (15, 8)], GREEN, 2)


@icon(640)
def repeat_design(c):
    for x in (1.5, 8.5):
        for y in (1.5, 8.5):
            c.rect(x, y, x + 6, y + 6, fill=SKY, stroke=INK, w=0.8)
            c.poly([(x + 1, y + 5), (x + 3, y + 1), (x + 5, y + 5)], fill=BLUE)


@icon(791)
def mirror_rotate(c):
    c.poly([(7, 3), (7, 13), (1.5, 13)], fill=SKY, stroke=BLUE)
    c.poly([(9, 3), (9, 13), (14.5, 13)], fill=LIGHT, stroke=GREY)
    c.lines([(8, 1), (8, 15)], RED, 0.8)
    c.arc(8, 4, 4, 150, 30, INK, 0.8)


@icon(859)
def symmetric_painting(c):
    c.lines([(8, 1), (8, 15)], GREY, 0.8)
    c.lines([(1, 8), (15, 8)], GREY, 0.8)
    for (x, y) in ((4.5, 4.5), (11.5, 4.5), (4.5, 11.5), (11.5, 11.5)):
        c.ball(x, y, 2.4, 2.4, PURPLE)


@icon(869)
def add_remove_rows(c):
    for y in (2, 5, 8):
        for x in range(3):
            c.circle(3 + x * 3, y + 1, 1.2, fill=SKY, stroke=BLUE, w=0.5)
    letter(c, "+", 10, 1, 5, GREEN, 1.6)
    letter(c, "-", 10, 9, 5, RED, 1.6)
    for x in range(3):
        c.circle(3 + x * 3, 13, 1.2, stroke=GREY, w=0.5)


@icon(641)
def design_window(c):
    window(c)
    for x in range(3):
        for y in range(3):
            c.circle(4.5 + x * 3.5, 7.5 + y * 2.3, 1.1, fill=[RED, GREEN, BLUE][(x + y) % 3])


@icon(677)
def given_colors(c):
    cols = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, BROWN, GREY]
    for i, col in enumerate(cols):
        x, y = 1 + (i % 3) * 5, 1 + (i // 3) * 5
        swatch(c, x, y, x + 4.5, y + 4.5, col)


@icon(881)
def refresh(c):
    """The design window's refresh and the star kinds of the wizard's tree share one picture: a star in an arrow."""
    c.arc(8, 8, 6.6, 110, 345, GREEN, 1.3)
    c.poly([(5.2, 0.2), (10.2, 1.7), (5.6, 4.6)], fill=GREEN)
    star(c, 8, 8.4, 5.2, YELLOW, stroke=ORANGE)


@icon(842)
def show_contour(c):
    c.circle(8, 8, 6, fill=SKY, stroke=INK, w=1.8)


@icon(843)
def contour_params(c):
    c.circle(6.5, 6.5, 5, fill=SKY, stroke=INK, w=1.5)
    gear(c, 11.5, 11.5, 4)


@icon(820)
def toolbar_icon(c):
    c.rect(1.5, 2.5, 14.5, 13.5, fill=WHITE, stroke=INK)
    c.rect(2, 3, 14, 7, fill=LIGHT)
    for x in (3, 6.5, 10):
        c.rect(x, 3.8, x + 2.6, 6.3, fill=BLUE)


@icon(676)
def rulers(c):
    c.rect(0.5, 0.5, 15.5, 4.5, fill=YELLOW, stroke=BROWN)
    c.rect(0.5, 0.5, 4.5, 15.5, fill=YELLOW, stroke=BROWN)
    for i in range(6, 15, 2):
        c.lines([(i, 0.5), (i, 2.5 if i % 4 else 3.5)], BROWN, 0.6)
        c.lines([(0.5, i), (2.5 if i % 4 else 3.5, i)], BROWN, 0.6)


@icon(658)
def status_bar_icon(c):
    c.rect(1.5, 2.5, 14.5, 13.5, fill=WHITE, stroke=INK)
    c.rect(2, 10, 14, 13, fill=LIGHT)
    c.lines([(3, 11.5), (8, 11.5)], INK, 1)
    c.lines([(10, 10), (10, 13)], GREY, 0.6)


@icon(816)
def navigation(c):
    c.rect(1.5, 1.5, 14.5, 14.5, fill=(200, 230, 200), stroke=INK)
    c.rect(5.5, 4.5, 11.5, 10.5, stroke=RED, w=1.2)
    c.poly([(12, 12), (15.5, 13), (13, 15.5)], fill=INK)


@icon(674)
def original_on_pane(c):
    window(c)
    c.lines([(10, 6), (10, 13.5)], INK, 0.6)
    picture(c, 10, 6, 14.5, 13.5)


@icon(818)
def bead_shape_pane(c):
    window(c)
    c.lines([(10, 6), (10, 13.5)], INK, 0.6)
    for y in (7.5, 10, 12.5):
        c.circle(12.3, y, 0.9, fill=BLUE)


@icon(735)
def by_color_code(c):
    bead_shape(c, 37)


@icon(736)
def individually(c):
    bead_shape(c, 38)


@icon(834)
def color_code_shapes(c):
    bead_shape(c, 37)
    gear(c, 12, 12, 3.8)


@icon(811)
def available_shapes(c):
    for i, y in enumerate((1.5, 6, 10.5)):
        c.rect(1.5, y, 5.5, y + 4, fill=WHITE, stroke=INK, w=0.8)
        if i != 1:
            c.lines([(2.2, y + 2), (3.3, y + 3.2), (5, y + 0.8)], GREEN, 1)
    c.ball(10.5, 3.5, 2.2, 2.2, RED, outline=False)
    c.rect(8.3, 6.3, 12.7, 10.2, fill=BLUE)
    c.poly([(10.5, 10.8), (13, 15), (8, 15)], fill=GREEN)


@icon(775)
def symbols_slanted(c):
    c.rect(1.5, 1.5, 14.5, 14.5, fill=SKY, stroke=INK)
    c.lines([(4, 13), (9, 3), (10.5, 13)], INK, 1.4)
    c.lines([(5.8, 9.5), (10, 9.5)], INK, 1.2)


@icon(821)
def symbols_without_color(c):
    c.rect(1.5, 1.5, 14.5, 14.5, fill=WHITE, stroke=INK)
    letter(c, "A", 4.5, 3.5, 9, INK, 1.4)


@icon(822)
def only_symbols_without_color(c):
    c.rect(1.5, 1.5, 14.5, 14.5, fill=WHITE, stroke=GREY)
    letter(c, "A", 4.5, 3.5, 9, INK, 1.6)


@icon(825)
def reversed_symbol_color(c):
    c.rect(1.5, 1.5, 8, 14.5, fill=INK)
    c.rect(8, 1.5, 14.5, 14.5, fill=WHITE)
    c.rect(1.5, 1.5, 14.5, 14.5, stroke=INK)
    letter(c, "A", 4.5, 3.5, 9, ORANGE, 1.6)


@icon(826)
def user_symbol_color(c):
    c.rect(1.5, 1.5, 14.5, 14.5, fill=YELLOW, stroke=INK)
    letter(c, "A", 4.5, 3.5, 9, RED, 1.6)


def contour_and_symbol(c, to_contour):
    """A bead's contour ring, the symbol letter and an arrow from one to the other."""
    c.circle(4.5, 10.5, 3.6, fill=WHITE, stroke=RED, w=1.6)
    letter(c, "A", 9.5, 1.5, 7, BLUE, 1.3)
    start, end = ((12, 9.5), (7.5, 12.5)) if to_contour else ((6.5, 7), (10.5, 9.5))
    c.lines([start, end], INK, 1)
    c.circle(end[0], end[1], 1.1, fill=INK)


@icon(785)
def symbol_colors_from_contour(c):
    contour_and_symbol(c, False)


@icon(786)
def symbol_colors_to_contour(c):
    contour_and_symbol(c, True)


@icon(779)
def symbol_settings(c):
    c.rect(1.5, 1.5, 11, 11, fill=WHITE, stroke=INK)
    letter(c, "A", 3.5, 3, 7, INK, 1.2)
    gear(c, 11.5, 11.5, 4)


@icon(823)
def word_chart(c):
    page(c)
    for i, y in enumerate((5, 7.5, 10, 12.5)):
        c.lines([(5, y), (9 + (i % 2) * 2, y)], BLUE, 1)
        c.circle(5 + (i % 3) + 5.5, y, 0.6, fill=RED)


@icon(824)
def star_markers(c):
    star(c, 8, 8.5, 7, SKY, 6, 0.5, BLUE)
    for (x, y) in ((8, 1.5), (14, 12), (2, 12)):
        c.circle(x, y, 1.3, fill=RED)


@icon(807)
def color_symbols_list(c):
    for i, col in enumerate((RED, GREEN, BLUE)):
        y = 1.5 + i * 4.7
        swatch(c, 1, y, 5.5, y + 4.2, col)
        c.lines([(7, y + 2.1), (14.5, y + 2.1)], INK, 1)


@icon(827)
def bead_mark_a(c):
    bead_row(c)
    c.circle(8, 8, 2.8, stroke=RED, w=1.3)


@icon(828)
def bead_mark_b(c):
    bead_row(c)
    c.lines([(5, 5), (11, 11)], RED, 1.3)
    c.lines([(11, 5), (5, 11)], RED, 1.3)


@icon(829)
def bead_mark_clear(c):
    bead_row(c)
    c.rect(4.5, 4.5, 11.5, 11.5, stroke=GREEN, w=1.2)


def bead_row(c):
    for x in (3, 8, 13):
        for y in (3, 8, 13):
            c.circle(x, y, 2, fill=SKY, stroke=BLUE, w=0.5)


@icon(853)
def magnifier(c):
    c.circle(6.5, 6.5, 4.8, fill=(220, 240, 255), stroke=INK, w=1.5)
    c.lines([(10, 10), (14.5, 14.5)], INK, 2.4)


@icon(854)
def color_cursor(c):
    c.poly([(2, 1), (2, 13), (5, 10), (7.5, 15), (9.5, 14), (7, 9), (11, 9)], fill=WHITE, stroke=INK)
    c.circle(12.5, 12.5, 2.8, fill=RED, stroke=INK, w=0.7)


@icon(648)
def app_params(c):
    gear(c, 8, 8, 7)


@icon(649)
def design_params(c):
    page(c, 1, 1, 12, 15)
    text_lines(c, 3.5, 8.5, [6, 8.5])
    gear(c, 11.5, 11.5, 4)


@icon(790)
def volume_and_price(c):
    c.rect(1.5, 2.5, 6.5, 14.5, fill=(220, 240, 250), stroke=INK)
    for y in (5, 7.5, 10, 12.5):
        c.circle(4, y, 1.1, fill=RED)
    for i, y in enumerate((12, 9.5, 7)):
        c.ellipse(11.5, y, 3.6, 1.5, fill=GOLD, stroke=BROWN, w=0.7)


@icon(650)
def palette_editor(c):
    palette_shape(c)


@icon(615)
def about(c):
    c.circle(8, 8, 7, fill=BLUE)
    letter(c, "i", 5.6, 3, 10, WHITE, 2)


@icon(830)
def description(c):
    c.poly([(1.5, 3), (7.5, 4), (7.5, 15), (1.5, 14)], fill=WHITE, stroke=INK)
    c.poly([(14.5, 3), (8.5, 4), (8.5, 15), (14.5, 14)], fill=WHITE, stroke=INK)
    letter(c, "?", 9.7, 5.5, 6.5, BLUE, 1.2)
    text_lines(c, 3, 6.5, [7, 9, 11])


@icon(831)
def website(c):
    c.circle(8, 8, 6.8, fill=(200, 230, 255), stroke=BLUE, w=1.1)
    c.ellipse(8, 8, 3, 6.8, stroke=BLUE, w=0.8)
    c.lines([(1.5, 8), (14.5, 8)], BLUE, 0.8)
    c.lines([(2.5, 4.5), (13.5, 4.5)], BLUE, 0.6)
    c.lines([(2.5, 11.5), (13.5, 11.5)], BLUE, 0.6)


@icon(619)
def social_page(c):
    c.poly([(1.5, 2.5), (14.5, 2.5), (14.5, 11), (7, 11), (3.5, 14.5), (4, 11), (1.5, 11)], fill=(80, 120, 180),
           stroke=INK)
    for x in (5, 8, 11):
        c.circle(x, 6.8, 0.9, fill=WHITE)


@icon(847)
def mode_edit(c):
    pencil(c, 13, 3, 5, 11)


@icon(848)
def mode_delete(c):
    c.lines([(3.5, 3.5), (12.5, 12.5)], RED, 2.4)
    c.lines([(12.5, 3.5), (3.5, 12.5)], RED, 2.4)


@icon(849)
def mode_restore(c):
    c.arc(8, 8.5, 5, 150, -120, GREEN, 1.8)
    c.poly([(1, 5.5), (6.5, 6), (2.5, 10.5)], fill=GREEN)


# The topology pictures of the new-design wizard's tree.
@icon(870)
def mosaic_triangle(c):
    top, left, right = (8, 1.5), (1, 14), (15, 14)
    c.poly([top, left, right], fill=SKY, stroke=BLUE, w=0.9)
    mid = [((top[0] + left[0]) / 2, (top[1] + left[1]) / 2), ((top[0] + right[0]) / 2, (top[1] + right[1]) / 2),
           (8, 14)]
    c.poly(mid, fill=WHITE, stroke=BLUE, w=0.7)


@icon(871)
def curved_square(c):
    pts = []
    for side in range(4):
        for i in range(8):
            t = i / 8
            bulge = 1.6 * math.sin(math.pi * t)
            x, y = [(2 + 12 * t, 2 + bulge), (14 - bulge, 2 + 12 * t), (14 - 12 * t, 14 - bulge),
                    (2 + bulge, 14 - 12 * t)][side]
            pts.append((x, y))
    c.poly(pts, fill=SKY, stroke=BLUE, w=0.9)
    c.lines([(2, 2), (14, 14)], mix(BLUE, WHITE, 0.4), 0.6)
    c.lines([(14, 2), (2, 14)], mix(BLUE, WHITE, 0.4), 0.6)


@icon(872)
def polygon_mosaic(c):
    pts = regular(8, 8.4, 7, 5)
    c.poly(pts, fill=mix(GREEN, WHITE, 0.45), stroke=GREEN, w=0.9)
    for x, y in pts:
        c.lines([(8, 8.4), (x, y)], GREEN, 0.6)


@icon(873)
def star_side_front(c):
    star(c, 8, 8.5, 7.2, YELLOW, points=6, inner=0.5, stroke=ORANGE)


@icon(874)
def star_side_back(c):
    star(c, 8, 8.5, 7.2, mix(YELLOW, GREY, 0.6), points=6, inner=0.5, stroke=GREY)


@icon(875)
def figure_3d(c):
    front = [(2, 5.5), (10, 5.5), (10, 14), (2, 14)]
    c.poly([(2, 5.5), (6, 1.5), (14, 1.5), (10, 5.5)], fill=mix(ORANGE, WHITE, 0.45), stroke=BROWN, w=0.8)
    c.poly([(10, 5.5), (14, 1.5), (14, 10), (10, 14)], fill=mix(ORANGE, (0, 0, 0), 0.25), stroke=BROWN, w=0.8)
    c.poly(front, fill=ORANGE, stroke=BROWN, w=0.8)


@icon(876)
def honeycomb(c):
    c.poly(regular(8, 8, 7.2, 6, 0), fill=YELLOW, stroke=ORANGE, w=0.8)
    for x, y in regular(8, 8, 7.2, 6, 0)[::2]:
        c.lines([(8, 8), (x, y)], ORANGE, 0.7)
    c.poly(regular(8, 8, 7.2, 6, 0)[::2], stroke=ORANGE, w=0.7)


@icon(667)
def bell_3d(c):
    pts = [(8, 1.5)]
    for i in range(1, 13):
        t = i / 12
        pts.append((8 + 2.2 + 4.6 * t ** 1.6, 2.5 + 10 * t))
    pts += [(x2, y) for (x2, y) in [(15, 13.2), (1, 13.2)]]
    for i in range(12, 0, -1):
        t = i / 12
        pts.append((8 - 2.2 - 4.6 * t ** 1.6, 2.5 + 10 * t))
    c.poly(pts, fill=lambda x, y: mix(WHITE, GOLD, min(1, abs(x - 6) / 4)), stroke=BROWN, w=0.8)
    c.ball(8, 14, 1.6, 1.4, GOLD)


# The bell window's template buttons.
@icon(877)
def create_template(c):
    page(c)
    c.circle(8, 9.5, 2.8, fill=mix(GOLD, WHITE, 0.3), stroke=BROWN, w=0.6)
    letter(c, "+", 8.5, 9, 6.5, GREEN, 1.8)


@icon(878)
def delete_template(c):
    page(c)
    c.circle(8, 9.5, 2.8, fill=mix(GOLD, WHITE, 0.3), stroke=BROWN, w=0.6)
    c.lines([(9.5, 10.5), (15, 15)], RED, 1.8)
    c.lines([(15, 10.5), (9.5, 15)], RED, 1.8)


# The bead shapes by their code, in the toolbar's appearance table.
APPEARANCE_ICONS = [681, 683, 685, 686, 687, 690, 691, 689, 694, 697, 698, 700, 699, 702, 701, 703, 704, 705, 706, 707,
                    708, 709, 710, 711, 712, 713, 714, 715, 716, 719, 722, 723, 725, 726, 727, 728, 729]
for _code, _id in enumerate(APPEARANCE_ICONS):
    ICONS[_id] = (lambda code: lambda c: bead_shape(c, code))(_code)


# The bead-effect pickers' pictures by effect code 0..36.
BEAD_EFFECT_ICONS = [737, 738, 739, 740, 688, 692, 693, 695, 696, 741, 742, 744, 743, 746, 745, 747, 748, 749, 750,
                     751, 752, 753, 754, 755, 756, 757, 758, 717, 718, 720, 721, 724, 730, 731, 732, 733, 734]
for _code, _id in enumerate(BEAD_EFFECT_ICONS):
    ICONS[_id] = (lambda code: lambda c: bead_shape(c, code))(_code)


def program_icon(c):
    c.circle(8, 8, 7.6, fill=(250, 245, 230), stroke=BROWN, w=0.8)
    for (x, y, col) in ((5.5, 5.5, RED), (10.5, 5.5, BLUE), (5.5, 10.5, GREEN), (10.5, 10.5, YELLOW)):
        c.ball(x, y, 2.6, 2.6, col)


def drag_cursor(c, allowed):
    c.poly([(1, 1), (1, 13), (4, 10), (6.5, 15), (8.5, 14), (6, 9), (10, 9)], fill=WHITE, stroke=(0, 0, 0))
    c.rect(9.5, 10.5, 15.5, 15.5, fill=WHITE, stroke=(0, 0, 0))
    if allowed:
        c.lines([(12.5, 11.5), (12.5, 14.5)], (0, 0, 0), 1)
        c.lines([(10.5, 13), (14.5, 13)], (0, 0, 0), 1)
    else:
        c.lines([(10.8, 11.8), (14.2, 14.2)], RED, 1.2)
        c.lines([(14.2, 11.8), (10.8, 14.2)], RED, 1.2)


def status_strip():
    """Bitmap 210: a strip of 16-pixel pictures shared by the status bar (1 design data, 2 palette data), the wizard's
    kind list (4 reverse brick, 6 peyote, 8 sacred peyote, 10 brick, on the grey mask), its sampling-mode combo
    (0, 11, 12, 13, on the red mask) and the rotate window (14 its button, 16 its icon)."""
    pictures = [None] * 17
    pictures[1] = lambda c: (page(c), bead_row_small(c))
    pictures[2] = palette_shape
    pictures[4] = lambda c: brick_rows(c, 0.5)
    pictures[6] = lambda c: peyote_columns(c, False)
    pictures[8] = lambda c: peyote_columns(c, True)
    pictures[10] = lambda c: brick_rows(c, 0.0)
    for index, mode in ((0, "contrast"), (11, "classic"), (12, "exact"), (13, "soft")):
        pictures[index] = (RED_MASK, (lambda mode: lambda c: sampling_mode(c, mode))(mode))
    pictures[14] = mirror_rotate
    pictures[16] = mirror_rotate
    return masked_strip(pictures)


GREY_MASK = (192, 192, 192)
RED_MASK = (255, 0, 0)


def masked_strip(pictures, height=16):
    """16-pixel pictures side by side on their mask colour (grey unless given as (mask, drawing)), cut to the
    height."""
    width = 16 * len(pictures)
    rows = [[GREY_MASK] * width for _ in range(height)]
    for i, draw in enumerate(pictures):
        mask = GREY_MASK
        if isinstance(draw, tuple):
            mask, draw = draw
        for y in range(height):
            for x in range(16):
                rows[y][16 * i + x] = mask
        if draw is None:
            continue
        c = Canvas(16)
        draw(c)
        for y in range(height):
            for x in range(16):
                p = c.px[y * 16 + x]
                # Opaque pixels only: the mask colour shows through everywhere else.
                if p[3] >= 0.5:
                    col = tuple(max(0, min(255, int(round(v)))) for v in p[:3])
                    if col == mask:
                        col = (mask[0] - 1,) + mask[1:]
                    rows[y][16 * i + x] = col
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for col in row:
            raw += bytes(col)
    return png_bytes(width, height, bytes(raw), 2)


def peyote_columns(c, sacred):
    """Beads standing in columns, every other column half a bead lower; the sacred kind marks a diamond."""
    for col in range(4):
        x = 2.5 + col * 3.7
        for row in range(-1, 4):
            y = 2.5 + row * 4 + (2 if col % 2 else 0)
            if y < 0.5 or y > 14:
                continue
            marked = sacred and (col + row) % 3 == 1
            c.rect(x - 1.5, y - 1.8, x + 1.5, y + 1.8, fill=GOLD if marked else SKY, stroke=BLUE, w=0.5)


def brick_rows(c, shift):
    """Beads lying in rows, every other row half a bead across; the reverse kind starts its rows the other way."""
    for row in range(4):
        y = 2.5 + row * 3.7
        offset = 2 if (row + (1 if shift else 0)) % 2 else 0
        for col in range(-1, 4):
            x = 2.5 + col * 4 + offset
            if x < 0.5 or x > 14:
                continue
            c.rect(x - 1.8, y - 1.5, x + 1.8, y + 1.5, fill=SKY if shift == 0 else mix(SKY, GREEN, 0.5), stroke=BLUE,
                   w=0.5)


def sampling_mode(c, mode):
    """A picture's sampling as a small grid: strong, plain, fine and blended colours."""
    cells = {"contrast": 3, "classic": 3, "exact": 5, "soft": 3}[mode]
    size = 14 / cells
    for row in range(cells):
        for col in range(cells):
            t = (row + col) / (2 * cells - 2)
            if mode == "contrast":
                col_ = (20, 20, 20) if (row + col) % 2 else WHITE
            elif mode == "soft":
                col_ = mix(mix(SKY, WHITE, 0.5), mix(PURPLE, WHITE, 0.3), t)
            else:
                col_ = mix(BLUE, YELLOW, t)
            x, y = 1 + col * size, 1 + row * size
            c.rect(x, y, x + size, y + size, fill=col_)
    c.rect(1, 1, 15, 15, stroke=INK, w=0.6)


def bead_row_small(c):
    for x in (6, 9.5):
        for y in (7, 10.5):
            c.circle(x, y, 1.4, fill=BLUE)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# Tintarium's shape list: the pictures of bead shapes 0..21 under the editor's own icon ids.
EDITOR_SHAPE_ICONS = [168, 169, 170, 172, 173, 174, 175, 176, 177, 179, 180, 183, 182, 185, 184, 186, 187, 188, 189,
                      190, 191, 192]


def editor_shape_icons(root):
    for shape, icon_id in enumerate(EDITOR_SHAPE_ICONS):
        c = Canvas(24)
        bead_shape(c, shape)
        write(os.path.join(root, "icons", "%d_24.png" % icon_id), c.png())


# The bead selector's tools and its clear-all button.
@icon(579)
def selector_pencil(c):
    pencil(c, 13.5, 2.5, 4.5, 11.5)


@icon(584)
def selector_rectangle(c):
    c.rect(2.5, 3.5, 13.5, 12.5, fill=SKY, stroke=BLUE)


@icon(588)
def selector_circle(c):
    c.circle(8, 8, 5.8, fill=SKY, stroke=BLUE)


# The control pane's line and connected-region tools.
@icon(581)
def pane_line(c):
    c.lines([(3, 13), (13, 3)], BLUE, 1.6)
    for (x, y) in ((3, 13), (13, 3)):
        c.rect(x - 1.5, y - 1.5, x + 1.5, y + 1.5, fill=SKY, stroke=INK, w=0.6)


@icon(589)
def pane_region(c):
    c.poly([(2.5, 8), (8, 2.5), (13.5, 8), (8, 13.5)], fill=SKY, stroke=BLUE)
    c.poly([(8, 6), (11, 9), (8, 12), (5, 9)], fill=BLUE)
    c.circle(13, 13, 1.6, fill=BLUE)


# The pane's palette group.
@icon(672)
def palette_on_pane(c):
    window(c)
    c.lines([(10, 6), (10, 13.5)], INK, 0.6)
    palette_shape(c, 1.5, 5.5, 0.55)


@icon(841)
def selector_clear_all(c):
    for (x, y) in ((4.5, 4.5), (11.5, 4.5), (4.5, 11.5), (11.5, 11.5)):
        c.circle(x, y, 2.6, fill=LIGHT, stroke=GREY)
    c.lines([(2.5, 2.5), (13.5, 13.5)], RED, 1.8)
    c.lines([(13.5, 2.5), (2.5, 13.5)], RED, 1.8)


# The PDF layout page's element lists: the design image and the colour map sections.
@icon(805)
def pdf_design_image(c):
    page(c)
    for row in range(3):
        for col in range(3):
            x, y = 5.6 + col * 2.5, 6.2 + row * 2.5
            c.circle(x, y, 1.1, fill=(RED, BLUE, GREEN)[(row + col) % 3])


@icon(804)
def pdf_color_map(c):
    page(c)
    for i, color in enumerate((RED, BLUE, GREEN, GOLD)):
        y = 4.5 + i * 2.6
        c.rect(5, y - 0.9, 7, y + 0.9, fill=color)
        c.lines([(8, y), (11, y)], GREY, 0.8)


# The bead selector's other pictures, which no button shows: a bead thread, the outline figures and a compound
# bead.
@icon(580)
def selector_thread(c):
    c.lines([(1, 12), (15, 4)], GREY, 0.8)
    for i in range(4):
        c.ball(3 + i * 3.4, 10.9 - i * 1.95, 1.6, 1.6, BLUE)


@icon(582)
def selector_outline_rectangle(c):
    c.rect(2.5, 3.5, 13.5, 12.5, stroke=BLUE, w=1.4)


@icon(583)
def selector_outline_square(c):
    c.rect(3.5, 3.5, 12.5, 12.5, stroke=BLUE, w=1.4)
    c.rect(6.5, 6.5, 9.5, 9.5, fill=SKY)


@icon(585)
def selector_outline_circle(c):
    c.circle(8, 8, 5.8, stroke=BLUE, w=1.4)


@icon(586)
def selector_ring(c):
    c.circle(8, 8, 6, stroke=BLUE, w=1.2)
    c.circle(8, 8, 3, stroke=SKY, w=1.2)


@icon(587)
def selector_compound_bead(c):
    for (x, y) in ((5.5, 5.5), (10.5, 5.5), (5.5, 10.5), (10.5, 10.5)):
        c.ball(x, y, 2.4, 2.4, BLUE)
    c.rect(2.5, 2.5, 13.5, 13.5, stroke=GREY, w=0.6)


# The ruler bar's button that shows or hides the control pane: a narrow pane with an arrow, 8 x 13.
@icon(771)
def ruler_pane_button(c):
    c.rect(2.5, 0.5, 13.5, 15.5, fill=LIGHT, stroke=INK, w=1.2)
    c.poly([(11, 3.5), (5, 8), (11, 12.5)], fill=BLUE)


# The colour finder's small icon: a magnifying glass over a list of colours.
@icon(782)
def color_finder(c):
    for i, color in enumerate((RED, GREEN, BLUE, YELLOW)):
        c.rect(1.5, 1.5 + i * 3, 4.5, 3.8 + i * 3, fill=color, stroke=INK, w=0.5)
        c.lines([(6, 2.7 + i * 3), (10, 2.7 + i * 3)], GREY, 0.8)
    c.lines([(11.2, 11.2), (14.8, 14.8)], BROWN, 2.2)
    c.circle(8.8, 8.8, 3.6, fill=(220, 235, 250), stroke=INK, w=1.1)
    c.circle(7.8, 7.8, 1.1, fill=WHITE)


# The star word-chart window's save button: a disk with a star square.
@icon(784)
def save_star_square(c):
    floppy(c, 0, 0, 0.85)
    c.rect(9.5, 9.5, 15.5, 15.5, fill=YELLOW, stroke=ORANGE, w=0.8)
    star(c, 12.5, 12.5, 2.4, ORANGE, 5, 0.5, BROWN)


# The palette list's "used colours" mode: the palette with a count mark.
@icon(851)
def used_colors(c):
    palette_shape(c, 0, 0, 0.85)
    c.rect(9, 9, 15.5, 15.5, fill=WHITE, stroke=INK, w=0.7)
    for i, y in enumerate((11, 13.5)):
        c.lines([(10.5, y), (14, y)], BLUE, 1)


# The palette replacement's picture buttons: the current design's picture, and the picture of the working copy with
# the palette being tried.
def bead_grid(c, x0, y0, colors, step=2.6, r=1.05):
    for j, row in enumerate(colors):
        for i, col in enumerate(row):
            c.circle(x0 + i * step, y0 + j * step, r, fill=col)


@icon(292)
def design_picture_window(c):
    window(c)
    bead_grid(c, 4, 7, [(RED, RED, BLUE, BLUE), (RED, YELLOW, YELLOW, BLUE), (GREEN, GREEN, YELLOW, BLUE)], 2.5, 1.0)


@icon(460)
def tried_picture_window(c):
    window(c)
    bead_grid(c, 4, 7, [(PURPLE, PURPLE, TEAL), (PURPLE, ORANGE, TEAL), (BROWN, BROWN, ORANGE)], 2.5, 1.0)
    palette_shape(c, 9.2, 8.6, 0.45)


# The nearest colours' "back to the original" button: an arrow back to the original colour's swatch.
@icon(637)
def back_to_original(c):
    swatch(c, 1, 1, 8, 8, RED)
    swatch(c, 8, 8, 15, 15, mix(RED, PURPLE, 0.5))
    c.arc(8.5, 8.5, 4.5, -80, -200, BLUE, 1.4)
    c.poly([(2.3, 9.5), (6.6, 9.3), (4.2, 13.2)], fill=BLUE)


# The display by colour codes: a bead with the code lines it is known by.
@icon(832)
def beads_by_code(c):
    c.ball(5, 5.5, 4, 4, RED)
    c.ball(5, 12, 3, 3, BLUE)
    for y, w in ((3.5, 14.5), (6.5, 13), (10.5, 14.5), (13.5, 12.5)):
        c.lines([(10, y), (w, y)], INK, 1)


# The PDF layout's orientation pictures: a page standing, and the same page turned by 90 degrees.
def page_standing(c):
    page(c, 3, 1, 13, 15)
    text_lines(c, 5, 11, [7, 9, 11, 13])


def page_turned(c):
    page(c, 1, 3, 15, 13)
    text_lines(c, 3, 13, [8.5, 10.5])
    c.arc(5, 5.5, 2.5, 180, 10, RED, 1)
    c.poly([(8.4, 5.6), (6.2, 4.2), (6.6, 7.2)], fill=RED)


ICONS[627] = page_standing
ICONS[629] = page_turned
# Tintarium's PDF layout uses the same two pictures under its own ids.
EDITOR_ORIENTATION_ICONS = {161: page_standing, 162: page_turned}


def texture_bitmap(size=64):
    """Bitmap 277: the built-in texture, a soft grey weave that tiles seamlessly."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            u = 2 * math.pi * x / size
            v = 2 * math.pi * y / size
            over = ((x // 8) + (y // 8)) % 2
            thread = math.cos(8 * (v if over else u)) * 0.5 + 0.5
            grain = math.sin(3 * u + 5 * v) * 0.5 + math.sin(7 * u - 2 * v) * 0.3
            level = 170 + 45 * thread + 10 * grain
            g = max(0, min(255, int(round(level))))
            raw += bytes((g, g, max(0, g - 6)))
    return png_bytes(size, size, bytes(raw), 2)


def link_hand_cursor(c):
    """Cursor 610: a pointing hand, its fingertip the hot spot (6, 1) on the 32-pixel grid."""
    k = 0.5
    outline = [(5.5, 0.5), (7.5, 0.5), (7.5, 6), (9.5, 5.5), (11.5, 6), (13.5, 6.5), (15.5, 7.5), (15.5, 12),
               (14, 15.5), (7, 15.5), (3, 11), (2.5, 9.5), (3.5, 8.5), (5.5, 10)]
    c.poly([(x * k * 2, y * k * 2) for x, y in outline], fill=WHITE, stroke=(0, 0, 0), w=0.6)
    for x in (9.5, 11.5, 13.5):
        c.lines([(x, 6.5), (x, 9.5)], (0, 0, 0), 0.4)


def splitter_cursor(c):
    """Cursor 613: the splitter bar's up-down arrows about a bar, the hot spot in the middle (8, 8)."""
    c.rect(1.5, 7, 14.5, 9, fill=(0, 0, 0), stroke=WHITE, w=0.4)
    for tip, base in (((8, 0.5), 4.5), ((8, 15.5), 11.5)):
        c.poly([tip, (4.5, base), (11.5, base)], fill=(0, 0, 0), stroke=WHITE, w=0.4)


def main():
    if len(sys.argv) > 1 and os.path.basename(os.path.normpath(sys.argv[1])) == "QZ_RU":
        editor_shape_icons(sys.argv[1])
        for icon_id, draw in EDITOR_ORIENTATION_ICONS.items():
            c = Canvas(32)
            draw(c)
            write(os.path.join(sys.argv[1], "icons", "%d_32.png" % icon_id), c.png())
        return
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources",
                                                                "Stitchora_RU")
    for icon_id, draw in sorted(ICONS.items()):
        for size in (16, 24):
            c = Canvas(size)
            draw(c)
            write(os.path.join(root, "icons", "%d_%d.png" % (icon_id, size)), c.png())
    for size in (16, 32, 48):
        c = Canvas(size)
        program_icon(c)
        name = "128_%d.png" % size
        write(os.path.join(root, "icons", name), c.png())
    for cursor_id, allowed in ((611, True), (612, False)):
        c = Canvas(32, 32)
        drag_cursor(c, allowed)
        write(os.path.join(root, "cursors", "%d_1_1.png" % cursor_id), c.png())
    # The links' hand and the bead-shape splitter, drawn at 16 units on the 32-pixel cursor: hot spots doubled.
    for name, draw in (("610_12_1.png", link_hand_cursor), ("613_16_16.png", splitter_cursor)):
        c = Canvas(32)
        draw(c)
        write(os.path.join(root, "cursors", name), c.png())
    # The set-up's links show the same hand.
    c = Canvas(32)
    link_hand_cursor(c)
    write(os.path.join(root, "..", "Stitchora_Setup", "cursors", "610_12_1.png"), c.png())
    write(os.path.join(root, "bitmaps", "210.png"), status_strip())
    write(os.path.join(root, "bitmaps", "277.png"), texture_bitmap())
    # The colour adjustment's undo and redo buttons: 16 x 15 on the mask colour.
    write(os.path.join(root, "bitmaps", "267.png"), masked_strip([undo], 15))
    write(os.path.join(root, "bitmaps", "268.png"), masked_strip([redo], 15))


if __name__ == "__main__":
    main()
