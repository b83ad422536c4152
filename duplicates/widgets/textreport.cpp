/*
 * Builds the text of a report on text pairs and proposes a file name for it; both functions only
 * return strings and leave saving to the caller.
 */
#include "duplicates/widgets/textreport.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace vexalo::dupdetect {

QString textPairReport(const QVector<DuplicateTextPair>& pairs)
{
    const QString similarity =
        QCoreApplication::translate("vexalo::dupdetect::DuplicateTextResultViewer", " — 相似度:");
    const QString line = QCoreApplication::translate("vexalo::dupdetect::DuplicateTextResultViewer", ": 行");
    const QString crlf = QStringLiteral("\r\n");
    const QString rule = QString(59, QChar(0x2014));
    QString text;
    for (int i = 0; i < pairs.size(); ++i) {
        const DuplicateTextPair& p = pairs.at(i);
        // Format 'g' drops trailing zeros, so 0.5 is written as 0.5.
        text += QLatin1Char('#') + QString::number(i + 1) + similarity + QString::number(p.similarity, 'g', 15) + crlf;
        text += p.fileA + line + QString::number(p.lineA);
        // With lineA 12, a reservedA of 3 gives "12(3)" and 0 gives "12"; reservedB is written
        // even when 0, as in "40:0".
        if (p.reservedA > 0)
            text += QLatin1Char('(') + QString::number(p.reservedA) + QLatin1Char(')');
        text += crlf;
        text += p.textA + crlf;
        text += p.fileB + line + QString::number(p.lineB) + QLatin1Char(':') + QString::number(p.reservedB) + crlf;
        text += p.textB + crlf;
        text += rule + crlf;
    }
    return text;
}

QString proposedReportName(const QString& windowTitle)
{
    QString name = windowTitle;
    // Must run before the replacement below, which would turn the star into "_": "a *" becomes
    // "a.txt", not "a _.txt".
    if (name.endsWith(QLatin1String(" *")))
        name.chop(2);
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.replace(reserved, QStringLiteral("_"));
    return name + QStringLiteral(".txt");
}

} // namespace vexalo::dupdetect
