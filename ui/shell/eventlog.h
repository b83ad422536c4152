#pragma once

#include <QStringList>
#include <QTime>

namespace vexalo {

// The most lines the event log keeps; the oldest go first.
constexpr int eventLogLimit = 2000;

// Appends "[hh:mm:ss] message" (message taken as it is, "%1" included) and drops the oldest line
// when the log is over its limit.
void appendEventLine(QStringList& log, const QTime& time, const QString& message);

} // namespace vexalo
