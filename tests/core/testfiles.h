#pragma once

// Whole-file reads and writes for the tests; a fixture that cannot be read or written ends the test.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

inline void writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

namespace testfiles {

// Writes a file, its folders included; with a valid time, also sets its modification time.
inline void put(const QString& path, const QByteArray& data, const QDateTime& time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeTestFile(path, data);
    if (time.isValid()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(time, QFileDevice::FileModificationTime))
            qFatal("cannot set the time of %s", qPrintable(path));
    }
}

// The content of a file, or "<missing>" when it cannot be opened (for checking that it is gone).
inline QByteArray get(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace testfiles
