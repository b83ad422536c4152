/*
 * Turns the decoded text of a document into segments tagged by kind plus a list of figure images,
 * then selects the segments that enter a comparison. parseQzmDocument walks the lines once,
 * carrying one flag for an open comment and one for an open block, and hands heading lines to
 * addHeading and figure lines to addFigureReferences; both append to the same QzmDocument.
 * qzmTextItems and qzmExclusionTexts filter the finished segments through the one predicate taken,
 * so a change there moves both selections together.
 */
#include "duplicates/qzmdocument.h"

#include "duplicates/qzmfigures.h"
#include "duplicates/textsplit.h"

#include <QFileInfo>

#include <algorithm>

namespace vexalo::dupdetect {
namespace {

bool startsWithAny(const QString& t, const QStringList& prefixes, Qt::CaseSensitivity cs)
{
    for (const QString& p : prefixes) {
        if (t.startsWith(p, cs))
            return true;
    }
    return false;
}

// Compared as prefixes, so "@class Motor" opens a block too. "@startuml" does not begin with
// "@uml", which is why a start form needs its own entry.
const QStringList& blockTags()
{
    static const QStringList tags{
        QStringLiteral("@visio"),   QStringLiteral("@startvisio"),   QStringLiteral("@uml"),
        QStringLiteral("@startuml"), QStringLiteral("@mermaid"),     QStringLiteral("@startmermaid"),
        QStringLiteral("@drawio"),  QStringLiteral("@startdrawio"),  QStringLiteral("@dot"),
        QStringLiteral("@startdot"), QStringLiteral("@table"),       QStringLiteral("@math"),
        QStringLiteral("@script"),  QStringLiteral("@class"),        QStringLiteral("@database"),
        QStringLiteral("@test"),    QStringLiteral("@tabtest"),      QStringLiteral("@checktest")};
    return tags;
}

// Both lists match by prefix without a word boundary: "#levels" counts as a directive and gives no
// heading, while "# level" is a heading because of the space.
bool isDirective(const QString& t)
{
    static const QStringList words{QStringLiteral("#import"), QStringLiteral("#include"),
                                   QStringLiteral("#replace"), QStringLiteral("#level")};
    static const QStringList marks{QStringLiteral("#>"), QStringLiteral("#<"), QStringLiteral("#="),
                                   QStringLiteral("#|")};
    return startsWithAny(t, words, Qt::CaseInsensitive) || startsWithAny(t, marks, Qt::CaseSensitive);
}

// The name and second field of a heading line t (which begins with '#').
void addHeading(const QString& t, int line, QzmDocument& document)
{
    int hashes = 0;
    while (hashes < t.size() && t.at(hashes) == QLatin1Char('#'))
        ++hashes;
    QString h = t.mid(hashes).trimmed();
    static const QStringList markers{QStringLiteral("//$module"), QStringLiteral("$module"), QStringLiteral("$test")};
    static const QStringList editMarkers{QStringLiteral("$stdEnableNameEdit"), QStringLiteral("$stdDisableNameEdit"),
                                         QStringLiteral("$stdEnableContentEdit"),
                                         QStringLiteral("$stdDisableContentEdit")};
    // The first marker in list order wins, so "//$module" must stand before "$module"; otherwise
    // the shorter one would match and leave "//" in the name.
    const auto marker = std::find_if(markers.begin(), markers.end(), [&](const QString& m) { return h.contains(m); });
    if (marker != markers.end()) {
        h.remove(*marker);
    } else {
        // Reached only when no module or test marker was found. Emptying h leaves both fields
        // empty, so the line adds no segment.
        for (const QString& m : editMarkers) {
            if (h.contains(m)) {
                h.clear();
                break;
            }
        }
    }
    const QStringList fields = splitAny(h, QStringLiteral("\t"));
    const QString name = fields.value(0).trimmed();
    const QString second = fields.value(1).trimmed();
    if (!name.isEmpty())
        document.segments.append({1, name, line});
    if (!second.isEmpty())
        document.segments.append({2, second, line});
}

bool taken(const QzmSegment& segment, int textMinLen)
{
    if (segment.text.trimmed().isEmpty())
        return false;
    // The limit is strict and counts surrounding white space: with textMinLen 5, four letters
    // after two spaces have length 6 and pass.
    return segment.kind == 1 || segment.text.size() > textMinLen;
}

} // namespace

bool isQzmPath(const QString& path)
{
    return QFileInfo(path).suffix().contains(QLatin1String("qzm"), Qt::CaseInsensitive);
}

QzmDocument parseQzmDocument(const QString& path, const QString& text)
{
    QzmDocument document;
    const QString folder = QFileInfo(path).absolutePath();
    bool inComment = false;
    bool inBlock = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        // Body sentences are cut from line, not from the trimmed t, so a carriage return left here
        // would end up in the text and count towards its length.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (inComment) {
            if (t.contains(QLatin1String("*/")))
                inComment = false;
        } else if (t.startsWith(QLatin1String("/*"))) {
            if (!t.contains(QLatin1String("*/")))
                inComment = true;
        } else if (inBlock) {
            // An "@end" line closes the block whichever tag opened it; blocks do not nest.
            if (t.startsWith(QLatin1String("@end"), Qt::CaseInsensitive))
                inBlock = false;
        } else if (t.isEmpty() || t.startsWith(QLatin1String("//"))) {
        } else if (t.startsWith(QLatin1String("@fig"), Qt::CaseInsensitive)) {
            // Has to precede the general '@' branch, which would drop figure lines.
            addFigureReferences(t, folder, document);
        } else if (t.startsWith(QLatin1Char('@'))) {
            if (startsWithAny(t, blockTags(), Qt::CaseInsensitive))
                inBlock = true;
        } else if (t.startsWith(QLatin1Char('#'))) {
            if (!isDirective(t))
                addHeading(t, n, document);
        } else {
            // Pieces of one source line share its number n and keep their outer spaces.
            for (const QString& piece : splitAny(line, QStringLiteral("\u3002"))) {
                if (!piece.trimmed().isEmpty())
                    document.segments.append({0, piece, n});
            }
        }
    }
    return document;
}

QVector<DuplicateTextPair> qzmTextItems(const QzmDocument& document, int textMinLen, const QString& path)
{
    QVector<DuplicateTextPair> items;
    for (const QzmSegment& segment : document.segments) {
        if (!taken(segment, textMinLen))
            continue;
        DuplicateTextPair item;
        item.textA = segment.text.trimmed();
        item.lineA = segment.line;
        item.fileA = path;
        items.append(item);
    }
    return items;
}

QStringList qzmExclusionTexts(const QzmDocument& document, int textMinLen)
{
    QStringList texts;
    for (const QzmSegment& segment : document.segments) {
        if (taken(segment, textMinLen))
            texts << segment.text;
    }
    return texts;
}

} // namespace vexalo::dupdetect
