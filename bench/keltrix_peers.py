#!/usr/bin/env python3
"""Times keltrix path normalisation and ReplaceAll beside Python's ntpath.normpath and bytes.replace.

Usage: keltrix_peers.py [BUILD_DIR] [--runs N]
Both sides work on the same generated data; each time covers the operation only (not reading the data). The
table shows the median of N runs and Python's time as a multiple of keltrix's.
"""
import ntpath
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

NAMES = ["src", "include", "a", "b", "build", "Release", "x64", "docs", "node_modules", "lib", "..", ".",
         "very_long_folder_name", "file.txt", "main.cpp", "image.png"]
ROOTS = ["", "/", "D:/", "C:\\", "\\\\server\\share\\"]
SEPARATORS = ["/", "\\", "//"]


def paths(rng, count):
    out = []
    for _ in range(count):
        parts = [rng.choice(NAMES) for _ in range(rng.randint(2, 9))]
        text = rng.choice(ROOTS) + parts[0]
        for part in parts[1:]:
            text += rng.choice(SEPARATORS) + part
        out.append(text)
    return out


def text_of(rng, size):
    words = [b"alpha", b"beta", b"gamma", b"needle", b"delta", b"epsilon", b"zeta", b"eta", b"theta", b"iota"]
    chunk = b" ".join(rng.choice(words) for _ in range(100000)) + b"\n"
    return (chunk * (size // len(chunk) + 1))[:size]


def median_of(runs, fn):
    return statistics.median(fn() for _ in range(runs))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = 3
    if "--runs" in sys.argv:
        runs = int(sys.argv[sys.argv.index("--runs") + 1])
        args = [a for a in args if a != str(runs)]
    build = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
    program = os.path.join(build, "bench", "keltrix_bench")
    rng = random.Random(7)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        path_list = paths(rng, 1000000)
        path_file = os.path.join(tmp, "paths.txt")
        with open(path_file, "w", newline="\n") as f:
            f.write("\n".join(path_list) + "\n")

        def run_ours(*cmd):
            out = subprocess.run([program, *cmd], check=True, capture_output=True, text=True).stdout
            return float(out.split()[0])

        def python_normpath():
            start = time.perf_counter()
            for p in path_list:
                ntpath.normpath(p)
            return time.perf_counter() - start

        rows.append(("normalise 1,000,000 paths", median_of(runs, lambda: run_ours("normalize", path_file)),
                     "ntpath.normpath", median_of(runs, python_normpath)))

        data = text_of(rng, 100 * 1000 * 1000)
        text_file = os.path.join(tmp, "text.txt")
        with open(text_file, "wb") as f:
            f.write(data)
        for find, repl in ((b"needle", b"pin"), (b"gamma", b"GAMMA"), (b"needle", b"longer needle"), (b"a", b"aa")):
            def python_replace():
                start = time.perf_counter()
                data.replace(find, repl)
                return time.perf_counter() - start
            label = "ReplaceAll 100 MB, %s -> %s (%d hits)" % (find.decode(), repl.decode(), data.count(find))
            rows.append((label, median_of(runs, lambda: run_ours("replace", text_file, find.decode(), repl.decode())),
                         "bytes.replace", median_of(runs, python_replace)))

    print("| case | keltrix | Python | peer | Python / keltrix |")
    print("|---|---|---|---|---|")
    for label, ours, peer, theirs in rows:
        print("| %s | %.3f s | %.3f s | %s | %.1fx |" % (label, ours, theirs, peer, theirs / ours))


if __name__ == "__main__":
    main()
