#pragma once

// Generated side-by-side folder trees for the folder benchmarks, and the heap measure they share.

#include "core/types/compareresult.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace benchtrees {

constexpr long long kFixedTimeSec = 1600000000;

inline void writeFile(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, content.constData(), size_t(content.size())) < 0) {
    }
    const timespec times[2] = {{kFixedTimeSec, 0}, {kFixedTimeSec, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

inline QByteArray content(int i, bool changed)
{
    // About 100 bytes; a changed file keeps its size, so every criterion has to look inside.
    QByteArray c = "line one of file " + QByteArray::number(i) + "\nsome more text to give it a body\n";
    c += changed ? "the right side changed this one\n" : "both sides hold the same text\n";
    return c;
}

struct Trees {
    QTemporaryDir dir;
    QString left;
    QString right;
    int files = 0;
};

// Side by side trees: `folders` leaf folders (in groups of 50) of `perFolder` files each. Every
// 97th file differs, every 499th exists on the left only and every 503rd on the right only.
inline Trees* makeTrees(int folders, int perFolder)
{
    auto* t = new Trees;
    t->left = t->dir.filePath(QStringLiteral("L"));
    t->right = t->dir.filePath(QStringLiteral("R"));
    int n = 0;
    for (int f = 0; f < folders; ++f) {
        const QString sub = folders == 1 ? QString()
                                         : QStringLiteral("/group%1/folder%2").arg(f / 50, 2, 10, QLatin1Char('0')).arg(f);
        QDir().mkpath(t->left + sub);
        QDir().mkpath(t->right + sub);
        const QByteArray l = QFile::encodeName(t->left + sub) + '/';
        const QByteArray r = QFile::encodeName(t->right + sub) + '/';
        for (int i = 0; i < perFolder; ++i, ++n) {
            const QByteArray name = "file" + QByteArray::number(n) + ".txt";
            if (n % 503 != 0)
                writeFile(r + name, content(n, n % 97 == 0));
            if (n % 499 != 0)
                writeFile(l + name, content(n, false));
        }
    }
    t->files = n;
    return t;
}

inline Trees& deepTrees()
{
    static Trees* t = makeTrees(2000, 50);
    return *t;
}

inline Trees& flatTrees()
{
    static Trees* t = makeTrees(1, 50000);
    return *t;
}

// Bytes in use on the heap, over every malloc arena (the walk allocates on several threads):
// system memory minus free chunks, plus mapped chunks, from malloc_info's totals.
inline size_t heapInUse()
{
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    if (!out)
        return 0;
    malloc_info(0, out);
    fclose(out);
    const QByteArray info(text, int(length));
    free(text);
    const int totals = info.lastIndexOf("</heap>");
    const auto value = [&](const char* tag) -> qint64 {
        const int at = info.indexOf(tag, totals);
        if (at < 0)
            return 0;
        const int from = info.indexOf("size=\"", at) + 6;
        return info.mid(from, info.indexOf('"', from) - from).toLongLong();
    };
    return size_t(value("<system type=\"current\"") - value("<total type=\"fast\"") - value("<total type=\"rest\"")
                  + value("<total type=\"mmap\""));
}

inline int countNodes(const vexalo::CompareResult& node)
{
    int n = 1;
    for (const vexalo::CompareResult& c : node.children)
        n += countNodes(c);
    return n;
}

} // namespace benchtrees
