#!/usr/bin/env python3
"""Writes the small PDF fixtures of this folder: one page, Helvetica with WinAnsiEncoding, one
content stream each (zlib Flate, raw deflate or uncompressed)."""
import os
import zlib

CONTENT = (b"BT /F1 12 Tf 14 TL 72 720 Td (Hello \\(world\\)) Tj\n"
           b"0 -20 Td [(Hel) 20 (lo) 40 ( again)] TJ\n"
           b"0 -20 Td (Line) Tj 30 0 Td (two) Tj\n"
           b"-30 -20 Td (caf\\351 au lait, na\\357ve r\\351sum\\351) Tj\n"
           b"T* <4865782074657874> Tj\n"
           b"T* (Quote) Tj ET\n")


def pdf(content, flate):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >>"
        b" /Contents 5 0 R >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    filt = b" /Filter /FlateDecode" if flate else b""
    objects.append(b"<< /Length %d%s >>\nstream\n" % (len(content), filt) + content + b"\nendstream")
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def raw_deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


here = os.path.dirname(os.path.abspath(__file__))
fixtures = {
    "flate.pdf": pdf(zlib.compress(CONTENT, 9), True),
    "rawdeflate.pdf": pdf(raw_deflate(CONTENT), True),
    "plain.pdf": pdf(CONTENT, False),
}
for name, data in fixtures.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
