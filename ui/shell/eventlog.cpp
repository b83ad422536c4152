/*
 * Adds a time-stamped line to the event log and trims the list to its limit.
 */
#include "ui/shell/eventlog.h"

namespace vexalo {

void appendEventLine(QStringList& log, const QTime& time, const QString& message)
{
    log << QStringLiteral("[%1] %2").arg(time.toString(QStringLiteral("hh:mm:ss")), message);
    if (log.size() > eventLogLimit)
        log.removeFirst();
}

} // namespace vexalo
