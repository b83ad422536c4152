/*
 * Stores a pair of compared paths as one line of UTF-8 text, reads it back, and decides how the
 * pair can be opened. Writing does not check the paths, so unstorableSessionPath has to be asked
 * first. Reading yields a pair whose ok flag must be tested before its paths go to
 * planSessionOpen.
 */
#include "ui/shell/sessionfile.h"

#include "core/datasource/wholefile.h"
#include "ui/shell/sessiontextfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vexalo {

namespace {

const QString kExtension = QStringLiteral(".vxlsession");
const QChar kSeparator = QLatin1Char('|');

// The file is one line split at the separator: either inside a path would cut it wrongly.
bool storable(const QString& path)
{
    return !path.contains(kSeparator) && !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

} // namespace

QString sessionFileName(const QString& chosen)
{
    // The test is case-sensitive, so a name ending in ".VXLSESSION" gets the extension added
    // again.
    return chosen.endsWith(kExtension) ? chosen : chosen + kExtension;
}

// An empty result means both paths can be stored; the left one is reported first if neither can.
QString unstorableSessionPath(const QString& left, const QString& right)
{
    if (!storable(left))
        return left;
    if (!storable(right))
        return right;
    return QString();
}

QString sessionFileLine(const QString& left, const QString& right)
{
    return left + kSeparator + right + QLatin1Char('\n');
}

bool writeSessionFile(const QString& path, const QString& left, const QString& right)
{
    return writeUtf8TextFile(path, sessionFileLine(left, right));
}

SessionFilePair parseSessionLine(const QString& line)
{
    SessionFilePair pair;
    // Empty parts are kept so that "|b" still gives an empty left path and ok set. Parts after the
    // second are ignored.
    const QStringList parts = line.split(kSeparator, Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return pair;
    pair.ok = true;
    pair.left = parts.at(0);
    pair.right = parts.at(1);
    return pair;
}

SessionFilePair readSessionFile(const QString& path)
{
    QFile file;
    if (!openRegularFile(&file, path))
        return SessionFilePair();
    // Text mode can be set only on an open device, so this follows the opening; it turns CRLF into
    // a plain line feed.
    file.setTextModeEnabled(true);
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return parseSessionLine(in.readLine());
}

SessionOpenPlan planSessionOpen(const QString& left, const QString& right)
{
    SessionOpenPlan plan;
    if (left.isEmpty() && right.isEmpty())
        return plan;
    // The left path is checked first, so it is the one reported when both are missing. An empty
    // path is not treated as missing.
    for (const QString& path : {left, right}) {
        if (!path.isEmpty() && !QFileInfo::exists(path)) {
            plan.kind = SessionOpenKind::Missing;
            plan.missingPath = path;
            return plan;
        }
    }
    const auto folderOrEmpty = [](const QString& path) { return path.isEmpty() || QFileInfo(path).isDir(); };
    // A folder with an empty other side still counts as Folders; a file on either side gives
    // Paths.
    plan.kind = folderOrEmpty(left) && folderOrEmpty(right) ? SessionOpenKind::Folders : SessionOpenKind::Paths;
    return plan;
}

} // namespace vexalo
