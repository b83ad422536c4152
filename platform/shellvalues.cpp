/*
 * Keeps the shell values in the program's settings; each function opens the settings anew, so no
 * state lives between calls, and only setPendingLeft reports whether its write reached the
 * storage.
 */
#include "platform/shellvalues.h"

#include "platform/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vexalo {

bool setPendingLeft(const QString& path, QString* errorText)
{
    QSettings settings = openSettings();
    if (path.isEmpty())
        settings.remove(settingkeys::shellPendingLeft.key());
    else  // another process reads the value later, from another working folder
        settings.setValue(settingkeys::shellPendingLeft.key(), QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Writes the change out now. Without this the write would wait, and status() would be asked
    // before a failure could show.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (errorText)
        *errorText = settings.fileName();
    return false;
}

QString readPendingLeft()
{
    QSettings settings = openSettings();
    return settings.value(settingkeys::shellPendingLeft.key()).toString();
}

void clearPendingLeft()
{
    QSettings settings = openSettings();
    settings.remove(settingkeys::shellPendingLeft.key());
}

void writeAppPathSetting()
{
    QSettings settings = openSettings();
    settings.setValue(settingkeys::shellAppPath.key(), QCoreApplication::applicationFilePath());
}

} // namespace vexalo
