#pragma once

// Generated tree pairs with names that are not UTF-8, paths longer than PATH_MAX and links, for
// checking the folder engines against independent tools.

#include "tests/core/rawtree.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>

namespace bytetrees {

inline QByteArray randomBytes(QRandomGenerator& rng, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = char(rng.bounded(256));
    return data;
}

// Fills left and right (byte paths of existing folders) with a pair of trees: equal files, files
// that differ, one-sided files and folders, names that are not UTF-8 next to the names a lossy
// decoding would turn them into, one chain of folders longer than PATH_MAX when `deep` is set,
// and links to a file that both sides hold alike (a link on both sides, or on one side only).
// Nothing is a folder on one side and a file on the other.
inline void generate(QRandomGenerator& rng, const QByteArray& left, const QByteArray& right, bool deep)
{
    static const QList<QByteArray> stems{"f", "n\xff", "n\xfe", "n\xef\xbf\xbd", "d\xff", "y\xef\xbf\xbd.txt",
                                         "y\xff.txt", "\xe5\x90\x8d", "caf\xe9", ".hidden", "with space"};
    const QByteArray shared = randomBytes(rng, 300);
    QList<QByteArray> folders{QByteArray()};
    if (deep)
        folders << rawtree::longFolder(4500, 'l');
    for (int f = 1; f < 4; ++f)
        folders << QByteArray("sub") + char('\xf0' + f) + "/k" + QByteArray::number(f);
    for (const QByteArray& folder : folders) {
        const QByteArray prefix = folder.isEmpty() ? QByteArray() : folder + '/';
        rawtree::put(left, prefix + "target", shared);
        rawtree::put(right, prefix + "target", shared);
        for (int i = 0; i < stems.size(); ++i) {
            const QByteArray name = prefix + stems[i] + QByteArray::number(int(rng.bounded(3)));
            const int size = int(rng.bounded(1, 2000));
            switch (rng.bounded(7)) {
            case 0: {
                const QByteArray same = randomBytes(rng, size);
                rawtree::put(left, name, same);
                rawtree::put(right, name, same);
                break;
            }
            case 1:
                rawtree::put(left, name, randomBytes(rng, size));
                rawtree::put(right, name, randomBytes(rng, size));
                break;
            case 2: rawtree::put(left, name, randomBytes(rng, size)); break;
            case 3: rawtree::put(right, name, randomBytes(rng, size)); break;
            case 4:
                rawtree::put(left, name + "/inner", randomBytes(rng, size));
                rawtree::put(right, name + "/inner", randomBytes(rng, size));
                break;
            case 5:
                rawtree::link(left, name, "target");
                rawtree::link(right, name, "target");
                break;
            default: rawtree::link(rng.bounded(2) ? left : right, name, "target"); break;
            }
        }
    }
}

// Runs a tool; its standard output, or nothing when it could not run.
inline QByteArray run(const QString& program, const QStringList& args, int* exitCode = nullptr,
                      const QString& workingDirectory = QString())
{
    QProcess p;
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return {};
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

} // namespace bytetrees
