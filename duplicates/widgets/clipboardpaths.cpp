/*
 * Writes file-list paths as clipboard lines and reads pasted lines back as the paths not yet
 * listed.
 */
#include "duplicates/widgets/clipboardpaths.h"

#include <QSet>

namespace vexalo::dupdetect {

QString clipboardTextOfPaths(const QStringList& paths)
{
    QString text;
    for (const QString& path : paths)
        text += path + QStringLiteral("\r\n");
    return text;
}

QStringList newPastedPaths(const QString& text, const QStringList& known)
{
    QSet<QString> seen(known.cbegin(), known.cend());
    QStringList added;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Trimming also removes the CR that splitting at LF leaves, without which CR LF text would
        // never match known.
        const QString path = line.trimmed();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        added << path;
    }
    return added;
}

} // namespace vexalo::dupdetect
