#!/usr/bin/env python3
"""Draws the six 32 x 32 menu pictures of the Explorer extension (RGBA PNG, one colour at varying
opacity on a transparent background) into the folder given, or beside this script.

    101/111  use as left:   a page of text lines, an arrow right towards a faint second page
    102/112  compare with:  two small pages joined by a double-headed arrow
    103/113  compare two:   a page with the letter a and a page with the letter b, joined by an arrow

1xx are the light-theme pictures (#2860B2), 11x the dark-theme ones (#7AB0F0)."""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SUB = 4  # samples per pixel and axis

LIGHT = (0x28, 0x60, 0xB2)
DARK = (0x7A, 0xB0, 0xF0)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def line(ax, ay, bx, by, width):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) <= width / 2


def rect_outline(x0, y0, x1, y1, width):
    h = width / 2
    return lambda x, y: (x0 - h <= x <= x1 + h and y0 - h <= y <= y1 + h) and not (
        x0 + h < x < x1 - h and y0 + h < y < y1 - h)


def rect_fill(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def triangle(p, q, r):
    def side(a, b, x, y):
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])

    def inside(x, y):
        s1, s2, s3 = side(p, q, x, y), side(q, r, x, y), side(r, p, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def page(x0, y0, x1, y1, lines, opacity=1.0, line_opacity=0.6):
    """A page outline with a folded top-right corner and optional text lines."""
    fold = min(4.0, (x1 - x0) / 3)
    parts = [
        (line(x0, y0, x1 - fold, y0, 1.5), opacity),
        (line(x1 - fold, y0, x1, y0 + fold, 1.5), opacity),
        (line(x1, y0 + fold, x1, y1, 1.5), opacity),
        (line(x1, y1, x0, y1, 1.5), opacity),
        (line(x0, y1, x0, y0, 1.5), opacity),
        (line(x1 - fold, y0, x1 - fold, y0 + fold, 1.2), opacity * 0.7),
        (line(x1 - fold, y0 + fold, x1, y0 + fold, 1.2), opacity * 0.7),
    ]
    step = (y1 - y0 - 6) / max(lines, 1)
    for i in range(lines):
        y = y0 + 5 + i * step
        right = x1 - 3 if i else x1 - fold - 1
        parts.append((line(x0 + 3, y, right, y, 1.3), line_opacity * opacity))
    return parts


def arrow_right(x0, x1, y, opacity=1.0):
    return [(line(x0, y, x1 - 3, y, 2.0), opacity), (triangle((x1 - 4, y - 3.5), (x1, y), (x1 - 4, y + 3.5)), opacity)]


def arrow_both(x0, x1, y, opacity=1.0):
    return [(line(x0 + 3, y, x1 - 3, y, 1.8), opacity),
            (triangle((x1 - 3.5, y - 3), (x1, y), (x1 - 3.5, y + 3)), opacity),
            (triangle((x0 + 3.5, y - 3), (x0, y), (x0 + 3.5, y + 3)), opacity)]


PICTURES = {
    1: page(3, 3, 16, 28, 4) + arrow_right(17.5, 24.5, 16) + page(24.5, 8, 30, 24, 0, opacity=0.35),
    2: page(1.5, 7, 10, 25, 3) + arrow_both(11, 21, 16) + page(22, 7, 30.5, 25, 3),
    3: page(1.5, 4, 13, 28, 0) + [(ring(6.8, 19, 2.7, 1.4), 1.0), (line(9.6, 15.5, 9.6, 22, 1.4), 1.0)]
       + arrow_right(14, 18.5, 16, 0.8)
       + page(19, 4, 30.5, 28, 0) + [(line(22.5, 11, 22.5, 22, 1.4), 1.0), (ring(25.3, 19, 2.7, 1.4), 1.0)],
}


def render(parts):
    alpha = []
    offsets = [(i + 0.5) / SUB for i in range(SUB)]
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            # Each sample takes the most opaque part covering it; the pixel averages its samples.
            total = 0.0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    total += max((o for shape, o in parts if shape(x, y)), default=0.0)
            row.append(round(255 * total / (SUB * SUB)))
        alpha.append(row)
    return alpha


def png(alpha, colour):
    raw = b"".join(b"\0" + b"".join(bytes((*colour, a)) for a in row) for row in alpha)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for n, parts in PICTURES.items():
        alpha = render(parts)
        for base, colour in ((100, LIGHT), (110, DARK)):
            with open(os.path.join(out, "menu%d.png" % (base + n)), "wb") as f:
                f.write(png(alpha, colour))


if __name__ == "__main__":
    main()
