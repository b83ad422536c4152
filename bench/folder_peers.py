#!/usr/bin/env python3
"""Folder mirror, first copy and compare against their peers, side by side in one run.

    python3 bench/folder_peers.py [BUILD_DIR]

Trees are generated in a temporary folder on the disk of the build folder and removed after.
Each figure is the median of three runs with warm caches; CPU time is user + system of the
process and its children. The mirror and the copy of vexalo include the flush that makes their
writes durable (syncfs); rsync and cp do not flush, so they are shown with a sync after them too.
"""
import os, random, resource, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'build')
tool = os.path.join(build, 'bench', 'vexalo_folder')
work = tempfile.mkdtemp(prefix='vexalo-folder-bench-', dir=os.path.abspath(build))


def timed(cmd, prepare=None):
    """Median wall and CPU seconds of three runs; prepare() runs untimed before each."""
    walls, cpus = [], []
    for _ in range(3):
        if prepare:
            prepare()
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(cmd, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        walls.append(time.perf_counter() - start)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return statistics.median(walls), statistics.median(cpus)


def fresh(src, dst):
    def run():
        shutil.rmtree(dst, ignore_errors=True)
        subprocess.run(['cp', '-a', src, dst], check=True)
    return run


def report(title, rows):
    print(title)
    base = rows[-1][1]
    for name, (wall, cpu) in rows:
        print(f'  {name:32s} wall {wall:7.3f} s  cpu {cpu:7.3f} s  ({wall / base[0]:.2f}x wall, '
              f'{cpu / max(base[1], 1e-9):.2f}x cpu of the last row)')


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)


rng = random.Random(14)
try:
    # Mirror: 20,000 files in 200 folders, 10 % of them changed on the left.
    left = os.path.join(work, 'm-left')
    for d in range(200):
        os.makedirs(os.path.join(left, f'd{d:03}'))
        for f in range(100):
            write(os.path.join(left, f'd{d:03}', f'f{f:03}.bin'), rng.randbytes(rng.randint(1000, 16000)))
    right = os.path.join(work, 'm-right')
    subprocess.run(['cp', '-a', left, right], check=True)
    for d in range(200):
        for f in rng.sample(range(100), 10):
            write(os.path.join(left, f'd{d:03}', f'f{f:03}.bin'), rng.randbytes(rng.randint(1000, 16000)))
    target = os.path.join(work, 'm-target')
    report('Mirror of 20,000 files, 10 % changed', [
        ('vexalo mirror (with its flush)', timed([tool, 'mirror', left, target], fresh(right, target))),
        ('rsync -r --delete; sync', timed(['sh', '-c', f'rsync -r --delete "{left}/" "{target}/" && sync'],
                                          fresh(right, target))),
        ('rsync -r --delete', timed(['rsync', '-r', '--delete', left + '/', target + '/'], fresh(right, target))),
    ])
    for p in (left, right, target):
        shutil.rmtree(p, ignore_errors=True)

    # First copy: 2 GB of 1 MiB files in 20 folders.
    src = os.path.join(work, 'c-src')
    block = rng.randbytes(1 << 20)
    for d in range(20):
        os.makedirs(os.path.join(src, f'd{d:02}'))
        for f in range(100):
            write(os.path.join(src, f'd{d:02}', f'f{f:03}.bin'), block[f:] + block[:f])
    dst = os.path.join(work, 'c-dst')
    gone = lambda: shutil.rmtree(dst, ignore_errors=True) or subprocess.run(['sync'])
    report('First copy of 2 GB in 1 MiB files', [
        ('vexalo copy (with its flush)', timed([tool, 'copy', src, dst], gone)),
        ('cp -r; sync', timed(['sh', '-c', f'cp -r "{src}" "{dst}" && sync'], gone)),
        ('cp -r', timed(['cp', '-r', src, dst], gone)),
    ])
    for p in (src, dst):
        shutil.rmtree(p, ignore_errors=True)

    # Compare: 100,000 small files in 1,000 folders, 1 % differing in content at equal size.
    left = os.path.join(work, 'k-left')
    for d in range(1000):
        os.makedirs(os.path.join(left, f'd{d:04}'))
        for f in range(100):
            write(os.path.join(left, f'd{d:04}', f'f{f:03}.txt'), rng.randbytes(rng.randint(200, 4000)))
    right = os.path.join(work, 'k-right')
    subprocess.run(['cp', '-a', left, right], check=True)
    for d in range(1000):
        p = os.path.join(right, f'd{d:04}', 'f050.txt')
        data = bytearray(open(p, 'rb').read())
        data[len(data) // 2] ^= 0xFF
        write(p, bytes(data))
    for pinned in (False, True):
        pin = ['taskset', '-c', '0'] if pinned else []
        suffix = ' (taskset -c 0)' if pinned else ''
        report('Compare of 100,000 files' + suffix, [
            ('vexalo by bytes', timed(pin + [tool, 'compare', 'bytes', left, right])),
            ('vexalo by CRC', timed(pin + [tool, 'compare', 'crc', left, right])),
            ('diff -rq', timed(pin + ['diff', '-rq', left, right])),
        ])
finally:
    shutil.rmtree(work, ignore_errors=True)
