#pragma once

// Independent tools as oracles: Python's os and hashlib, coreutils' sha256sum.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace keltrixtest {

// Runs python3 -c code with the arguments; its standard output, or a null array when it failed.
inline QByteArray python(const QString& code, const QStringList& args = {})
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), code} + args);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("python3 failed: %s", process.readAllStandardError().constData());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The first line python prints for one argument.
inline QString pythonLine(const QString& code, const std::string& arg)
{
    return QString::fromUtf8(python(code, QStringList{QString::fromStdString(arg)})).trimmed();
}

// sha256sum's digest of a file (64 hexadecimal digits), or an empty text.
inline std::string sha256sum(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("sha256sum"), QStringList{QStringLiteral("-b"), QString::fromStdString(path)});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return std::string();
    return process.readAllStandardOutput().left(64).toStdString();
}

} // namespace keltrixtest
