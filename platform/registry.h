#pragma once

#include <QString>
#include <QVariant>

namespace vexalo {

// Values that Windows keeps in its registry, kept here in a file of the user's configuration folder
// ($XDG_CONFIG_HOME/Vexalo/Registry.ini): the key path is the group ("\" becomes "/"), the value
// name the key, and a key's default value (name "" or ".") the key "Default".
class Registry {
public:
    // The value, or defaultValue when it is absent.
    static QVariant value(const QString& keyPath, const QString& name, const QVariant& defaultValue = QVariant());
    static void setValue(const QString& keyPath, const QString& name, const QVariant& value);
};

} // namespace vexalo
