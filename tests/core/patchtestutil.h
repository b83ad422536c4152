/*
 * Lets a patch test build a folder tree, run a command-line program on it and compare trees by
 * content. A test takes a new folder from CaseFolders, fills it through writeFile or copyTree, and
 * hands it to runTool as the working folder. Two snapshots, one per tree, then go to
 * treeDifference. Snapshots hold files only, so a folder without files shows up neither in a copy
 * nor in a comparison.
 */
#pragma once

// Small file and process helpers shared by the patch tests.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace patchtest {

// A fresh folder per test case, all below one temporary folder.
class CaseFolders {
public:
    bool isValid() const { return m_tmp.isValid(); }
    QString next(const QString& leaf = QString())
    {
        // The count goes up before it is used, so the first folder is case1, and with the leaf
        // "src" the result is case1/src. The number keeps two cases with the same leaf apart.
        QString dir = m_tmp.filePath(QStringLiteral("case%1").arg(++m_count));
        if (!leaf.isEmpty())
            dir += QLatin1Char('/') + leaf;
        QDir().mkpath(dir);
        return dir;
    }

private:
    QTemporaryDir m_tmp;
    int m_count = 0;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too, not just a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An empty result stands for an empty file as well as for one that can't be opened.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under dir (hidden ones too) with its bytes, by relative path.
inline QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    const QDir base(dir);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        files.insert(base.relativeFilePath(p), readFile(p));
    }
    return files;
}

// Empty when the two snapshots are equal, else the paths that differ.
inline QString treeDifference(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
{
    QStringList diffs;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()))
            diffs << QStringLiteral("only first: ") + it.key();
        else if (b.value(it.key()) != it.value())
            diffs << QStringLiteral("differs: ") + it.key();
    }
    for (auto it = b.cbegin(); it != b.cend(); ++it) {
        if (!a.contains(it.key()))
            diffs << QStringLiteral("only second: ") + it.key();
    }
    return diffs.join(QLatin1Char('\n'));
}

inline bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QMap<QString, QByteArray> files = snapshot(from);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!writeFile(to + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    return true;
}

struct ToolRun {
    int exitCode = -1;
    QByteArray output;  // standard output and error
};

inline ToolRun runTool(const QString& program, const QStringList& args, const QString& workDir,
                       const QByteArray& input = QByteArray())
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun run;
    if (!p.waitForStarted())
        return run;
    if (!input.isEmpty())
        p.write(input);
    // A program that reads its input to the end would otherwise keep waiting, and the next call
    // has no time limit.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // A crash gives -1, as a failed start does; exitCode() has a meaning only after a normal exit.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = p.readAll();
    return run;
}

} // namespace patchtest
