/*
 * Keeps a bounded newest-first path list, either as a plain value or read from and written back to
 * the settings.
 */
#include "ui/shell/pathhistory.h"

#include "platform/settingskeys.h"

namespace vexalo {

QStringList pushRecentPath(QStringList list, const QString& path, int limit)
{
    // Removing first avoids a duplicate: a, b with b pushed becomes b, a.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > limit)
        list.removeLast();
    return list;
}

QStringList pushRecentPathSetting(const QString& key, const QString& path, int limit)
{
    QSettings settings = openSettings();
    const QStringList list = pushRecentPath(settings.value(key).toStringList(), path, limit);
    settings.setValue(key, list);
    return list;
}

} // namespace vexalo
