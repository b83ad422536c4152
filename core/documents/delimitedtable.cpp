/*
 * Reads delimited text in three separate steps: decoding to a string with LF line ends, guessing
 * the delimiter, and splitting into rows of cells. The parser ends a row at LF alone, so text from
 * elsewhere needs its line ends converted first. Cells are not trimmed, and rows may differ in
 * length.
 */
#include "core/documents/delimitedtable.h"

#include "core/datasource/wholefile.h"

#include <QTextCodec>

namespace vexalo {

bool readTableText(const QString& path, QString* text)
{
    // Cleared before the read, so a failure leaves an empty text and not the caller's old one.
    text->clear();
    // Binary mode: CR handling happens after decoding, so UTF-16 and lone CR line ends survive.
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return false;
    *text = decodeTableText(bytes);
    return true;
}

QString decodeTableText(const QByteArray& bytes)
{
    QString text;
    // A missing byte reads as 0, which fits neither UTF-16 mark, so input shorter than two bytes
    // goes on to the UTF-8 branch.
    const auto b0 = static_cast<uchar>(bytes.size() > 0 ? bytes.at(0) : 0);
    const auto b1 = static_cast<uchar>(bytes.size() > 1 ? bytes.at(1) : 0);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
        // The codec reads the byte-order mark, takes the byte order from it and drops it.
        text = QTextCodec::codecForName("UTF-16")->toUnicode(bytes);
    } else {
        // Decoding does not fail on bad input but substitutes characters; the state is what
        // reveals that this happened.
        QTextCodec::ConverterState state;
        text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        // A sequence cut off at the end is invalid too (the state would otherwise swallow it).
        if ((state.invalidChars > 0 || state.remainingChars > 0) && !bytes.contains('\0'))
            text = QTextCodec::codecForName("GB18030")->toUnicode(bytes);
    }
    // Pairs go first; otherwise each CRLF would turn into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QChar detectDelimiter(const QString& text)
{
    static const QChar candidates[] = {QLatin1Char(','), QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char('|')};
    const QStringRef head = text.leftRef(200000);
    const QVector<QStringRef> lines = head.split(QLatin1Char('\n'));
    const int lineCount = qMin(lines.size(), 30);

    QChar best = QLatin1Char(',');
    qint64 bestScore = -1;
    for (const QChar candidate : candidates) {
        qint64 consistent = 0;
        qint64 counted = 0;
        int previous = -1;
        for (int i = 0; i < lineCount; ++i) {
            const QStringRef& line = lines.at(i);
            // Blank lines and lines without the candidate neither help nor hurt its score.
            if (line.trimmed().isEmpty())
                continue;
            const int c = line.count(candidate);
            if (c == 0)
                continue;
            // Each line is compared with the last one that had the candidate, and the first such
            // line counts as consistent.
            if (previous < 0 || c == previous)
                ++consistent;
            previous = c;
            ++counted;
        }
        if (counted == 0)
            continue;
        // Consistency outweighs frequency: comma counts of 2, 2, 3 give 2 consistent of 3 lines,
        // so 2003, against 1001 for a tab on a single line.
        const qint64 score = consistent * 1000 + counted;
        // A tie keeps the earlier candidate, so the order of the array is a ranking.
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

// One scan with a single state flag. The line a,"b ""c"", d" gives the cells a and b "c", d.
TableRows parseDelimited(const QString& text, QChar delimiter)
{
    TableRows rows;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    const QChar quote = QLatin1Char('"');
    const QChar lf = QLatin1Char('\n');
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end) {
        if (inQuotes) {
            // Copy the run up to the next quote in one step.
            const QChar* q = p;
            while (q < end && *q != quote)
                ++q;
            cell.append(p, static_cast<int>(q - p));
            // An unclosed quote runs to the end of the text; what was gathered becomes the last
            // cell.
            if (q == end)
                break;
            if (q + 1 < end && q[1] == quote) {
                cell.append(quote);
                p = q + 2;
            } else {
                inQuotes = false;
                p = q + 1;
            }
            continue;
        }
        const QChar* q = p;
        while (q < end && *q != quote && *q != delimiter && *q != lf)
            ++q;
        cell.append(p, static_cast<int>(q - p));
        if (q == end)
            break;
        // The cell is not cleared here, so ab"c,d"e reads as the one cell abc,de.
        if (*q == quote) {
            inQuotes = true;
        } else if (*q == delimiter) {
            row.append(cell);
            cell.clear();
        } else {
            // An empty line therefore gives a row with one empty cell.
            row.append(cell);
            cell.clear();
            rows.append(row);
            row.clear();
        }
        p = q + 1;
    }
    // Flushes a last row that has no LF. After a final LF both cell and row are empty, so no extra
    // row appears.
    if (!cell.isEmpty()) {
        row.append(cell);
        rows.append(row);
    } else if (!row.isEmpty()) {
        // The text ended right after a delimiter: "a," has two cells, the second one empty.
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace vexalo
