#pragma once

#include "duplicates/records.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo::dupdetect {

// One piece of text of a marked-up document: kind 0 a sentence of body text, 1 the name of a
// heading line, 2 the second field of a heading line; line is the 0-based source line.
struct QzmSegment {
    int kind = 0;
    QString text;
    int line = 0;

    bool operator==(const QzmSegment& o) const { return kind == o.kind && text == o.text && line == o.line; }
};

// What a marked-up document holds for duplicate detection, in source order. The figure images may
// name files that do not exist.
struct QzmDocument {
    QVector<QzmSegment> segments;
    QStringList figureImages;
};

// True when the suffix QFileInfo reports contains "qzm" in any case ("a.QZM", "a.xqzm").
bool isQzmPath(const QString& path);

// Reads the decoded text of the document at path: comments, directives, skipped blocks and
// figure lines carry no text; relative figure references are resolved in the document's folder.
// Never fails.
QzmDocument parseQzmDocument(const QString& path, const QString& text);

// The segments that take part in a comparison, trimmed: body sentences and second heading fields
// longer than textMinLen (untrimmed length), heading names of any length.
QVector<DuplicateTextPair> qzmTextItems(const QzmDocument& document, int textMinLen, const QString& path);

// The same selection, untrimmed, as exclusion sentences.
QStringList qzmExclusionTexts(const QzmDocument& document, int textMinLen);

} // namespace vexalo::dupdetect
