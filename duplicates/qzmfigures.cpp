/*
 * Resolves the argument of a figure line to image paths and appends them to the document's
 * figureImages. addFigureReferences tries the argument as one reference, then the text after its
 * first white space, and only then splits it into a name and references, so paths with spaces are
 * found before the split would break them. resolveQzmReference returns existing files only,
 * whereas resolveFigureImage goes on to guess from the figure's name and ends with a path that may
 * not exist. Results therefore depend on the files present at the time of the call.
 */
#include "duplicates/qzmfigures.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <QRegularExpression>

namespace vexalo::dupdetect {
namespace {

// The order is a priority: firstFigureFile stops at the first match, so with both pump.png and
// pump.svg in a folder the png is taken.
const QStringList& figureSuffixes()
{
    static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("svg"),
                                      QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("vsd"),
                                      QStringLiteral("vsdx")};
    return suffixes;
}

// The first existing file dir/name.s for the figure suffixes s, cleaned; empty when none exists.
QString firstFigureFile(const QString& dir, const QString& name)
{
    for (const QString& s : figureSuffixes()) {
        const QString candidate = QDir::cleanPath(QDir(dir).filePath(name + QLatin1Char('.') + s));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QString inFolder(const QString& folder, const QString& reference)
{
    return QFileInfo(reference).isRelative() ? QDir(folder).filePath(reference) : reference;
}

} // namespace

QString resolveQzmReference(const QString& folder, const QString& reference)
{
    QString r = reference.trimmed();
    if (r.isEmpty())
        return QString();
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (r.size() > 1 && r.startsWith(QLatin1Char('"')) && r.endsWith(QLatin1Char('"')))
        r = r.mid(1, r.size() - 2);
    const bool rooted = r.startsWith(QLatin1Char('/')) || r.startsWith(QLatin1Char('\\'));
    QStringList candidates;
    if (QFileInfo(r).isRelative()) {
        candidates << QDir(folder).filePath(r);
        // The added dot makes the path relative: "/img/a.png" becomes "./img/a.png". Without it
        // QDir::filePath would return a path it sees as absolute unchanged and ignore the folder.
        if (rooted)
            candidates << QDir(folder).filePath(QLatin1Char('.') + r);
    } else {
        // The absolute path goes first, so an existing file there wins over one of the same name
        // below the folder.
        candidates << r;
#if !defined(Q_OS_WIN)
        // Documents written on Windows mean the document's folder by a leading '/'.
        if (rooted)
            candidates << QDir(folder).filePath(QLatin1Char('.') + r);
#endif
    }
    for (const QString& candidate : qAsConst(candidates)) {
        const QString cleaned = QDir::cleanPath(candidate);
        // Directories fail this test; a reference naming a folder comes back empty, which lets
        // resolveFigureImage look inside that folder.
        if (QFileInfo(cleaned).isFile())
            return cleaned;
    }
    return QString();
}

QString resolveFigureImage(const QString& folder, const QString& reference, const QString& name)
{
    const QString r = reference.trimmed();
    const QString direct = resolveQzmReference(folder, r);
    if (!direct.isEmpty())
        return direct;
    const QString base = inFolder(folder, r);
    if (!name.isEmpty() && QFileInfo(base).isDir()) {
        const QString found = firstFigureFile(base, name);
        if (!found.isEmpty())
            return found;
    }
    if (!name.isEmpty()) {
        // With the name "pump", "img/.png" is tried as "img/pump.png"; the next block does the
        // same for a backslash.
        if (r.contains(QLatin1String("/."))) {
            const QString filled = QString(r).replace(QLatin1String("/."), QLatin1Char('/') + name + QLatin1Char('.'));
            const QString found = resolveQzmReference(folder, filled);
            if (!found.isEmpty())
                return found;
        }
        if (r.contains(QLatin1String("\\."))) {
            const QString filled =
                QString(r).replace(QLatin1String("\\."), QLatin1Char('\\') + name + QLatin1Char('.'));
            const QString found = resolveQzmReference(folder, filled);
            if (!found.isEmpty())
                return found;
        }
        // The document's folder is searched before the reference's own: for "img/old.png" and
        // "pump", pump.png beside the document beats img/pump.png.
        QString found = firstFigureFile(folder, name);
        if (!found.isEmpty())
            return found;
        const QString d = QFileInfo(r).path();
        const QString searchFolder =
            d.isEmpty() || d == QLatin1String(".") ? folder : QDir(folder).filePath(d);
        found = firstFigureFile(searchFolder, name);
        if (!found.isEmpty())
            return found;
    }
    return QDir::cleanPath(inFolder(folder, r));
}

void addFigureReferences(const QString& line, const QString& folder, QzmDocument& document)
{
    const QString t = line.trimmed();
    // "@figure" also begins with "@fig", so the longer form is tested first; skipping just 4
    // characters would leave "ure" in the argument.
    const int skip = t.startsWith(QLatin1String("@figure"), Qt::CaseInsensitive) ? 7 : 4;
    const QString argument = t.mid(skip).trimmed();
    if (argument.isEmpty())
        return;
    const QString whole = resolveQzmReference(folder, argument);
    if (!whole.isEmpty()) {
        document.figureImages << whole;
        return;
    }
    const auto space = std::find_if(argument.begin(), argument.end(), [](QChar c) { return c.isSpace(); });
    if (space != argument.end()) {
        // For "P1 my pump.png" this tries "my pump.png", space included.
        const QString reference = argument.mid(int(space - argument.begin()) + 1).trimmed();
        const QString found = reference.isEmpty() ? QString() : resolveQzmReference(folder, reference);
        if (!found.isEmpty()) {
            document.figureImages << found;
            return;
        }
    }
    static const QRegularExpression separators(QStringLiteral("[\\s;\uFF1B]+"));
    // Skipping empty parts lets a trailing semicolon pass unnoticed. An argument of semicolons
    // alone gives no parts, so neither branch below adds an image.
    const QStringList parts = argument.split(separators, Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        const QString found = resolveFigureImage(folder, parts.first(), QString());
        if (!found.isEmpty())
            document.figureImages << found;
        return;
    }
    // "P1 a.png;b.png" resolves a.png and b.png, each with the name P1. If both are missing and
    // fall back to the same P1.png, that path is appended twice.
    for (int k = 1; k < parts.size(); ++k) {
        const QString found = resolveFigureImage(folder, parts.at(k), parts.first());
        if (!found.isEmpty())
            document.figureImages << found;
    }
}

} // namespace vexalo::dupdetect
