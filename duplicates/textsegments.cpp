/*
 * Turns the files of a run into what gets compared or excluded: text segments with their file and
 * line, figure images, and exclusion material. Each file is read as text and then takes one of two
 * ways, through the .qzm parser or through a split at separators. Everything is appended in list
 * order, so the order of the files decides the order of the results.
 */
#include "duplicates/textsegments.h"

#include "duplicates/qzmdocument.h"
#include "duplicates/textfile.h"
#include "duplicates/textsplit.h"

namespace vexalo::dupdetect {

void splitPlainTextItems(const QString& text, const QString& path, QVector<DuplicateTextPair>& items)
{
    const QString separators = QStringLiteral("\u3002\t");
    const int size = text.size();
    int line = 0;
    int start = 0;
    // i runs one past the end so that the last line, which has no break after it, is flushed by
    // the same code.
    for (int i = 0; i <= size; ++i) {
        const bool end = i == size;
        if (!end && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
            continue;
        for (const QString& piece : splitAny(text.mid(start, i - start), separators)) {
            if (piece.trimmed().isEmpty())
                continue;
            DuplicateTextPair item;
            item.textA = piece;
            item.lineA = line;
            item.fileA = path;
            items.append(item);
        }
        if (!end && text.at(i) == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
        ++line;
    }
}

void collectTextItems(const QStringList& files, int textMinLen, QVector<DuplicateTextPair>& items,
                      QStringList& images)
{
    for (const QString& path : files) {
        const QString text = readTextFile(path);
        if (isQzmPath(path)) {
            const QzmDocument document = parseQzmDocument(path, text);
            items += qzmTextItems(document, textMinLen, path);
            images += document.figureImages;
        } else {
            splitPlainTextItems(text, path, items);
        }
    }
}

ExclusionData collectExclusions(const QStringList& textFiles, const QStringList& images, int textMinLen)
{
    ExclusionData data;
    data.images = images;
    for (const QString& path : textFiles) {
        const QString text = readTextFile(path);
        // The whole decoded file goes in, .qzm source included, before any splitting.
        data.text += text;
        if (isQzmPath(path)) {
            const QzmDocument document = parseQzmDocument(path, text);
            data.sentences += qzmExclusionTexts(document, textMinLen);
            data.images += document.figureImages;
        } else {
            data.sentences += splitAny(text, QStringLiteral("\u3002\n\r\t"));
        }
    }
    return data;
}

} // namespace vexalo::dupdetect
