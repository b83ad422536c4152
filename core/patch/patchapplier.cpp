#include "core/patch/patchapplier.h"

#include "core/patch/hunkapplier.h"
#include "core/datasource/localdatasource.h"
#include "core/patch/patchparser.h"
#include "core/patch/patchtargetpath.h"
#include "core/patch/patchtext.h"
#include "core/text/looksbinary.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

namespace vexalo {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A target's text: false when it is binary or not valid UTF-8. With keepCarriageReturns each line
// keeps the "\r" of its own line end.
bool decodeTarget(const QByteArray& bytes, TextLines* text, QString* lineEnd, bool keepCarriageReturns = false)
{
    QString decoded;
    if (looksBinary(bytes) || !decodeUtf8Strict(bytes, &decoded))
        return false;
    *lineEnd = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    *text = splitTextLines(decoded, keepCarriageReturns);
    return true;
}

// The old side of a deletion: every context and removed line of its hunks, in order.
TextLines oldSide(const QVector<PatchHunk>& hunks)
{
    TextLines old;
    const PatchLine* last = nullptr;
    for (const PatchHunk& h : hunks) {
        for (const PatchLine& l : h.lines) {
            if (l.kind != QLatin1Char('+')) {
                old.lines.append(l.text);
                last = &l;
            }
        }
    }
    old.endsWithNewline = !(last && last->noNewlineAtEnd);
    return old;
}

class PatchApplier {
public:
    PatchApplier(const QString& targetDir, PatchApplyReport* report)
        : m_target(targetDir), m_files(targetDir), m_report(report)
    {
    }

    void apply(const FilePatch& patch);
    // Makes the files written durable; a failure is reported as one more failed file.
    void finish();

private:
    void fail(const QString& message);
    void count(int PatchApplyReport::*field);
    void applyDeletion(const FilePatch& patch, const QString& path);
    void applyBinary(const FilePatch& patch, const QString& path, bool existed);
    void applyText(const FilePatch& patch, const QString& path, bool existed);
    void write(const QString& path, const QByteArray& bytes, bool existed);
    bool read(const QString& path, QByteArray* bytes);

