/*
 * Trims the line and tests its start against fixed markers; since trimming strips the space after
 * a bare REM, that is compared whole.
 */
#include "ui/text/commentline.h"

namespace vexalo {

bool isCommentLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    for (const char* marker : {"//", "#", "--", ";", "/*", "*/", "<!--"}) {
        if (t.startsWith(QLatin1String(marker)))
            return true;
    }
    return t.startsWith(QLatin1String("REM "), Qt::CaseInsensitive) || t == QLatin1String("REM");
}

} // namespace vexalo
