#!/usr/bin/python3
"""table_align_oracle.py DIR SEED: writes a seeded pair of CSV tables DIR/left.csv and DIR/right.csv
and, in DIR/expected.json, their alignment under every option combination, read with the standard
csv module: {"h1k0w1c0": {"headers": [...], "headerDiffers": [...], "pairs": [[l, r, [cols]], ...]}}."""
import csv, json, os, random, sys

out, seed = sys.argv[1], int(sys.argv[2])
rnd = random.Random(seed)
COLS = 4

def value():
    pool = ['x', 'Y', 'zz', ' pad ', 'a,b', 'semi;colon', 'two\nlines', 'say "hi"', '', '  ', '表格', 'Mixed Case']
    return rnd.choice(pool) + (str(rnd.randrange(5)) if rnd.random() < 0.5 else '')

def variant(text):
    r = rnd.random()
    if r < 0.3:
        return text.upper() if text != text.upper() else text.lower()
    if r < 0.6:
        return ' ' + text + '\t'
    return value()

keys = ['k%d' % i for i in range(12)] + ['', ' ']
header = ['id', 'name', 'Amount', 'note']
left = [header]
for _ in range(rnd.randrange(0, 40)):
    row = [rnd.choice(keys)] + [value() for _ in range(COLS - 1)]
    if rnd.random() < 0.15:
        row = row[:rnd.randrange(1, COLS)]
    left.append(row)
right = [[variant(h) if rnd.random() < 0.2 else h for h in header]] + [list(r) for r in left[1:]]
for row in right[1:]:
    for i in range(len(row)):
        if rnd.random() < 0.1:
            row[i] = variant(row[i])
    if rnd.random() < 0.05:
        row.append(value())
body = right[1:]
rnd.shuffle(body) if rnd.random() < 0.5 else None
body = [r for r in body if rnd.random() > 0.1]
for _ in range(rnd.randrange(0, 5)):
    body.insert(rnd.randrange(len(body) + 1), [rnd.choice(keys)] + [value() for _ in range(COLS - 1)])
right = [right[0]] + body
if rnd.random() < 0.1:
    right.insert(rnd.randrange(1, len(right) + 1), [])

def write(name, rows):
    with open(os.path.join(out, name), 'w', newline='', encoding='utf-8') as f:
        csv.writer(f, lineterminator='\n').writerows(rows)

def read(name):
    with open(os.path.join(out, name), newline='', encoding='utf-8') as f:
        rows = [list(r) for r in csv.reader(f)]
    while rows and not any(c.strip() for c in rows[-1]):
        rows.pop()
    for r in rows:
        while r and not r[-1].strip():
            r.pop()
    return rows

write('left.csv', left)
write('right.csv', right)
L, R = read('left.csv'), read('right.csv')

def cell(row, i):
    return row[i] if i < len(row) else ''

def equal(a, b, w, c):
    if w:
        a, b = a.strip(), b.strip()
    if c:
        a, b = a.lower(), b.lower()
    return a == b

def align(h, k, w, c):
    ncol = max([1] + [len(r) for r in L + R])
    ls = 1 if h and L else 0
    rs = 1 if h and R else 0
    def pair(li, ri):
        lc = L[li] if li is not None else []
        rc = R[ri] if ri is not None else []
        diff = [i for i in range(ncol) if not equal(cell(lc, i), cell(rc, i), w, c)]
        return [0 if li is None else li + 1, 0 if ri is None else ri + 1, diff]
    headers, flags = [], []
    if h:
        rh = R[0] if R else []
        headers = list(L[0]) if L else []
        while len(headers) < ncol:
            i = len(headers)
            headers.append(rh[i] if i < len(rh) else str(i + 1))
        flags = [not equal(headers[i], cell(rh, i), w, c) for i in range(ncol)]
    pairs = []
    if k < 0:
        m, n = len(L) - ls, len(R) - rs
        for i in range(max(m, n)):
            pairs.append(pair(ls + i if i < m else None, rs + i if i < n else None))
    else:
        key = lambda r: cell(r, k).strip().lower() if c else cell(r, k).strip()
        first = {}
        for j in range(rs, len(R)):
            first.setdefault(key(R[j]), j)
        used = set()
        for i in range(ls, len(L)):
            j = first.get(key(L[i]))
            if j is not None and j not in used:
                used.add(j)
                pairs.append(pair(i, j))
            else:
                pairs.append(pair(i, None))
        for j in range(rs, len(R)):
            if j not in used:
                pairs.append(pair(None, j))
    return {'headers': headers, 'headerDiffers': flags, 'pairs': pairs}

expected = {}
for h in (0, 1):
    for k in ([-1] + list(range(COLS)) if h else [-1]):
        for w in (0, 1):
            for c in (0, 1):
                expected['h%dk%dw%dc%d' % (h, k, w, c)] = align(h, k, w, c)
with open(os.path.join(out, 'expected.json'), 'w', encoding='utf-8') as f:
    json.dump(expected, f, ensure_ascii=False)
