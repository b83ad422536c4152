/*
 * Stores registry-style values in a per-user INI file through QSettings. Each call opens its own
 * QSettings object, whose destructor writes out pending changes.
 */
#include "platform/registry.h"

#include <QSettings>

namespace vexalo {
namespace {

// For example, "Software\App" with an empty name gives "Software/App/Default"; the backslashes are
// replaced because QSettings separates groups with '/'.
QString settingsKey(const QString& keyPath, const QString& name)
{
    QString group = keyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString valueName = (name.isEmpty() || name == QLatin1String(".")) ? QStringLiteral("Default") : name;
    return group + QLatin1Char('/') + valueName;
}

} // namespace

QVariant Registry::value(const QString& keyPath, const QString& name, const QVariant& defaultValue)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
    return store.value(settingsKey(keyPath, name), defaultValue);
}

void Registry::setValue(const QString& keyPath, const QString& name, const QVariant& value)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexalo"), QStringLiteral("Registry"));
    store.setValue(settingsKey(keyPath, name), value);
}

} // namespace vexalo
