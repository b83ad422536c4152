#pragma once

#include <QByteArray>
#include <QString>

namespace vexalo {

// Text of a PDF read from its own content streams (Flate streams inflated with the run-time zlib,
// others scanned as they are), one entry per stream with text, joined with LF. Stops after the
// stream whose text takes the whole past 64 Mi characters, and before the Flate stream that would
// pass 128 MiB inflated in all or 262,144 inflated streams.
QString scanPdfStreams(const QByteArray& pdf);

// Text shown by the operators of one content stream (Tj, TJ, ', ", Td, TD, Tm, ET, T*); stops
// once the text passes 8,388,608 characters.
QString pdfContentText(const QByteArray& stream);

// Reads the literal string whose "(" is at `pos` into `*out`; returns the position after its ")".
int parsePdfLiteralString(const QByteArray& bytes, int pos, QByteArray* out);

// A PDF string: UTF-16BE after FE FF, else UTF-8 when valid, else PDFDocEncoding.
QString decodePdfString(const QByteArray& bytes);

// Inflates a stream with the given zlib window bits, at most 64 MiB. True when the stream ended
// or produced something (a damaged stream keeps its decoded prefix).
bool inflatePdfStream(const QByteArray& data, int windowBits, QByteArray* out);
// The same with a smaller bound on the output (inflating stops once it has passed maxOutput).
bool inflatePdfStream(const QByteArray& data, int windowBits, qint64 maxOutput, QByteArray* out);

} // namespace vexalo
