#include "core/patch/patchexport.h"

#include "core/diff/linediffengine.h"
#include "core/datasource/wholefile.h"
#include "core/patch/patchtext.h"
#include "core/text/looksbinary.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace vexalo {

namespace {

constexpr int kContext = 3;
constexpr int kBase64LineLength = 76;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Reads the bytes only; decodeFileSide does the rest. Split so that byte-identical pairs can be
// passed over without decoding.
FileSide readFileSide(const QString& path)
{
    FileSide side;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return side;
    side.exists = readWholeFile(path, &side.content);
    side.unreadable = !side.exists;
    return side;
}

void decodeFileSide(FileSide* side)
{
    if (!side->exists)
        return;
    QString text;
    if (looksBinary(side->content) || !decodeUtf8Strict(side->content, &text)) {
        side->isBinary = true;
        return;
    }
    TextLines t = splitTextLines(text);
    side->lines = std::move(t.lines);
    side->endsWithNewline = t.endsWithNewline;
}

// Header lines of a section. As git writes them: a name holding a space gets a tab after it on the
// "---" and "+++" lines (so that GNU patch reads it whole), and an empty file that is created or
// deleted has, in place of those lines, the index line of git's empty blob (without it GNU patch
// takes the deletion of an empty file for a reversed patch).
QString sectionHeader(const QString& path, const FileSide& left, const FileSide& right, bool emptyFile)
{
    QString h = QStringLiteral("diff --git a/") + path + QStringLiteral(" b/") + path + QLatin1Char('\n');
    if (!left.exists)
        h += QStringLiteral("new file mode 100644\n");
    if (!right.exists)
        h += QStringLiteral("deleted file mode 100644\n");
    if (emptyFile)
        return h + (left.exists ? QStringLiteral("index e69de29..0000000\n") : QStringLiteral("index 0000000..e69de29\n"));
    const QString tab = path.contains(QLatin1Char(' ')) ? QStringLiteral("\t") : QString();
    h += QStringLiteral("--- ") + (left.exists ? QStringLiteral("a/") + path + tab : QStringLiteral("/dev/null"))
         + QLatin1Char('\n');
    h += QStringLiteral("+++ ") + (right.exists ? QStringLiteral("b/") + path + tab : QStringLiteral("/dev/null"))
         + QLatin1Char('\n');
    return h;
}

struct Range4 {
    int leftStart, leftEnd, rightStart, rightEnd;
};

bool overlaps(int start, int end, int hunkStart, int hunkEnd)
{
    return start < end && start < hunkEnd && hunkStart < end;
}

// Appends one line of a hunk, with the no-newline marker when it is the last line of a file
// that does not end with a line end.
void appendLine(QString* out, QChar prefix, const QString& text, bool lastWithoutNewline)
{
    *out += prefix;
    *out += text;
    *out += QLatin1Char('\n');
    if (lastWithoutNewline)
        *out += QStringLiteral("\\ No newline at end of file\n");
}

void appendBase64(QString* out, const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    for (int i = 0; i < encoded.size(); i += kBase64LineLength) {
        *out += QLatin1String(encoded.constData() + i, std::min(kBase64LineLength, encoded.size() - i));
        *out += QLatin1Char('\n');
    }
}

bool isBinaryPair(const FileSide& left, const FileSide& right)
{
    return (left.exists && left.isBinary) || (right.exists && right.isBinary);
}

QString fileSection(const QString& path, const FileSide& left, const FileSide& right)
{
    return isBinaryPair(left, right) ? binaryFileSection(path, left, right) : textFileSection(path, left, right);
}

} // namespace

FileSide loadFileSide(const QString& path)
{
    FileSide side = readFileSide(path);
    decodeFileSide(&side);
    return side;
}

QString formatHunkRange(int start, int count)
{
    if (count == 0)
        return QString::number(start) + QStringLiteral(",0");
    if (count == 1)
        return QString::number(start + 1);
    return QString::number(start + 1) + QLatin1Char(',') + QString::number(count);
}

