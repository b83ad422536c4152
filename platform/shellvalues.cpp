#include "platform/shellvalues.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vexalo {
namespace {

const QString pendingLeftKey = QStringLiteral("shell/pendingLeft");

} // namespace

void setPendingLeft(const QString& path)
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    if (path.isEmpty()) {
        settings.remove(pendingLeftKey);
        return;
    }
    // Another process reads the value later, from another working folder.
    settings.setValue(pendingLeftKey, QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString readPendingLeft()
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    return settings.value(pendingLeftKey).toString();
}

void clearPendingLeft()
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    settings.remove(pendingLeftKey);
}

} // namespace vexalo