    PatchTargetPath m_target;
    // Reads and changes go through the folder's descriptor, so that none of them can leave it.
    LocalDataSource m_files;
    PatchApplyReport* m_report;
};

void PatchApplier::fail(const QString& message)
{
    if (m_report) {
        ++m_report->failed;
        m_report->messages.append(message);
    }
}

void PatchApplier::count(int PatchApplyReport::*field)
{
    if (m_report)
        ++(m_report->*field);
}

void PatchApplier::apply(const FilePatch& patch)
{
    QString path;
    QString absolute;
    if (!m_target.resolve(patch.path, &path, &absolute)) {
        fail(QStringLiteral("跳过非法路径：%1").arg(patch.path));
        return;
    }
    const FileEntry entry = m_files.fileInfo(path);
    const bool existed = entry.exists() && !entry.isDir;
    if (patch.isDeleted) {
        if (existed)
            applyDeletion(patch, path);
    } else if (patch.isDamaged) {
        fail(QStringLiteral("补丁中的二进制内容已损坏，未套用：%1").arg(path));
    } else if (patch.isBinary) {
        applyBinary(patch, path, existed);
    } else {
        applyText(patch, path, existed);
    }
}

// A deletion removes the file only when it holds what the patch says it holds: the removed lines
// of its hunks, or nothing for a section without hunks. A binary file cannot be checked that way
// (the patch carries no copy of it) and is removed as it is.
void PatchApplier::applyDeletion(const FilePatch& patch, const QString& path)
{
    QByteArray bytes;
    if (!read(path, &bytes))
        return;
    TextLines current;
    QString lineEnd;
    const bool isText = decodeTarget(bytes, &current, &lineEnd);
    bool matches;
    if (patch.hunks.isEmpty())
        matches = bytes.isEmpty() || !isText;
    else
        matches = isText && sameLines(oldSide(patch.hunks), current);
    if (!matches) {
        fail(QStringLiteral("文件内容与补丁不符，未删除：%1").arg(path));
        return;
    }
    try {
        m_files.removeFile(path, true);
        count(&PatchApplyReport::deleted);
    } catch (const std::exception&) {
        fail(QStringLiteral("删除失败：%1").arg(path));
    }
}

void PatchApplier::applyBinary(const FilePatch& patch, const QString& path, bool existed)
{
    if (existed && patch.isNew) {
        QByteArray bytes;
        if (read(path, &bytes) && bytes != patch.binaryContent)
            fail(QStringLiteral("目标文件已存在，未覆盖：%1").arg(path));
        return;
    }
    write(path, patch.binaryContent, existed);
}

void PatchApplier::applyText(const FilePatch& patch, const QString& path, bool existed)
{
    TextLines text;
    text.endsWithNewline = true;
    QString lineEnd = QStringLiteral("\n");
    if (existed) {
        QByteArray bytes;
        if (!read(path, &bytes))
            return;
        if (!decodeTarget(bytes, &text, &lineEnd)) {
            fail(QStringLiteral("目标是二进制文件，已跳过：%1").arg(path));
            return;
        }
        if (patch.isNew) {
            // A new file over an existing one is accepted only when it is already there.
            TextLines created;
            created.endsWithNewline = true;
            if (!applyHunks(patch.hunks, &created) || !sameLines(created, text))
                fail(QStringLiteral("目标文件已存在，未覆盖：%1").arg(path));
            return;
        }
        // Untouched lines keep their own line ends, whatever the others have.
        decodeTarget(bytes, &text, &lineEnd, true);
    }
    const bool kept = existed;
    if (!applyHunks(patch.hunks, &text, kept, lineEnd == QLatin1String("\r\n"))) {
        fail(QStringLiteral("上下文不匹配，套用失败：%1").arg(path));
        return;
    }
    const QString separator = kept ? QStringLiteral("\n") : lineEnd;
    QString joined = text.lines.join(separator);
    if (text.endsWithNewline && !text.lines.isEmpty())
        joined += separator;
    write(path, joined.toUtf8(), existed);
}

bool PatchApplier::read(const QString& path, QByteArray* bytes)
{
    if (m_files.readWholeFile(path, bytes))
        return true;
    fail(QStringLiteral("读取失败：%1").arg(path));
    return false;
}

void PatchApplier::write(const QString& path, const QByteArray& bytes, bool existed)
{
    try {
        m_files.writeFile(path, bytes);
    } catch (const std::exception&) {
        fail(QStringLiteral("写入失败：%1").arg(path));
        return;
    }
    count(existed ? &PatchApplyReport::updated : &PatchApplyReport::added);
}

void PatchApplier::finish()
{
    try {
        m_files.makeDurable();
    } catch (const std::exception&) {
        fail(QStringLiteral("无法将更改写入磁盘：%1").arg(m_files.rootPath()));
    }
}

} // namespace

bool applyPatch(const QString& patchFile, const QString& targetDir, PatchApplyReport* report, QString* error)
{
    if (!QFileInfo(targetDir).isDir()) {
        setError(error, QStringLiteral("目标目录不存在：%1").arg(targetDir));
        return false;
    }
    QString text;
    QFile file(patchFile);
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream in(&file);
        in.setCodec("UTF-8");
        text = in.readAll();
    }
    if (text.isEmpty()) {
        setError(error, QStringLiteral("补丁文件为空或无法读取。"));
        return false;
    }
    const QVector<FilePatch> patches = parsePatch(text);
    if (patches.isEmpty()) {
        setError(error, QStringLiteral("没有解析到可套用的补丁内容。"));
        return false;
    }
    PatchApplier applier(targetDir, report);
    for (const FilePatch& patch : patches)
        applier.apply(patch);
    applier.finish();
    return true;
}

} // namespace vexalo
