#!/usr/bin/env python3
"""Writes the differential fixtures of the keltrix tests from Python's own implementations.

Run once after changing it; the outputs in data/ are committed, so the tests need no Python.
  data/normpath.txt  input<TAB>expected: path normalisation against ntpath.normpath
  data/strings.txt   op<TAB>field...: string functions against Python's bytes methods, fields in hex,
                     lists as [=hex,=hex,...]
"""
import ntpath
import os
import random
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")

COMPONENTS = ["a", "b", "c", ".", ".."]
SEPARATORS = ["/", "\\", "//"]
ROOTS = ["", "/", "D:/"]


def climbs_above_root(components):
    depth = 0
    for c in components:
        if c == "..":
            depth -= 1
            if depth < 0:
                return True
        elif c != ".":
            depth += 1
    return False


def normpath_cases(rng, count):
    """Texts where our normalisation and ntpath must agree: a rooted text never climbs above its root (ntpath
    drops such "..", we keep them) and the result is not empty (we give the empty text where the components
    cancel, ntpath gives ".")."""
    seen = set()
    cases = []
    while len(cases) < count:
        root = rng.choice(ROOTS)
        parts = [rng.choice(COMPONENTS) for _ in range(rng.randint(1, 6))]
        if root and climbs_above_root(parts):
            continue
        text = root
        for i, part in enumerate(parts):
            if i > 0:
                text += rng.choice(SEPARATORS)
            text += part
        if rng.random() < 0.25:
            text += rng.choice(SEPARATORS)
        if not root and rng.random() < 0.2:
            text = text.replace("/", "\\")
        if root == "D:/" and rng.random() < 0.5:
            text = "D:\\" + text[3:]
        expected = ntpath.normpath(text).replace("\\", "/")
        if text in seen:
            continue
        if expected == "." and not has_dot_result(parts, text):
            continue
        seen.add(text)
        cases.append((text, expected))
    return cases


def has_dot_result(parts, text):
    """Whether our rules give "." too: only when the components all cancel while still being split, i.e. the
    text holds no component but "." pieces and "name/.." pairs that end the text."""
    names = []
    pieces = re.split(r"[/\\]", text)
    for i, piece in enumerate(pieces):
        if piece in ("", "."):
            continue
        if piece == ".." and i == len(pieces) - 1 and names and names[-1] != "..":
            names.pop()
        else:
            names.append(piece)
    return not names


ALPHABET = (b"abcxyzABCXYZ019" + b" \t\n\r\x0b\x0c" + b".,;:!?-_+*/\\\"'()[]{}<>=#%&$^|~@" +
            bytes([0x80, 0xA0, 0xA2, 0xB0, 0xB7, 0xC0, 0xC9, 0xE9, 0xFF]))


def text(rng, max_len, alphabet=ALPHABET):
    return bytes(rng.choice(alphabet) for _ in range(rng.randint(0, max_len)))


def needle(rng, source):
    """A non-empty piece, usually cut from source so that it occurs."""
    if source and rng.random() < 0.7:
        i = rng.randrange(len(source))
        return source[i:i + rng.randint(1, 3)]
    return text(rng, 3) or b"a"


def hexed(value):
    if isinstance(value, list):
        return "[" + ",".join("=" + v.hex() for v in value) + "]"
    if isinstance(value, int):
        return str(value)
    return value.hex()


def ascii_lower(b):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in b)


def find_substr_range(t, start, count):
    if 0 < start < len(t):
        if count >= 0 and start + count < len(t):
            return t[start:start + count]
        return t[start:]
    return t


