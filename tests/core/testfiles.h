#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

namespace testfiles {

// Writes a file, its folders included; with a valid time, also sets its modification time.
inline void put(const QString& path, const QByteArray& data, const QDateTime& time = QDateTime())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(data), qint64(data.size()));
    if (time.isValid())
        QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// The content of a file, or "<missing>" when it cannot be opened.
inline QByteArray get(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace testfiles
