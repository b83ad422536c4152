#!/usr/bin/env python3
"""Times the unified-diff mode of vexalo against diff -u and git diff --no-index, and the windowless
start-up (--version, --cli) against the smallest QApplication program.

Usage: unifieddiff_peers.py [BUILD_DIR] [--runs N] [--callgrind]
Every tool writes its diff to a file. Runs of the tools are interleaved, so that a change of load on a
shared machine hits all of them; the table shows median wall times, the peak resident memory (from
/usr/bin/time) and the ratio to diff -u. With --callgrind the instructions of one run of each are
counted as well (steadier than wall time on a busy machine). All processes run on Qt's offscreen
platform, the one vexalo picks for itself without a display.
"""
import importlib.util
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("linediff_peers", os.path.join(HERE, "linediff_peers.py"))
peers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(peers)


def long_lines(rng, size):
    """Source-like lines of about 200 bytes, size bytes in all."""
    lines, total, i = [], 0, 0
    while total < size:
        line = "    record_%d = {%s};" % (i, ", ".join("%d" % rng.randrange(10 ** 6) for _ in range(24)))
        lines.append(line)
        total += len(line) + 1
        i += 1
    return lines


def wall(argv, out):
    with open(out, "wb") as f:
        start = time.perf_counter()
        proc = subprocess.run(argv, stdout=f, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
    if proc.returncode not in (0, 1):
        raise RuntimeError("%s failed with %d" % (" ".join(argv), proc.returncode))
    return elapsed


def peak_kib(argv):
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    return int(proc.stderr.strip().splitlines()[-1])


def instructions(argv, tmp):
    out = os.path.join(tmp, "callgrind.out")
    proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in proc.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip())
    return 0


def table(title, tools, runs, tmp, callgrind):
    print("%s (median of %d interleaved runs)" % (title, runs))
    print("  %-22s %9s %9s %8s %s" % ("tool", "wall ms", "peak MiB", "ratio", "instructions" if callgrind else ""))
    times = {name: [] for name, _ in tools}
    for _ in range(runs):
        for name, argv in tools:
            times[name].append(wall(argv, os.path.join(tmp, "out.txt")))
    reference = statistics.median(times[tools[0][0]])
    for name, argv in tools:
        median = statistics.median(times[name])
        extra = "%.1fM" % (instructions(argv, tmp) / 1e6) if callgrind else ""
        print("  %-22s %9.1f %9.1f %7.2fx %s" % (name, median * 1000, peak_kib(argv) / 1024.0,
                                                 median / reference, extra))
    print()


def main():
    args = sys.argv[1:]
    runs = 11
    callgrind = "--callgrind" in args
    if callgrind:
        args.remove("--callgrind")
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    build = args[0] if args else os.path.join(HERE, "..", "build")
    vexalo = os.path.join(build, "main", "vexalo")
    baseline = os.path.join(build, "bench", "vexalo_startup_baseline")
    for program in (vexalo, baseline):
        if not os.access(program, os.X_OK):
            sys.exit("no %s: build first" % program)
    os.environ["QT_QPA_PLATFORM"] = "offscreen"

    rng = random.Random(20240612)
    with tempfile.TemporaryDirectory(prefix="unifieddiff-peers-") as tmp:
        os.environ.setdefault("XDG_RUNTIME_DIR", tmp)
        os.chmod(tmp, 0o700)
        pairs = []
        for count, share in ((100000, 0.01), (1000000, 0.001), (20000, 0.30)):
            base = peers.source_lines(rng, count)
            pairs.append(("%dk lines, %g%% changed" % (count // 1000, share * 100), base,
                          peers.edited(rng, base, share)))
        base = long_lines(rng, 50 * 1000 * 1000)
        pairs.append(("50 MB of 200-byte lines, 0.1% changed", base, peers.edited(rng, base, 0.001)))

        for name, left_lines, right_lines in pairs:
            left = os.path.join(tmp, "left.txt")
            right = os.path.join(tmp, "right.txt")
            peers.write(left, left_lines)
            peers.write(right, right_lines)
            patch = os.path.join(tmp, "vexalo.diff")
            tools = [
                ("diff -u", ["diff", "-u", left, right]),
                ("vexalo unified diff", [vexalo, "/createunifieddiff", "/origfile:" + left,
                                         "/modifiedfile:" + right, "/outfile:" + patch]),
                ("git diff --no-index", ["git", "diff", "--no-index", "--no-color", "--no-ext-diff", left, right]),
            ]
            table(name, tools, runs, tmp, callgrind)

        table("Windowless start-up", [
            ("QApplication baseline", [baseline]),
            ("vexalo --version", [vexalo, "--version"]),
            ("vexalo --cli", [vexalo, "--cli"]),
        ], max(runs, 31), tmp, callgrind)


if __name__ == "__main__":
    main()
