#!/usr/bin/env python3
"""Writes small PNG files of known pixels into the folder given, and fixtures.json listing each with
the straight (not premultiplied) BGRA bytes a decoder must give: 8-bit RGBA with every row filtered
by one filter type (None, Sub, Up, Average, Paeth), one with the types mixed row by row, grey with
alpha, a palette with transparency, 16-bit RGBA, and one cut short inside its image data."""

import json
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows, bpp, types):
    out = b""
    prior = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = types[y % len(types)]
        line = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line.append((x - pred) & 0xFF)
        out += bytes([kind]) + bytes(line)
        prior = row
    return out


def png(width, height, depth, colour, rows, bpp, types, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
            + chunk(b"IDAT", zlib.compress(filtered(rows, bpp, types), 9)) + chunk(b"IEND", b""))


def pixels(width, height, seed):
    """Deterministic RGBA pixels with every kind of neighbour difference."""
    state = seed
    out = []
    for _ in range(height):
        row = []
        for _ in range(width):
            px = []
            for _ in range(4):
                state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                px.append((state >> 16) & 0xFF)
            row.append(tuple(px))
        out.append(row)
    return out


def bgra(rgba_rows):
    return bytes(b for row in rgba_rows for (r, g, bl, a) in row for b in (bl, g, r, a)).hex()


def main():
    out = sys.argv[1]
    fixtures = []
    width, height = 7, 5

    def add(name, data, rows, cut=False):
        path = os.path.join(out, name + ".png")
        with open(path, "wb") as f:
            f.write(data)
        fixtures.append({"name": name, "png": path, "width": width, "height": height,
                         "bgra": "" if cut else bgra(rows)})

    rgba = pixels(width, height, 7)
    raw = [bytes(c for px in row for c in px) for row in rgba]
    for kind, name in enumerate(["none", "sub", "up", "average", "paeth"]):
        add("rgba8-" + name, png(width, height, 8, 6, raw, 4, [kind]), rgba)
    add("rgba8-mixed", png(width, height, 8, 6, raw, 4, [4, 3, 2, 1, 0]), rgba)

    grey = [[(px[0], px[0], px[0], px[3]) for px in row] for row in rgba]
    add("grey-alpha", png(width, height, 8, 4, [bytes(c for px in row for c in (px[0], px[3])) for row in grey],
                          2, [1, 4]), grey)

    palette = [(0x28, 0x60, 0xB2, 0xFF), (0x7A, 0xB0, 0xF0, 0x80), (0, 0, 0, 0), (0xFF, 0xFF, 0xFF, 0xFF)]
    indexed = [[palette[(x + 2 * y) % 4] for x in range(width)] for y in range(height)]
    plte = chunk(b"PLTE", bytes(c for p in palette for c in p[:3])) + chunk(b"tRNS", bytes(p[3] for p in palette))
    add("palette", png(width, height, 8, 3, [bytes((x + 2 * y) % 4 for x in range(width)) for y in range(height)],
                       1, [0, 2], plte), indexed)

    # 16 bits per channel: only the ends of the range, which every conversion keeps exact.
    wide = [[tuple(0xFF if c & 0x80 else 0 for c in px[:3]) + (0xFF,) for px in row] for row in rgba]
    add("rgba16", png(width, height, 16, 6,
                      [b"".join(struct.pack(">HHHH", *(0xFFFF if c else 0 for c in px)) for px in row)
                       for row in wide], 8, [2, 4]), wide)

    whole = png(width, height, 8, 6, raw, 4, [4])
    idat = whole.index(b"IDAT")
    add("truncated", whole[:idat + 20], rgba, cut=True)

    with open(os.path.join(out, "fixtures.json"), "w") as f:
        json.dump(fixtures, f, indent=1)


if __name__ == "__main__":
    main()
