// Whole-process line diff of two files, for timing beside diff and git diff:
//   vexalo_linediff [--patience] LEFT RIGHT
// Prints the change runs in diff's normal format; exit code 0 when equal, 1 when different, 2 on error.
#include "core/diff/linediffengine.h"

#include <QFile>
#include <QStringList>
#include <QtConcurrent>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vexalo;

namespace {

bool readLines(const char* path, QStringList& lines)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    const qint64 size = file.size();
    if (size == 0)
        return true;
    const char* data = reinterpret_cast<const char*>(file.map(0, size));
    if (!data) {
        std::fprintf(stderr, "cannot map %s\n", path);
        return false;
    }
    // Each line decoded straight from the mapped bytes; a final line end adds no empty line.
    const char* end = data + size;
    int count = 0;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++count;
    lines.reserve(count + 1);
    for (const char* p = data; p < end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        lines.append(QString::fromUtf8(p, int(lineEnd - p)));
        p = lineEnd + 1;
    }
    return true;
}

QByteArray range(int start, int end)
{
    // diff's numbering: 1-based; an empty range names the line before it.
    if (end - start <= 1)
        return QByteArray::number(end - start == 1 ? start + 1 : start);
    return QByteArray::number(start + 1) + ',' + QByteArray::number(end);
}

} // namespace

int main(int argc, char** argv)
{
    LineDiffEngine engine;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--patience") == 0) {
        engine.algorithm = Patience;
        ++arg;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: vexalo_linediff [--patience] LEFT RIGHT\n");
        return 2;
    }
    // The two files are read side by side; the diff itself runs on this thread.
    QStringList left;
    QStringList right;
    QFuture<bool> leftRead = QtConcurrent::run([&] { return readLines(argv[arg], left); });
    const bool rightRead = readLines(argv[arg + 1], right);
    if (!leftRead.result() || !rightRead)
        return 2;

    QByteArray out;
    bool changed = false;
    const QVector<DiffHunk> hunks = engine.diff(left, right);
    for (const DiffHunk& h : hunks) {
        if (!h.isChange)
            continue;
        changed = true;
        const char op = h.leftLines.isEmpty() ? 'a' : h.rightLines.isEmpty() ? 'd' : 'c';
        out += range(h.leftStart, h.leftEnd) + op + range(h.rightStart, h.rightEnd) + '\n';
        for (const QString& line : h.leftLines)
            out += "< " + line.toUtf8() + '\n';
        if (op == 'c')
            out += "---\n";
        for (const QString& line : h.rightLines)
            out += "> " + line.toUtf8() + '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    // Like diff, end without freeing every line one by one.
    std::_Exit(changed ? 1 : 0);
}
