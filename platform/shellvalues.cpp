#include "platform/shellvalues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vexalo {
namespace {

const QString pendingLeftKey = QStringLiteral("shell/pendingLeft");

} // namespace

bool setPendingLeft(const QString& path, QString* errorText)
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    if (path.isEmpty())
        settings.remove(pendingLeftKey);
    else  // another process reads the value later, from another working folder
        settings.setValue(pendingLeftKey, QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (errorText)
        *errorText = settings.fileName();
    return false;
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

void writeAppPathSetting()
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    settings.setValue(QStringLiteral("shell/appPath"), QCoreApplication::applicationFilePath());
}

} // namespace vexalo
