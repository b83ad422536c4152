#!/usr/bin/env python3
"""Times the Explorer extension's menu query through its host program: a fresh host process per
run asks for the menu of one file with a remembered left side (two entries, two pictures) 50
times; the first query of a run decodes and scales the pictures (cold), the others take them
from the cache (warm).

    bench/shellext_menu.py [BUILD_DIR] [RUNS]     (defaults: build, 30)"""

import os
import statistics
import subprocess
import sys
import tempfile

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
host = os.path.join(build, "shellext", "VexaloShellHost")
library = os.path.abspath(os.path.join(build, "shellext", "VexaloShellExt64.so"))

with tempfile.TemporaryDirectory() as root:
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, "config"), VX_EMU_SM_CXSMICON="24")
    left, right = os.path.join(root, "left.txt"), os.path.join(root, "right.txt")
    for p in (left, right):
        with open(p, "w") as f:
            f.write("x\n")
    os.makedirs(os.path.join(root, "config", "Vexalo"))
    with open(os.path.join(root, "config", "Vexalo", "Vexalo.conf"), "w") as f:
        f.write("[shell]\npendingLeft=%s\n" % left)
    subprocess.run([host, "register", library], env=env, check=True, stdout=subprocess.DEVNULL)
    cold, warm = [], []
    for _ in range(runs):
        out = subprocess.run([host, "menu", "--repeat", "50", "--time", right], env=env, check=True,
                             capture_output=True, text=True).stdout
        assert "QueryContextMenu 0x00000002" in out, out
        times = [int(line.split()[1]) for line in out.splitlines() if line.startswith("query-us ")]
        cold.append(times[0])
        warm.extend(times[1:])

print("menu query, 2 entries with 24x24 pictures, %d runs" % runs)
print("  cold (first, decodes): median %.3f ms, max %.3f ms" % (statistics.median(cold) / 1000, max(cold) / 1000))
print("  warm (cached):         median %.3f ms, max %.3f ms" % (statistics.median(warm) / 1000, max(warm) / 1000))