QString textFileSection(const QString& path, const FileSide& left, const FileSide& right)
{
    if (!left.exists && !right.exists)
        return QString();
    if (left.exists && right.exists && sameLines(left.lines, left.endsWithNewline, right.lines, right.endsWithNewline))
        return QString();

    // Lines compare with their line ends, as in git: a last line without one (marked with "\n",
    // which no line holds) equals only the other side's last line without one. So a change of the
    // final line end alone is a change, and so are lines added after such a last line.
    QStringList leftLines = left.lines;
    QStringList rightLines = right.lines;
    if (!leftLines.isEmpty() && !left.endsWithNewline)
        leftLines.last() += QLatin1Char('\n');
    if (!rightLines.isEmpty() && !right.endsWithNewline)
        rightLines.last() += QLatin1Char('\n');
    const QVector<DiffHunk> runs = LineDiffEngine().diff(leftLines, rightLines);

    const int leftCount = left.lines.size();
    const int rightCount = right.lines.size();
    QVector<Range4> hunks;
    for (const DiffHunk& c : runs) {
        if (!c.isChange)
            continue;
        const int ls = std::max(0, c.leftStart - kContext);
        const int rs = std::max(0, c.rightStart - (c.leftStart - ls));
        const int le = std::min(leftCount, c.leftEnd + kContext);
        const int re = std::min(rightCount, c.rightEnd + (le - c.leftEnd));
        if (!hunks.isEmpty() && hunks.last().leftEnd >= ls) {
            hunks.last().leftEnd = std::max(hunks.last().leftEnd, le);
            hunks.last().rightEnd = std::max(hunks.last().rightEnd, re);
        } else {
            hunks.append({ls, le, rs, re});
        }
    }

    // Empty files that are created or deleted keep their header, with no hunk.
    if (hunks.isEmpty())
        return (left.exists && right.exists) ? QString() : sectionHeader(path, left, right, true);
    QString out = sectionHeader(path, left, right, false);

    const int leftLast = left.endsWithNewline ? -1 : leftCount - 1;
    const int rightLast = right.endsWithNewline ? -1 : rightCount - 1;
    int first = 0;  // first run that can reach into the current hunk
    for (const Range4& h : hunks) {
        out += QStringLiteral("@@ -") + formatHunkRange(h.leftStart, h.leftEnd - h.leftStart) + QStringLiteral(" +")
               + formatHunkRange(h.rightStart, h.rightEnd - h.rightStart) + QStringLiteral(" @@\n");
        while (first < runs.size() && runs.at(first).leftEnd <= h.leftStart && runs.at(first).rightEnd <= h.rightStart)
            ++first;
        for (int r = first; r < runs.size(); ++r) {
            const DiffHunk& run = runs.at(r);
            if (run.leftStart >= h.leftEnd && run.rightStart >= h.rightEnd)
                break;
            const bool inLeft = overlaps(run.leftStart, run.leftEnd, h.leftStart, h.leftEnd);
            const bool inRight = overlaps(run.rightStart, run.rightEnd, h.rightStart, h.rightEnd);
            if (!inLeft && !inRight)
                continue;
            const int lFrom = std::max(run.leftStart, h.leftStart);
            const int lTo = std::min(run.leftEnd, h.leftEnd);
            if (run.isChange) {
                for (int i = lFrom; i < lTo; ++i)
                    appendLine(&out, QLatin1Char('-'), left.lines.at(i), i == leftLast);
                const int rTo = std::min(run.rightEnd, h.rightEnd);
                for (int j = std::max(run.rightStart, h.rightStart); j < rTo; ++j)
                    appendLine(&out, QLatin1Char('+'), right.lines.at(j), j == rightLast);
            } else {
                for (int i = lFrom; i < lTo; ++i)
                    appendLine(&out, QLatin1Char(' '), left.lines.at(i), i == leftLast);
            }
        }
    }
    return out;
}

QString binaryFileSection(const QString& path, const FileSide& left, const FileSide& right)
{
    if (!left.exists && !right.exists)
        return QString();
    if (left.exists && right.exists && left.content == right.content)
        return QString();
    QString out = sectionHeader(path, left, right, false);
    out += QStringLiteral("Binary files ") + (left.exists ? QStringLiteral("a/") + path : QStringLiteral("/dev/null"))
           + QStringLiteral(" and ") + (right.exists ? QStringLiteral("b/") + path : QStringLiteral("/dev/null"))
           + QStringLiteral(" differ\n");
    if (right.exists) {
        out += QStringLiteral("vexalo-binary-base64\n");
        appendBase64(&out, right.content);
        out += QStringLiteral("vexalo-binary-end\n");
    }
    return out;
}

