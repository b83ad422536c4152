/*
 * Prepares the selection for a patch export and words the result messages. The output file may lie
 * inside a compared tree, so its relative path is worked out for both roots and kept out of the
 * selection. A selected folder that contains it is replaced by its entries, read from disk,
 * descending only along the path to the file.
 */
#include "ui/folder/folderpatch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vexalo {
namespace {

// Twelve items are shown in full; a thirteenth adds the ellipsis line.
QString listed(const QStringList& items)
{
    QString text = items.mid(0, FolderPatch::kListedNames).join(QLatin1Char('\n'));
    if (items.size() > FolderPatch::kListedNames)
        text += QStringLiteral("\n\u2026");
    return text;
}

// Gives selected paths the form used by the excluded ones, so plain string comparison works:
// "/src/ui/" becomes "src/ui".
QString cleanRelative(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The slash in the comparison keeps "src" from counting as above "src2/a". The empty folder stands
// for the root and is above every non-empty path.
bool above(const QString& folder, const QString& path)
{
    return folder.isEmpty() ? !path.isEmpty() : path.startsWith(folder + QLatin1Char('/'));
}

// The entries of folder (relative, "" for the roots) on either side, every one of them except the
// excluded paths; a folder above an excluded path is spelled out in turn.
void spellOut(const QString& folder, const QStringList& roots, const QSet<QString>& excluded, QStringList* out)
{
    QSet<QString> both;
    for (const QString& root : roots) {
        const QDir dir(folder.isEmpty() ? root : QDir(root).filePath(folder));
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            both.insert(name);
    }
    QStringList names(both.cbegin(), both.cend());
    // A QSet has no dependable order; sorting makes the result the same from run to run.
    names.sort();
    for (const QString& name : qAsConst(names)) {
        const QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
        if (excluded.contains(path))
            continue;
        bool holds = false;
        for (const QString& x : excluded)
            holds = holds || above(path, x);
        if (holds)
            spellOut(path, roots, excluded, out);
        else
            *out << path;
    }
}

} // namespace

QString FolderPatch::relativePathInside(const QString& root, const QString& file)
{
    const QString base = QFileInfo(root).canonicalFilePath();
    const QFileInfo f(file);
    // The folder is resolved rather than the file, because canonicalFilePath is empty for a path
    // that does not exist and the file may not have been written yet.
    const QString folder = QFileInfo(f.absolutePath()).canonicalFilePath();
    if (base.isEmpty() || folder.isEmpty() || f.fileName().isEmpty())
        return QString();
    const QString full = folder + QLatin1Char('/') + f.fileName();
    // The closing slash keeps root "/a/b" from matching "/a/bc/x"; a root that already ends in
    // one, such as "/", gets no second.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return full.startsWith(prefix) ? full.mid(prefix.size()) : QString();
}

QStringList FolderPatch::selectionWithout(const QStringList& selected, const QString& leftRoot,
                                          const QString& rightRoot, const QString& outFile, bool* nothingLeft)
{
    if (nothingLeft)
        *nothingLeft = false;
    QSet<QString> excluded;
    for (const QString& root : {leftRoot, rightRoot}) {
        const QString rel = relativePathInside(root, outFile);
        if (!rel.isEmpty())
            excluded.insert(rel);
    }
    if (excluded.isEmpty())
        return selected;
    const QStringList roots{leftRoot, rightRoot};
    QStringList out;
    QStringList wanted;
    for (const QString& s : selected)
        wanted << cleanRelative(s);
    // An empty selection means everything, so the root stands in for it. It is above any excluded
    // path and is therefore always spelled out below.
    if (selected.isEmpty())
        wanted << QString();
    for (const QString& s : qAsConst(wanted)) {
        if (excluded.contains(s))
            continue;
        bool holds = false;
        for (const QString& x : qAsConst(excluded))
            holds = holds || above(s, x);
        // With "out/p.patch" excluded, a selected "out" becomes its other entries, while a
        // selected "src" passes through unchanged.
        if (holds)
            spellOut(s, roots, excluded, &out);
        else if (!s.isEmpty())
            out << s;
    }
    if (out.isEmpty() && nothingLeft)
        *nothingLeft = true;
    return out;
}

QString FolderPatch::exportedText(const QString& outFile, const QStringList& skipped)
{
    QString text = tr("补丁已保存：\n%1").arg(outFile);
    // Passing both values in one arg call keeps a "%1" inside a file name from being taken as a
    // placeholder.
    if (!skipped.isEmpty())
        text += tr("\n\n以下文件未能写入补丁（共 %1 个）：\n%2").arg(QString::number(skipped.size()), listed(skipped));
    return text;
}

QString FolderPatch::appliedText(const PatchApplyReport& report)
{
    QString text = tr("已更新: %1    新增: %2    删除: %3    失败: %4")
                       .arg(report.updated)
                       .arg(report.added)
                       .arg(report.deleted)
                       .arg(report.failed);
    if (!report.messages.isEmpty())
        text += QStringLiteral("\n\n") + listed(report.messages);
    return text;
}

} // namespace vexalo
