#!/usr/bin/env python3
"""Times keltrix's SHA-256 of a file beside sha256sum, and RemoveTree beside rm -rf.

Usage: keltrix_system_peers.py [BUILD_DIR] [--size-mib N] [--files N] [--runs N] [--work DIR]
The digest runs on one file of random bytes (1 GiB by default), read from the page cache by both sides after a
warm-up read; every digest must equal sha256sum's. RemoveTree and rm -rf each remove a fresh copy of the same
tree (100,000 files by default, 1,000 per folder). The table shows the median of N runs.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command):
    start = time.perf_counter()
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return time.perf_counter() - start, out


def make_tree(root, files, per_folder):
    os.makedirs(root)
    for i in range(files):
        folder = os.path.join(root, "d%04d" % (i // per_folder))
        if i % per_folder == 0:
            os.makedirs(folder)
        with open(os.path.join(folder, "f%06d.txt" % i), "wb") as f:
            f.write(b"x" * (i % 100))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    bench = os.path.join(args.build, "bench", "keltrix_bench")
    if not os.path.exists(bench):
        sys.exit("no %s: build the project first" % bench)
    cpu = open("/proc/cpuinfo").read()
    print("CPU SHA extensions (sha_ni): %s" % ("yes" if " sha_ni" in cpu else "no"))

    with tempfile.TemporaryDirectory(dir=args.work) as work:
        data = os.path.join(work, "data.bin")
        with open(data, "wb") as f:
            for _ in range(args.size_mib):
                f.write(os.urandom(1 << 20))
        expected = subprocess.run(["sha256sum", data], check=True, capture_output=True, text=True).stdout.split()[0]
        rows = []
        for name, command in [("sha256sum", ["sha256sum", data]), ("keltrix getFileInfoData", [bench, "digest", data]),
                              ("keltrix portable", [bench, "digest-portable", data])]:
            times = []
            for _ in range(args.runs):
                took, out = timed(command)
                digest = out.split()[0] if name == "sha256sum" else out.split()[1]
                if digest != expected:
                    sys.exit("%s gave %s, sha256sum %s" % (name, digest, expected))
                times.append(took)
            rows.append((name, statistics.median(times)))
        os.remove(data)
        print("SHA-256 of %d MiB (same digest everywhere):" % args.size_mib)
        for name, t in rows:
            print("  %-26s %7.3f s  %7.0f MiB/s" % (name, t, args.size_mib / t))

        template = os.path.join(work, "template")
        make_tree(template, args.files, 1000)
        rows = []
        for name, command in [("rm -rf", ["rm", "-rf"]), ("keltrix RemoveTree", [bench, "removetree"])]:
            times = []
            for run in range(args.runs):
                tree = os.path.join(work, "tree%d" % run)
                subprocess.run(["cp", "-a", template, tree], check=True)
                subprocess.run(["sync"], check=True)
                took, _ = timed(command + [tree])
                if os.path.lexists(tree):
                    sys.exit("%s left %s" % (name, tree))
                times.append(took)
            rows.append((name, statistics.median(times)))
        shutil.rmtree(template)
        print("Removing a tree of %d files in %d folders:" % (args.files, (args.files + 999) // 1000))
        for name, t in rows:
            print("  %-26s %7.3f s" % (name, t))


if __name__ == "__main__":
    main()
