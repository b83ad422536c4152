/*
 * Compares paths as cleaned text without touching the disk: "a/./b" equals "a/b", but a link
 * differs from its target.
 */
#include "platform/pathcompare.h"

#include <QDir>

namespace vexalo {

Qt::CaseSensitivity pathCaseSensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), pathCaseSensitivity()) == 0;
}

} // namespace vexalo
