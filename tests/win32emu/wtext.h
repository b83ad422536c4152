#pragma once

#include "win32emu/types.h"

#include <QString>
#include <QStringList>
#include <vector>

// Conversions between the UTF-16 strings of the Qt-free code and QString, for tests.
inline win32emu::WString w(const QString& text)
{
    return text.toStdU16String();
}

inline QString q(const win32emu::WString& text)
{
    return QString::fromStdU16String(text);
}

inline QStringList q(const std::vector<win32emu::WString>& list)
{
    QStringList out;
    for (const auto& item : list)
        out << q(item);
    return out;
}
