#!/usr/bin/env python3
"""Reference Jaro-Winkler similarities, written independently of the program.

Usage: jarowinkler.py > jarowinkler_table.tsv

Writes seeded random string pairs and their similarities, one tab-separated line each:

    threshold  a  b  similarity

Strings are compared as UTF-16 code units. The shorter string is walked against the longer one
(the first when both have the same length); a unit matches the first unmatched equal unit of the
longer string within max(len) // 2 - 1 positions; t is half the mismatched matched positions in
integer division; the prefix bonus min(0.1, 1 / len(longer)) * p * (1 - jaro), with the common
prefix p counted up to the shorter length and not capped, is added only when jaro is above the
threshold. The similarity is written with 17 significant digits.
"""
import random
import sys


def units(s):
    data = s.encode("utf-16-le")
    return [data[i] | (data[i + 1] << 8) for i in range(0, len(data), 2)]


def jaro_winkler(threshold, a, b):
    a, b = units(a), units(b)
    if a == b:
        return 1.0
    if not a or not b:
        return 0.0
    s, l = (a, b) if len(a) <= len(b) else (b, a)
    d = max(0, max(len(a), len(b)) // 2 - 1)
    s_matched = [False] * len(s)
    l_matched = [False] * len(l)
    for i, c in enumerate(s):
        for j in range(max(0, i - d), min(i + d, len(l) - 1) + 1):
            if not l_matched[j] and l[j] == c:
                l_matched[j] = s_matched[i] = True
                break
    s1 = [c for c, m in zip(s, s_matched) if m]
    l1 = [c for c, m in zip(l, l_matched) if m]
    m = len(s1)
    if m == 0:
        return 0.0
    t = sum(1 for x, y in zip(s1, l1) if x != y) // 2
    jaro = (m / len(a) + m / len(b) + (m - t) / m) / 3.0
    if not jaro > threshold:
        return jaro
    p = 0
    while p < len(s) and a[p] == b[p]:
        p += 1
    return jaro + min(0.1, 1.0 / len(l)) * p * (1.0 - jaro)


ALPHABETS = [
    "ab",
    "abc",
    "abcdefghij",
    "甲乙丙丁戊己",
    "的一是了我不人在他有这个上们来到",
    "a\U00020000\U00020001b",  # units above U+FFFF: two surrogate units each
]


def mutate(rng, s, alphabet):
    s = list(s)
    for _ in range(rng.randint(0, 4)):
        op = rng.randint(0, 3)
        if op == 0 and len(s) > 1:
            i = rng.randrange(len(s) - 1)
            s[i], s[i + 1] = s[i + 1], s[i]
        elif op == 1 and s:
            s[rng.randrange(len(s))] = rng.choice(alphabet)
        elif op == 2:
            s.insert(rng.randint(0, len(s)), rng.choice(alphabet))
        elif s:
            del s[rng.randrange(len(s))]
    return "".join(s)


def main():
    rng = random.Random(20240534)
    out = sys.stdout
    for k in range(600):
        alphabet = ALPHABETS[k % len(ALPHABETS)]
        length = rng.randint(0, 12) if k % 5 else rng.randint(40, 150)
        a = "".join(rng.choice(alphabet) for _ in range(length))
        b = mutate(rng, a, alphabet) if rng.random() < 0.7 else "".join(
            rng.choice(alphabet) for _ in range(rng.randint(0, length + 3)))
        threshold = rng.choice([0.0, 0.5, 0.7, 0.85, 0.9, 0.99])
        out.write("%r\t%s\t%s\t%.17g\n" % (threshold, a, b, jaro_winkler(threshold, a, b)))


if __name__ == "__main__":
    main()
