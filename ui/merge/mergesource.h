#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexalo {

// One input of a three-way merge as loadMergeSource read it.
struct MergeSource {
    QStringList lines;                          // split at LF; a final line end gives a last empty line
    QString codecName = QStringLiteral("UTF-8");
    QByteArray bom;                             // the byte-order mark the file began with, if any
    bool hadCrlf = false;                       // the file held at least one CR LF
    bool readOk = false;                        // the file could be opened
    QString errorText;                          // why not
    qint64 lossyByte = -1;                      // first byte that re-encoding does not give back; -1: exact
};

// Reads path: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE), else UTF-8 when valid, else GB18030;
// every CR LF and lone CR becomes LF.
MergeSource loadMergeSource(const QString& path);

// The lines of an LF-only text: split at LF keeping empty parts; an empty text has none.
QStringList mergeLines(const QString& text);

} // namespace vexalo
