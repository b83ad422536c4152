#include "core/patch/patchapplier.h"

#include "core/patch/hunkapplier.h"
#include "core/datasource/wholefile.h"
#include "core/patch/patchparser.h"
#include "core/patch/patchtargetpath.h"
#include "core/patch/patchtext.h"
#include "core/text/looksbinary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vexalo {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool writeCreatingFolders(const QString& path, const QByteArray& bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFileAtomically(path, bytes);
}

// A target's text: false when it is binary or not valid UTF-8.
bool decodeTarget(const QByteArray& bytes, TextLines* text, QString* lineEnd)
{
    QString decoded;
    if (looksBinary(bytes) || !decodeUtf8Strict(bytes, &decoded))
        return false;
    *lineEnd = bytes.contains("\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    *text = splitTextLines(decoded);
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
    PatchApplier(const QString& targetDir, PatchApplyReport* report) : m_target(targetDir), m_report(report) {}

    void apply(const FilePatch& patch);

private:
    void fail(const QString& message);
    void count(int PatchApplyReport::*field);
    void applyDeletion(const FilePatch& patch, const QString& path, const QString& target);
    void applyBinary(const FilePatch& patch, const QString& path, const QString& target, bool existed);
    void applyText(const FilePatch& patch, const QString& path, const QString& target, bool existed);
    void write(const QString& path, const QString& target, const QByteArray& bytes, bool existed);
    bool read(const QString& path, const QString& target, QByteArray* bytes);

    PatchTargetPath m_target;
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
    QString target;
    if (!m_target.resolve(patch.path, &path, &target)) {
        fail(QStringLiteral("跳过非法路径：%1").arg(patch.path));
        return;
    }
    const QFileInfo info(target);
    const bool existed = info.exists() && info.isFile();
    if (patch.isDeleted) {
        if (existed)
            applyDeletion(patch, path, target);
    } else if (patch.isDamaged) {
        fail(QStringLiteral("补丁中的二进制内容已损坏，未套用：%1").arg(path));
    } else if (patch.isBinary) {
        applyBinary(patch, path, target, existed);
    } else {
        applyText(patch, path, target, existed);
    }
}

// A deletion removes the file only when it holds what the patch says it holds: the removed lines
// of its hunks, or nothing for a section without hunks. A binary file cannot be checked that way
// (the patch carries no copy of it) and is removed as it is.
void PatchApplier::applyDeletion(const FilePatch& patch, const QString& path, const QString& target)
{
    QByteArray bytes;
    if (!read(path, target, &bytes))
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
    if (QFile::remove(target))
        count(&PatchApplyReport::deleted);
    else
        fail(QStringLiteral("删除失败：%1").arg(path));
}

void PatchApplier::applyBinary(const FilePatch& patch, const QString& path, const QString& target, bool existed)
{
    if (existed && patch.isNew) {
        QByteArray bytes;
        if (read(path, target, &bytes) && bytes != patch.binaryContent)
            fail(QStringLiteral("目标文件已存在，未覆盖：%1").arg(path));
        return;
    }
    write(path, target, patch.binaryContent, existed);
}

void PatchApplier::applyText(const FilePatch& patch, const QString& path, const QString& target, bool existed)
{
    TextLines text;
    text.endsWithNewline = true;
    QString lineEnd = QStringLiteral("\n");
    if (existed) {
        QByteArray bytes;
        if (!read(path, target, &bytes))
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
    }
    if (!applyHunks(patch.hunks, &text)) {
        fail(QStringLiteral("上下文不匹配，套用失败：%1").arg(path));
        return;
    }
    QString joined = text.lines.join(lineEnd);
    if (text.endsWithNewline && !text.lines.isEmpty())
        joined += lineEnd;
    write(path, target, joined.toUtf8(), existed);
}

bool PatchApplier::read(const QString& path, const QString& target, QByteArray* bytes)
{
    if (readWholeFile(target, bytes))
        return true;
    fail(QStringLiteral("读取失败：%1").arg(path));
    return false;
}

void PatchApplier::write(const QString& path, const QString& target, const QByteArray& bytes, bool existed)
{
    if (!writeCreatingFolders(target, bytes)) {
        fail(QStringLiteral("写入失败：%1").arg(path));
        return;
    }
    count(existed ? &PatchApplyReport::updated : &PatchApplyReport::added);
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
    return true;
}

} // namespace vexalo
