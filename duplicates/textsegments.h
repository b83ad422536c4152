#pragma once

#include "duplicates/records.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexalo::dupdetect {

// Appends the segments of one plain text: every piece between line breaks (CR LF, LF, lone CR),
// "。" and TAB that is not blank, untrimmed, with its 0-based line.
void splitPlainTextItems(const QString& text, const QString& path, QVector<DuplicateTextPair>& items);

// Appends the segments of every file of one side to items, .qzm documents read as such (their
// segments filtered by textMinLen) and other files as plain text, and the figure images of the
// .qzm documents to images. A file that cannot be read gives no segments.
void collectTextItems(const QStringList& files, int textMinLen, QVector<DuplicateTextPair>& items,
                      QStringList& images);

// What the exclusion files contribute to a run.
struct ExclusionData {
    QStringList sentences;  // the pieces of every exclusion file, in list order
    QString text;           // the decoded exclusion files joined end to end
    QStringList images;     // the exclusion images, then the figures of the exclusion documents
};

// Reads the exclusion files: .qzm documents give their selected segments (untrimmed) as
// sentences, other files every non-empty piece between "。", LF, CR and TAB.
ExclusionData collectExclusions(const QStringList& textFiles, const QStringList& images, int textMinLen);

} // namespace vexalo::dupdetect
