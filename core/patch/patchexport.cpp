#include "core/patch/patchexport.h"

#include "core/diff/linediffengine.h"
#include "core/datasource/filename.h"
#include "core/datasource/localdatasource.h"
#include "core/datasource/wholefile.h"
#include "core/patch/patchtext.h"
#include "core/text/looksbinary.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>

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
    if (path.isEmpty() || !info.isFile()) {
        side.notRegular = !path.isEmpty() && info.exists();
        return side;
    }
    if (info.size() > kMaxPatchInputBytes) {
        side.tooLarge = true;
        return side;
    }
    side.exists = readWholeFile(path, &side.content);
    side.unreadable = !side.exists;
    return side;
}

// The same for a path of a folder, read through its descriptor.
FileSide readFileSide(const LocalDataSource& folder, const QString& path)
{
    FileSide side;
    const FileEntry entry = folder.fileInfo(path);
    if (!entry.exists())
        return side;
    if (entry.isDir) {
        side.notRegular = true;
        return side;
    }
    if (entry.size > kMaxPatchInputBytes) {
        side.tooLarge = true;
        return side;
    }
    side.exists = folder.readWholeFile(path, &side.content);
    side.unreadable = !side.exists;
    return side;
}

// Every file below `path` of a folder (hidden ones included; links to folders are not walked),
// relative to `path`.
void collectFiles(const LocalDataSource& folder, const QString& path, const QString& prefix, QStringList* files)
{
    QVector<FileEntry> entries;
    try {
        entries = folder.listDirectory(path);
    } catch (const std::exception&) {
        return;
    }
    for (const FileEntry& e : qAsConst(entries)) {
        const QString name = prefix.isEmpty() ? e.fileName : prefix + QLatin1Char('/') + e.fileName;
        if (!e.isDir)
            files->append(name);
        else if (!e.isSymLink)
            collectFiles(folder, e.relativePath, name, files);
    }
}

QStringList listFiles(const LocalDataSource& folder, const QString& path)
{
    QStringList files;
    collectFiles(folder, path, QString(), &files);
    return files;
}

void decodeFileSide(FileSide* side)
{
    if (!side->exists)
        return;
    if (!isUtf8Text(side->content)) {
        side->isBinary = true;
        return;
    }
    ByteTextLines t = splitByteLines(side->content, true);
    side->lines = std::move(t.lines);
    side->endsWithNewline = t.endsWithNewline;
}