def string_cases(rng):
    rows = []
    case_alphabet = b"aAbBcC xX" + bytes([0xC0, 0xE9])
    for _ in range(300):
        t = text(rng, 40)
        tok = needle(rng, t)
        rows.append(("count", t, tok, t.count(tok)))
        r = text(rng, 4)
        rows.append(("replace", t, tok, r, t.replace(tok, r)))
        ct = text(rng, 30, case_alphabet)
        f = needle(rng, ct)
        if rng.random() < 0.5:
            f = bytes(c ^ 32 if 65 <= (c & ~32) <= 90 else c for c in f)
        result, n = re.subn(re.escape(f), lambda m: r, ct, flags=re.IGNORECASE)
        rows.append(("replace_nocase", ct, f, r, result, n))
        rows.append(("capitalize", t, t.capitalize()))
        rows.append(("upper", t, t.upper()))
        rows.append(("lower", t, t.lower()))
        chars = text(rng, 4)
        rows.append(("strip", t, chars, t.strip(chars), t.lstrip(chars), t.rstrip(chars)))
        rows.append(("strip_space", t, t.strip(b" \t\n\r\x0b\x0c"), t.lstrip(b" \t\n\r\x0b\x0c"),
                     t.rstrip(b" \t\n\r\x0b\x0c"), t.strip(b" \t\r\n")))
        rows.append(("split_space", t, t.split()))
        d = needle(rng, t)
        rows.append(("split_text", t, d, t.split(d), [x for x in t.split(d) if x]))
        parts = [text(rng, 5) for _ in range(rng.randint(0, 4))]
        sep = text(rng, 2)
        rows.append(("join", sep, parts, sep.join(parts)))
        p = needle(rng, t) if rng.random() < 0.8 else b""
        if rng.random() < 0.5:
            p = p.upper()
        hit = t.lower().find(p.lower())
        rows.append(("find_nocase", t, p, hit if hit >= 0 else 2 ** 64 - 1))
        c = bytes([rng.choice(t)]) if t and rng.random() < 0.8 else bytes([rng.choice(ALPHABET)])
        before, mark, after = t.partition(c)
        rbefore, rmark, rafter = t.rpartition(c)
        rows.append(("marks", t, c, before if mark else t, after if mark else t, rbefore if rmark else t,
                     rafter if rmark else t, t.find(c), t.rfind(c)))
        start = rng.randint(-2, len(t) + 2)
        count = rng.randint(-2, len(t) + 2)
        match_case = rng.random() < 0.5
        rng_text = find_substr_range(t, start, count)
        if match_case:
            want = rng_text.find(p) if len(rng_text) >= len(p) else -1
        else:
            low = ascii_lower(rng_text)
            want = low.find(ascii_lower(p)) if len(low) >= len(p) else -1
        rows.append(("find_range", t, p, int(match_case), start, count, want))
        h = 0
        for byte in t:
            h = (h * 5 + (byte - 256 if byte >= 128 else byte)) % 2 ** 64
        rows.append(("hash", t, h))
    values = [0.0, 0.1, 1.0, -2.5, 1234567.0, 123456.0, 1e-5, 1e-4, 3.14159265, 1e100, -0.0, 2.0 ** 60,
              123456789012.0, 5e-324, 1.7976931348623157e308]
    values += [rng.uniform(-1e6, 1e6) for _ in range(40)] + [10 ** rng.uniform(-12, 12) for _ in range(40)]
    for v in values:
        f32 = struct.unpack("f", struct.pack("f", v))[0] if abs(v) < 3e38 else None
        rows.append(("format_double", struct.pack("<d", v), ("%g" % v).encode()))
        if f32 is not None:
            rows.append(("format_float", struct.pack("<f", f32), ("%g" % f32).encode()))
    return rows


def main():
    rng = random.Random(20240527)
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "normpath.txt"), "w", newline="\n") as f:
        for text_, expected in normpath_cases(rng, 3000):
            f.write("%s\t%s\n" % (text_, expected))
    with open(os.path.join(DATA, "strings.txt"), "w", newline="\n") as f:
        for row in string_cases(rng):
            f.write(row[0] + "\t" + "\t".join(hexed(v) for v in row[1:]) + "\n")


if __name__ == "__main__":
    main()