QStringList listFilesRecursive(const QString& dir)
{
    QStringList files;
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return files;
    const QDir base(dir);
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(base.relativeFilePath(it.next()));
    return files;
}

bool writeUtf8TextFile(const QString& path, const QString& text, QString* error)
{
    if (writeFileAtomically(path, text.toUtf8()))
        return true;
    setError(error, QStringLiteral("无法写入补丁文件：%1").arg(path));
    return false;
}

bool exportFilePatch(const QString& leftFile, const QString& rightFile, const QString& outFile, QString* error)
{
    const FileSide left = loadFileSide(leftFile);
    const FileSide right = loadFileSide(rightFile);
    for (const auto& [side, file] : {std::pair(&left, &leftFile), std::pair(&right, &rightFile)}) {
        if (side->unreadable) {
            setError(error, QStringLiteral("无法读取文件：%1").arg(*file));
            return false;
        }
    }
    if (!left.exists && !right.exists) {
        setError(error, QStringLiteral("左右文件都不存在。"));
        return false;
    }
    QString name = QFileInfo(rightFile.isEmpty() ? leftFile : rightFile).fileName();
    if (name.isEmpty())
        name = QStringLiteral("file");
    if (hasLineBreak(name)) {
        setError(error, QStringLiteral("文件名含有换行符，无法写入补丁：%1").arg(name));
        return false;
    }
    const QString section = fileSection(name, left, right);
    if (section.isEmpty()) {
        setError(error, QStringLiteral("两个文件内容相同，没有可导出的差异。"));
        return false;
    }
    return writeUtf8TextFile(outFile, section, error);
}

bool exportFolderPatch(const QString& leftDir, const QString& rightDir, const QStringList& selectedRelPaths,
                       const QString& outFile, QString* error, QStringList* skippedFiles)
{
    if (!QFileInfo(leftDir).isDir() || !QFileInfo(rightDir).isDir()) {
        setError(error, QStringLiteral("左右两侧都必须是目录。"));
        return false;
    }
    const QDir left(leftDir);
    const QDir right(rightDir);

    QSet<QString> pathSet;
    if (selectedRelPaths.isEmpty()) {
        for (const QString& p : listFilesRecursive(leftDir))
            pathSet.insert(p);
        for (const QString& p : listFilesRecursive(rightDir))
            pathSet.insert(p);
    } else {
        for (const QString& selected : selectedRelPaths) {
            QString p = QDir::fromNativeSeparators(selected);
            while (p.startsWith(QLatin1Char('/')))
                p.remove(0, 1);
            while (p.endsWith(QLatin1Char('/')))
                p.chop(1);
            if (p.isEmpty())
                continue;
            if (QFileInfo(left.filePath(p)).isDir() || QFileInfo(right.filePath(p)).isDir()) {
                for (const QDir& side : {left, right}) {
                    for (const QString& f : listFilesRecursive(side.filePath(p)))
                        pathSet.insert(p + QLatin1Char('/') + f);
                }
            } else {
                pathSet.insert(p);
            }
        }
    }
    QStringList paths(pathSet.begin(), pathSet.end());
    std::sort(paths.begin(), paths.end());

    QString text;
    for (const QString& path : paths) {
        if (hasLineBreak(path)) {
            if (skippedFiles)
                skippedFiles->append(path);
            continue;
        }
        FileSide l = readFileSide(left.filePath(path));
        FileSide r = readFileSide(right.filePath(path));
        if (l.unreadable || r.unreadable) {
            if (skippedFiles)
                skippedFiles->append(path);
            continue;
        }
        if ((!l.exists && !r.exists) || (l.exists && r.exists && l.content == r.content))
            continue;
        decodeFileSide(&l);
        decodeFileSide(&r);
        text += fileSection(path, l, r);
    }
    if (text.isEmpty()) {
        setError(error, QStringLiteral("选中的内容没有可导出的文本差异。"));
        return false;
    }
    return writeUtf8TextFile(outFile, text, error);
}

} // namespace vexalo