// Header lines of a section. As git writes them: a name holding a space gets a tab after it on the
// "---" and "+++" lines (so that GNU patch reads it whole), and an empty file that is created or
// deleted has, in place of those lines, the index line of git's empty blob (without it GNU patch
// takes the deletion of an empty file for a reversed patch).
QByteArray sectionHeader(const QString& path, const FileSide& left, const FileSide& right, bool emptyFile)
{
    const QByteArray name = path.toUtf8();
    QByteArray h = "diff --git a/" + name + " b/" + name + '\n';
    if (!left.exists)
        h += "new file mode 100644\n";
    if (!right.exists)
        h += "deleted file mode 100644\n";
    if (emptyFile)
        return h + (left.exists ? "index e69de29..0000000\n" : "index 0000000..e69de29\n");
    const QByteArray tab = name.contains(' ') ? QByteArray("\t") : QByteArray();
    h += "--- " + (left.exists ? "a/" + name + tab : QByteArray("/dev/null")) + '\n';
    h += "+++ " + (right.exists ? "b/" + name + tab : QByteArray("/dev/null")) + '\n';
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
void appendLine(QByteArray* out, char prefix, ByteLine text, bool lastWithoutNewline)
{
    out->append(prefix);
    out->append(text.data(), static_cast<int>(text.size()));
    out->append('\n');
    if (lastWithoutNewline)
        out->append("\\ No newline at end of file\n");
}

void appendBase64(QByteArray* out, const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    for (int i = 0; i < encoded.size(); i += kBase64LineLength) {
        out->append(encoded.constData() + i, std::min(kBase64LineLength, encoded.size() - i));
        out->append('\n');
    }
}

// The lines of a side as the diff compares them: with their line ends, as in git. A last line
// without one is marked with "\n", which no line holds, so it equals only the other side's last line
// without one: a change of the final line end alone is a change, and so are lines added after such
// a last line. The marked line lives in *marked; the list is copied only when a line is marked.
const ByteLines& comparedLines(const FileSide& side, ByteLines* copy, QByteArray* marked)
{
    if (side.lines.empty() || side.endsWithNewline)
        return side.lines;
    *copy = side.lines;
    *marked = QByteArray(copy->back().data(), static_cast<int>(copy->back().size())) + '\n';
    copy->back() = ByteLine(marked->constData(), static_cast<std::size_t>(marked->size()));
    return *copy;
}

bool isBinaryPair(const FileSide& left, const FileSide& right)
{
    return (left.exists && left.isBinary) || (right.exists && right.isBinary);
}

QByteArray fileSection(const QString& path, const FileSide& left, const FileSide& right)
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

QByteArray textFileSection(const QString& path, const FileSide& left, const FileSide& right)
{
    if (!left.exists && !right.exists)
        return QByteArray();

    ByteLines leftCopy;
    ByteLines rightCopy;
    QByteArray leftMarked;
    QByteArray rightMarked;
    const QVector<LineRun> runs = LineDiffEngine().diffBytes(comparedLines(left, &leftCopy, &leftMarked),
                                                            comparedLines(right, &rightCopy, &rightMarked));

    const int leftCount = static_cast<int>(left.lines.size());
    const int rightCount = static_cast<int>(right.lines.size());
    QVector<Range4> hunks;
    for (const LineRun& c : runs) {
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
        return (left.exists && right.exists) ? QByteArray() : sectionHeader(path, left, right, true);
    QByteArray out = sectionHeader(path, left, right, false);

    const int leftLast = left.endsWithNewline ? -1 : leftCount - 1;
    const int rightLast = right.endsWithNewline ? -1 : rightCount - 1;
    int first = 0;  // first run that can reach into the current hunk
    for (const Range4& h : hunks) {
        out += "@@ -" + formatHunkRange(h.leftStart, h.leftEnd - h.leftStart).toLatin1() + " +"
               + formatHunkRange(h.rightStart, h.rightEnd - h.rightStart).toLatin1() + " @@\n";
        while (first < runs.size() && runs.at(first).leftEnd <= h.leftStart && runs.at(first).rightEnd <= h.rightStart)
            ++first;
        for (int r = first; r < runs.size(); ++r) {
            const LineRun& run = runs.at(r);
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
                    appendLine(&out, '-', left.lines[static_cast<std::size_t>(i)], i == leftLast);
                const int rTo = std::min(run.rightEnd, h.rightEnd);
                for (int j = std::max(run.rightStart, h.rightStart); j < rTo; ++j)
                    appendLine(&out, '+', right.lines[static_cast<std::size_t>(j)], j == rightLast);
            } else {
                for (int i = lFrom; i < lTo; ++i)
                    appendLine(&out, ' ', left.lines[static_cast<std::size_t>(i)], i == leftLast);
            }
        }
    }
    return out;
}

QByteArray binaryFileSection(const QString& path, const FileSide& left, const FileSide& right)
{
    if (!left.exists && !right.exists)
        return QByteArray();
    if (left.exists && right.exists && left.content == right.content)
        return QByteArray();
    const QByteArray name = path.toUtf8();
    QByteArray out = sectionHeader(path, left, right, false);
    out += "Binary files " + (left.exists ? "a/" + name : QByteArray("/dev/null")) + " and "
           + (right.exists ? "b/" + name : QByteArray("/dev/null")) + " differ\n";
    if (right.exists) {
        out += "vexalo-binary-base64\n";
        appendBase64(&out, right.content);
        out += "vexalo-binary-end\n";
    }
    return out;
}

QStringList listFilesRecursive(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return {};
    return listFiles(LocalDataSource(dir), QString());
}

namespace {

bool writePatchFile(const QString& path, const QByteArray& text, QString* error)
{
    if (writeOutputFile(path, text))
        return true;
    setError(error, QStringLiteral("无法写入补丁文件：%1").arg(path));
    return false;
}

} // namespace

bool writeUtf8TextFile(const QString& path, const QString& text, QString* error)
{
    return writePatchFile(path, text.toUtf8(), error);
}

bool exportFilePatch(const QString& leftFile, const QString& rightFile, const QString& outFile, QString* error)
{
    FileSide left = readFileSide(leftFile);
    FileSide right = readFileSide(rightFile);
    for (const auto& [side, file] : {std::pair(&left, &leftFile), std::pair(&right, &rightFile)}) {
        if (side->notRegular) {
            setError(error, QStringLiteral("不是普通文件：%1").arg(*file));
            return false;
        }
        if (side->tooLarge) {
            setError(error, QStringLiteral("文件过大，无法生成补丁（上限 %1 MiB）：%2")
                                .arg(kMaxPatchInputBytes / (1024 * 1024))
                                .arg(*file));
            return false;
        }
        if (side->unreadable) {
            setError(error, QStringLiteral("无法读取文件：%1").arg(*file));
            return false;
        }
        if (isSameFile(outFile, *file)) {
            setError(error, QStringLiteral("补丁文件不能是输入文件：%1").arg(outFile));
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
    // Equal bytes give equal lines or equal binary content: no section either way.
    const bool sameBytes = left.exists && right.exists && left.content == right.content;
    QByteArray section;
    if (!sameBytes) {
        decodeFileSide(&left);
        decodeFileSide(&right);
        section = fileSection(name, left, right);
    }
    if (section.isEmpty()) {
        setError(error, QStringLiteral("两个文件内容相同，没有可导出的差异。"));
        return false;
    }
    return writePatchFile(outFile, section, error);
}

bool exportFolderPatch(const QString& leftDir, const QString& rightDir, const QStringList& selectedRelPaths,
                       const QString& outFile, QString* error, QStringList* skippedFiles)
{
    if (!QFileInfo(leftDir).isDir() || !QFileInfo(rightDir).isDir()) {
        setError(error, QStringLiteral("左右两侧都必须是目录。"));
        return false;
    }
    const LocalDataSource left(leftDir);
    const LocalDataSource right(rightDir);

    QSet<QString> pathSet;
    if (selectedRelPaths.isEmpty()) {
        for (const LocalDataSource* side : {&left, &right}) {
            for (const QString& p : listFiles(*side, QString()))
                pathSet.insert(p);
        }
    } else {
        for (const QString& selected : selectedRelPaths) {
            QString p = QDir::fromNativeSeparators(selected);
            while (p.startsWith(QLatin1Char('/')))
                p.remove(0, 1);
            while (p.endsWith(QLatin1Char('/')))
                p.chop(1);
            if (p.isEmpty())
                continue;
            if (left.fileInfo(p).isDir || right.fileInfo(p).isDir) {
                for (const LocalDataSource* side : {&left, &right}) {
                    for (const QString& f : listFiles(*side, p))
                        pathSet.insert(p + QLatin1Char('/') + f);
                }
            } else {
                pathSet.insert(p);
            }
        }
    }
    QStringList paths(pathSet.begin(), pathSet.end());
    std::sort(paths.begin(), paths.end());

    QByteArray text;
    for (const QString& path : paths) {
        // A name the patch cannot carry as itself (a line break, bytes that are not UTF-8) is skipped.
        if (hasLineBreak(path) || !isUtf8FileName(path)) {
            if (skippedFiles)
                skippedFiles->append(path);
            continue;
        }
        FileSide l = readFileSide(left, path);
        FileSide r = readFileSide(right, path);
        if (l.unreadable || r.unreadable || l.notRegular || r.notRegular || l.tooLarge || r.tooLarge) {
            if (skippedFiles)
                skippedFiles->append(path);
            continue;
        }
        if ((!l.exists && !r.exists) || (l.exists && r.exists && l.content == r.content))
            continue;
        decodeFileSide(&l);
        decodeFileSide(&r);
        const QString section = fileSection(path, l, r);
        if (section.size() > kMaxPatchTextChars - text.size()) {
            setError(error, QStringLiteral("补丁过大（超过 %1 个字符），未写入。").arg(kMaxPatchTextChars));
            return false;
        }
        text += section;
    }
    if (text.isEmpty()) {
        setError(error, QStringLiteral("选中的内容没有可导出的文本差异。"));
        return false;
    }
    return writePatchFile(outFile, text, error);
}

} // namespace vexalo
