#pragma once

#include "core/text/lineends.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vexalo {

// How a text is written as bytes: what decoding a file found, and what saving it writes back.
struct TextFormat {
    QString encoding = QStringLiteral("UTF-8");  // effective name ("UTF-8", "UTF-16LE", "GB18030", ...)
    QByteArray bom;                               // the byte-order mark in front of the text, if any
    QVector<LineEnd> lineEnds;                    // the end of each line of the text it describes
    LineEnd dominantLineEnd = LineEnd::Lf;        // the end new lines take
    qint64 lossyByte = -1;  // first byte offset that re-encoding did not give back; -1: lossless

    bool lossless() const { return lossyByte < 0; }
};

// A file's bytes as the views hold them: LF-only text and its format.
struct DecodedText {
    QString text;
    TextFormat format;
};

} // namespace vexalo
