#!/usr/bin/env python3
"""Times vexalo_linediff against GNU diff --minimal and git diff --no-index on generated file pairs.

Usage: linediff_peers.py [BUILD_DIR] [--runs N]
Each tool runs as a whole process; the table shows the median wall time, the peak resident memory
(from /usr/bin/time), the number of changed lines and the time as a ratio of diff --minimal.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def source_lines(rng, count):
    lines = []
    for i in range(count):
        if i % 7 == 6:
            lines.append("}")
        elif i % 11 == 10:
            lines.append("")
        else:
            lines.append('    value_%d = compute(%d, "%s");' % (i, rng.randrange(1000), "x" * rng.randrange(30)))
    return lines


def edited(rng, lines, share):
    """Changes share of the lines: mostly replaced, some deleted, some new lines inserted."""
    out = []
    for i, line in enumerate(lines):
        if rng.random() >= share:
            out.append(line)
            continue
        kind = rng.random()
        if kind < 0.6:
            out.append("    changed_%d = other(%d);" % (i, rng.randrange(1000)))
        elif kind < 0.8:
            out.append(line)
            out.append("    inserted_%d();" % i)
        # else: deleted
    return out


def write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))


def run(argv):
    """Runs argv once; returns (wall seconds, stdout bytes)."""
    start = time.perf_counter()
    proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if proc.returncode not in (0, 1):
        raise RuntimeError("%s failed with %d" % (argv[0], proc.returncode))
    return wall, proc.stdout


def peak_kib(argv):
    """Peak resident memory of one run, as GNU time measures it (a child's own rusage would include
    the memory of the forked Python process)."""
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    return int(proc.stderr.strip().splitlines()[-1])


def changed_lines(tool, out):
    count = 0
    for line in out.split(b"\n"):
        if tool.startswith("git"):
            if (line.startswith(b"+") and not line.startswith(b"+++")) or \
                    (line.startswith(b"-") and not line.startswith(b"---")):
                count += 1
        elif line.startswith(b"<") or line.startswith(b">"):
            count += 1
    return count


def main():
    args = sys.argv[1:]
    runs = 7
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    build = args[0] if args else os.path.join(HERE, "..", "build")
    vexalo = os.path.join(build, "bench", "vexalo_linediff")
    if not os.access(vexalo, os.X_OK):
        sys.exit("no %s: build first" % vexalo)

    rng = random.Random(20240611)
    with tempfile.TemporaryDirectory(prefix="linediff-peers-") as tmp:
        pairs = []
        for count, share in ((100000, 0.01), (20000, 0.10)):
            base = source_lines(rng, count)
            name = "%dk lines, %d%% changed" % (count // 1000, round(share * 100))
            left = os.path.join(tmp, "%d-left.txt" % count)
            right = os.path.join(tmp, "%d-right.txt" % count)
            write(left, base)
            write(right, edited(rng, base, share))
            pairs.append((name, left, right))

        tools = [
            ("diff --minimal", lambda l, r: ["diff", "--minimal", l, r]),
            ("vexalo Myers", lambda l, r: [vexalo, l, r]),
            ("vexalo Patience", lambda l, r: [vexalo, "--patience", l, r]),
            ("git diff", lambda l, r: ["git", "diff", "--no-index", "--no-color", "--no-ext-diff", l, r]),
            ("git diff --patience", lambda l, r: ["git", "diff", "--no-index", "--no-color", "--no-ext-diff",
                                                  "--patience", l, r]),
        ]
        for name, left, right in pairs:
            print("%s (median of %d runs)" % (name, runs))
            print("  %-20s %10s %10s %9s %12s" % ("tool", "time ms", "peak MiB", "changed", "vs diff"))
            reference = None
            for tool, argv in tools:
                walls = []
                out = b""
                for _ in range(runs):
                    wall, out = run(argv(left, right))
                    walls.append(wall)
                peak = peak_kib(argv(left, right))
                median = statistics.median(walls)
                if reference is None:
                    reference = median
                print("  %-20s %10.1f %10.1f %9d %11.2fx" % (tool, median * 1000, peak / 1024.0,
                                                            changed_lines(tool, out), median / reference))
            print()

        # The Myers trace at its largest: 3000 distinct lines against their reversal pair up completely,
        # so the search runs all 2000 rounds before it gives up (distance 5998).
        left = os.path.join(tmp, "reversed-left.txt")
        right = os.path.join(tmp, "reversed-right.txt")
        lines = ["line %d" % i for i in range(3000)]
        write(left, lines)
        write(right, lines[::-1])
        full = peak_kib([vexalo, left, right])
        same = peak_kib([vexalo, left, left])
        print("Myers trace, 3000 lines against their reversal (2000 rounds): peak RSS %.1f MiB, "
              "%.1f MiB above the same file against itself" % (full / 1024.0, (full - same) / 1024.0))

if __name__ == "__main__":
    main()
