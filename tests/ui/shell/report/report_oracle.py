#!/usr/bin/env python3
"""report_oracle.py strict|chromium FILE: the structure of an HTML report as JSON on stdout.

strict:   the file is parsed by html5lib in strict mode; any parse error is printed as
          {"error": "..."}.
chromium: headless Chromium loads the file and dumps its DOM, which html5lib then reads.

The structure: title, h1, the texts of the counter chips and notes, the number of details
elements, each summary's name, the ids of the anchors, the name and relative path of each
table row, the texts of the navigation links and the texts of the side-by-side cells."""
import json
import os
import subprocess
import sys
import tempfile

import html5lib


def text_of(element):
    return ''.join(element.itertext())


def classes(element):
    return element.get('class', '').split()


def structure(root):
    out = {}
    title = root.find('.//title')
    out['title'] = text_of(title) if title is not None else None
    h1 = root.find('.//h1')
    out['h1'] = text_of(h1) if h1 is not None else None
    out['chips'] = [text_of(s) for d in root.iter('div') if 'chips' in classes(d) for s in d.findall('span')]
    out['notes'] = [text_of(d) for d in root.iter('div') if 'note' in classes(d)]
    out['cards'] = [text_of(d) for d in root.iter('div') if classes(d) == ['card']]
    out['details'] = len(list(root.iter('details')))
    out['openDetails'] = len([d for d in root.iter('details') if d.get('open') is not None])
    # A summary is "name <span class=tag>word</span>[　+a -b]": the name is the text before the tag.
    summaries = []
    for s in root.iter('summary'):
        tag = s.find('span')
        summaries.append({'name': (s.text or '')[:-1] if (s.text or '').endswith(' ') else (s.text or ''),
                          'status': text_of(tag) if tag is not None else '',
                          'counts': ''.join(text_of(x) for x in s.findall('span')[1:])})
    out['summaries'] = summaries
    out['anchors'] = [d.get('id') for d in root.iter('div') if 'anchor' in classes(d)]
    rows = []
    for table in root.iter('table'):
        for tr in table.iter('tr'):
            tds = tr.findall('td')
            if not tds:
                continue
            first = tds[0]
            lead = first.text or ''
            path = first.find('div')
            rows.append({'dir': 'drow' in classes(tr), 'name': lead[2:] if len(lead) >= 2 else lead,
                         'path': text_of(path) if path is not None else '',
                         'status': text_of(tds[1]), 'left': text_of(tds[2]), 'right': text_of(tds[3])})
    out['rows'] = rows
    out['nav'] = [text_of(a) for a in root.iter('a')]
    out['navTargets'] = [a.get('href') for a in root.iter('a')]
    cells = []
    for diff in root.iter('div'):
        if 'diff' not in classes(diff):
            continue
        for ln in diff.iter('div'):
            if 'ln' not in classes(ln):
                continue
            row = []
            for cell in ln.findall('div'):
                if 'gap' in classes(cell):
                    row.append(None)
                    continue
                spans = cell.findall('span')
                row.append({'no': text_of(spans[0]), 'text': text_of(spans[1]),
                            'class': [c for c in classes(cell) if c != 'cell'], 'style': cell.get('style', ''),
                            'marks': [[m.get('class'), text_of(m)] for m in spans[1].findall('span')]})
            cells.append(row)
    out['cells'] = cells
    out['pre'] = [text_of(p) for p in root.iter('pre')]
    out['legend'] = [text_of(s) for d in root.iter('div') if 'legend' in classes(d) for s in d.findall('span')]
    return out


def parse(data, strict):
    parser = html5lib.HTMLParser(strict=strict, namespaceHTMLElements=False)
    return parser.parse(data)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == 'strict':
        with open(path, 'rb') as f:
            data = f.read()
        try:
            root = parse(data, True)
        except Exception as e:  # html5lib.html5parser.ParseError and friends
            print(json.dumps({'error': '%s: %s' % (type(e).__name__, e)}))
            return 0
        print(json.dumps(structure(root), ensure_ascii=False))
        return 0
    profile = tempfile.mkdtemp(prefix='chromium-')
    browser = os.environ.get('VX_CHROMIUM', 'chromium')
    run = subprocess.run([browser, '--headless', '--no-sandbox', '--disable-gpu', '--user-data-dir=' + profile,
                          '--dump-dom', 'file://' + os.path.abspath(path)],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120)
    if run.returncode != 0 or not run.stdout:
        print(json.dumps({'error': 'chromium exit %d' % run.returncode}))
        return 0
    print(json.dumps(structure(parse(run.stdout.decode('utf-8'), False)), ensure_ascii=False))
    return 0


if __name__ == '__main__':
    sys.exit(main())
