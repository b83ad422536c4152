#!/usr/bin/env python3
"""Reference image hashes, computed independently of the program with Pillow and NumPy.

Usage: imagehash.py IMAGE...

Each image must already have the size a hash samples at, so that no scaling is involved: an
(N+1) x N image gives the difference hash at N, an N x N image the average and perceptual hashes
at N. One line per hash, tab-separated:

    path  kind  N  hash  margin

kind is 0 (difference), 1 (average) or 2 (perceptual); hash is a string of '0' and '1'; margin
is the smallest distance of a compared value from the value it was compared with, so a margin
near 0 means a bit that rounding could flip.
"""
import math
import sys

import numpy as np
from PIL import Image


def gray(path):
    rgb = np.asarray(Image.open(path).convert("RGB"), dtype=np.float64)
    return 0.3 * rgb[:, :, 0] + 0.59 * rgb[:, :, 1] + 0.11 * rgb[:, :, 2]


def bits(flags):
    return "".join("1" if f else "0" for f in flags)


def difference_hash(g, n):
    # Row-major values in rows of n + 1; value i against value i + n.
    seq = g.reshape(-1)
    left, right = seq[: n * n], seq[n : n * n + n]
    return bits(left > right), float(np.min(np.abs(left - right)))


def average_hash(g):
    seq = g.reshape(-1)
    mean = seq.sum() / g.shape[0] / g.shape[1]
    return bits(seq > mean), float(np.min(np.abs(seq - mean)))


def dct_matrix(n):
    k = np.empty((n, n))
    for i in range(n):
        scale = math.sqrt((1.0 if i == 0 else 2.0) / n)
        for j in range(n):
            k[i, j] = scale * math.cos((j + 0.5) * math.pi * i / n)
    return k


def perceptual_hash(g, n):
    k = dct_matrix(n)
    d = k @ g @ k.T
    h = n // 2
    block = d[:h, :h].reshape(-1)
    mean = block.sum() / h / h
    return bits(block > mean), float(np.min(np.abs(block - mean)))


def main(paths):
    for path in paths:
        g = gray(path)
        rows, cols = g.shape
        if cols == rows + 1:
            results = [(0, difference_hash(g, rows))]
        elif cols == rows:
            results = [(1, average_hash(g)), (2, perceptual_hash(g, rows))]
        else:
            sys.exit(f"{path}: {cols}x{rows} is no sampling size")
        for kind, (hash_, margin) in results:
            print(f"{path}\t{kind}\t{rows}\t{hash_}\t{margin:.9g}")


if __name__ == "__main__":
    main(sys.argv[1:])
