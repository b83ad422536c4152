/*
 * Builds a throwaway folder tree for the takeover tests, with a program files folder and an
 * application folder side by side. The constructor points the ProgramFiles variable and the
 * program folder at that tree and the destructor clears both, so only one fixture should be alive
 * at a time. Tests fill the tree through write and the install methods built on it, and compare
 * files through read and hash.
 */
#pragma once

#include "platform/programdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Tortoise program folders under a fake ProgramFiles and the main program's folder holding the
// built adaptor, for the takeover tests.
class TortoiseFixture {
public:
    TortoiseFixture()
    {
        m_programFiles = m_root.path() + QStringLiteral("/pf");
        m_app = m_root.path() + QStringLiteral("/app");
        QDir().mkpath(m_programFiles);
        QDir().mkpath(m_app);
        qputenv("ProgramFiles", QFile::encodeName(m_programFiles));
        // Keeps a value from the surrounding environment from leading a lookup out of the
        // temporary tree.
        qunsetenv("ProgramFiles(x86)");
        vexalo::setProgramDirForTesting(m_app);
    }
    ~TortoiseFixture()
    {
        vexalo::setProgramDirForTesting(QString());
        qunsetenv("ProgramFiles");
    }

    QString root() const { return m_root.path(); }
    QString app() const { return m_app; }
    QString svnBin() const { return m_programFiles + QStringLiteral("/TortoiseSVN/bin"); }
    QString gitBin() const { return m_programFiles + QStringLiteral("/TortoiseGit/bin"); }
    QString shim() const { return m_app + QStringLiteral("/VexaloShim"); }

    static void write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions mode = defaultMode())
    {
        QDir().mkpath(QFileInfo(path).path());
        // Unlinking first means a link at path is replaced rather than written through.
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
        f.close();
        // Set last, because mode may lack the write permission that the open above needs.
        QVERIFY(QFile::setPermissions(path, mode));
    }
    // A missing file and an empty one both give an empty array, so hash returns the digest of no
    // bytes for either.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray hash(const QString& path)
    {
        return QCryptographicHash::hash(read(path), QCryptographicHash::Sha256).toHex();
    }
    static QFileDevice::Permissions defaultMode()
    {
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
               | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    }
    // The version lets a test tell an updated viewer by content or hash: TortoiseMerge.exe with 2
    // gives "genuine TortoiseMerge.exe version 2" and a newline.
    static QByteArray viewerBytes(const QString& name, int version = 1)
    {
        return "genuine " + name.toUtf8() + " version " + QByteArray::number(version) + '\n';
    }

    // The built adaptor as the main program ships it.
    void installShim(const QByteArray& extra = QByteArray())
    {
        // With extra the installed shim differs from the built one by its tail only.
        QByteArray bytes = read(QStringLiteral(SHIM_PROGRAM));
        QVERIFY(!bytes.isEmpty());
        write(shim(), bytes + extra);
    }
    // Every viewer of TortoiseSVN (and TortoiseGit when asked) in its bin folder.
    void installViewers(bool git = true, int version = 1)
    {
        for (const char* name : {"TortoiseMerge.exe", "TortoiseIDiff.exe", "TortoiseUDiff.exe"})
            write(svnBin() + QLatin1Char('/') + QLatin1String(name), viewerBytes(QLatin1String(name), version));
        if (!git)
            return;
        for (const char* name : {"TortoiseGitMerge.exe", "TortoiseGitIDiff.exe", "TortoiseGitUDiff.exe"})
            write(gitBin() + QLatin1Char('/') + QLatin1String(name), viewerBytes(QLatin1String(name), version));
    }

private:
    QTemporaryDir m_root;
    QString m_programFiles;
    QString m_app;
};
