#pragma once

#include <QStandardPaths>
#include <QString>

// Debian's python3 first: the one scripts/setup.sh installs NumPy and Pillow for.
inline QString debianPython()
{
    const QString p = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return p.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : p;
}
