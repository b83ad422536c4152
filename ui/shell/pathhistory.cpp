#include "ui/shell/pathhistory.h"

#include <QSettings>

namespace vexalo {

QStringList pushRecentPath(QStringList list, const QString& path, int limit)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > limit)
        list.removeLast();
    return list;
}

QStringList pushRecentPathSetting(const QString& key, const QString& path, int limit)
{
    QSettings settings(QStringLiteral("Vexalo"), QStringLiteral("Vexalo"));
    const QStringList list = pushRecentPath(settings.value(key).toStringList(), path, limit);
    settings.setValue(key, list);
    return list;
}

} // namespace vexalo
