/*
 * Swaps the Tortoise viewers for the adaptor, or puts the saved viewers back, folder by folder.
 * applyTortoiseActionIn loads and checks the adaptor before it touches a folder, then hands each
 * viewer to installViewer or restoreViewer, which add their messages to one shared list for the
 * log and one for errors. A failure at one viewer does not stop the others; the run counts as
 * failed at the end if the error list holds anything. What a file is gets decided by the marker in
 * its bytes, not by its name.
 */
#include "platform/tortoiseaction.h"

#include "core/datasource/wholefile.h"
#include "platform/programdir.h"
#include "platform/replacefile.h"
#include "platform/tortoisefiles.h"
#include "platform/tortoisefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

namespace vexalo {
namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// Backs up the genuine viewer bytes of target. An existing backup with the same bytes stays; one
// of an older viewer moves to the previous-backup name first; a copy of the adaptor is replaced.
bool backUpViewer(const QString& target, const QByteArray& viewer, QString* errorText)
{
    const QString backup = backupPathFor(target);
    if (isRegularFile(backup)) {
        QByteArray old;
        if (!readWholeFile(backup, &old))
            return false;
        if (old == viewer)
            return true;
        // The old backup is copied, not renamed, so it keeps its own name until the last line
        // overwrites it. If this copy fails, both the old backup and the target are still
        // untouched.
        if (!carriesShimMarker(old) && !writeKeepingMode(previousBackupPathFor(target), old, backup, errorText))
            return false;
    }
    return writeKeepingMode(backup, viewer, target, errorText);
}

// The current bytes choose the case: the same adaptor is left alone, a different build of it is
// overwritten without a backup, and anything else is backed up first. Backing up a marked target
// would put an adaptor over the genuine viewer's backup, and a restore would then have nothing to
// put back.
void installViewer(const QString& target, const QByteArray& shim, QStringList* log, QStringList* errors)
{
    QByteArray current;
    if (!readWholeFile(target, &current)) {
        errors->append(QObject::tr("备份失败：%1").arg(native(target)));
        return;
    }
    const bool isShimCopy = carriesShimMarker(current);
    if (isShimCopy && current == shim) {
        log->append(QObject::tr("已替换（跳过）：%1").arg(native(target)));
        return;
    }
    QString errorText;
    if (!isShimCopy && !backUpViewer(target, current, &errorText)) {
        errors->append(QObject::tr("备份失败：%1").arg(native(target)));
        return;
    }
    // The target also supplies the mode, which is read before the replacement, so the adaptor gets
    // the permission bits of the file it displaces.
    if (writeKeepingMode(target, shim, target, &errorText))
        log->append(QObject::tr("已替换：%1\n  备份：%2").arg(native(target), native(backupPathFor(target))));
    else
        errors->append(QObject::tr("替换失败：%1（%2）").arg(native(target), errorText));
}

// Writes only when the target is marked and the backup is a regular file without the marker. An
// unmarked target may be a newer viewer that an upgrade put there, and the old backup must not go
// over it. The backup stays in place after a restore, so a later install that finds the same
// viewer need not write it again.
void restoreViewer(const QString& target, QStringList* log, QStringList* errors)
{
    const QString backup = backupPathFor(target);
    const bool isShimCopy = fileCarriesShimMarker(target);
    if (!isRegularFile(backup)) {
        // A missing backup is an error only if the adaptor is in place; otherwise there is nothing
        // to undo and the viewer is passed over without a message.
        if (isShimCopy)
            errors->append(QObject::tr("找不到备份，无法恢复：%1").arg(native(target)));
        return;
    }
    if (!isShimCopy) {
        log->append(QObject::tr("跳过（当前不是 Vexalo 启动器）：%1").arg(native(target)));
        return;
    }
    QByteArray bytes;
    if (!readWholeFile(backup, &bytes)) {
        errors->append(QObject::tr("读取备份失败：%1").arg(native(backup)));
        return;
    }
    if (carriesShimMarker(bytes)) {
        errors->append(QObject::tr("备份本身是 Vexalo 启动器，未恢复：%1").arg(native(backup)));
        return;
    }
    QString errorText;
    if (writeKeepingMode(target, bytes, target, &errorText))
        log->append(QObject::tr("已恢复：%1").arg(native(target)));
    else
        errors->append(QObject::tr("恢复失败：%1（%2）").arg(native(target), errorText));
}

void writePointerFile(const QString& folder, QStringList* errors)
{
    const QByteArray content = (native(QCoreApplication::applicationFilePath()) + QLatin1Char('\n')).toUtf8();
    QString errorText;
    if (!replaceFileWith(folder + QStringLiteral("/VexaloPath.txt"), content, &errorText))
        errors->append(QObject::tr("写入 VexaloPath.txt 失败：%1（%2）").arg(native(folder), errorText));
}

} // namespace

QString shimFilePath()
{
#ifdef Q_OS_WIN
    return programDir() + QStringLiteral("/VexaloShim.exe");
#else
    return programDir() + QStringLiteral("/VexaloShim");
#endif
}

bool applyTortoiseAction(bool install, QString* log, QString* error)
{
    // With no folders, beginTortoiseRun has already filled in error, so false is enough here.
    const QStringList folders = beginTortoiseRun(log, error);
    return !folders.isEmpty() && applyTortoiseActionIn(folders, install, log, error);
}

bool applyTortoiseActionIn(const QStringList& folders, bool install, QString* log, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };

    QByteArray shim;
    if (install) {
        const QString shimPath = shimFilePath();
        if (!isRegularFile(shimPath) || !readWholeFile(shimPath, &shim))
            return fail(QObject::tr("未找到 %1，请确认它与 Vexalo.exe 在同一目录。").arg(native(shimPath)));
        if (shim.isEmpty())
            return fail(QObject::tr("%1 内容为空。").arg(native(shimPath)));
        // Copies are recognised by the marker; an adaptor without it could later be taken for a viewer.
        if (!carriesShimMarker(shim))
            return fail(QObject::tr("%1 不是 Vexalo 启动器。").arg(native(shimPath)));
    }

    QStringList lines;
    QStringList errors;
    for (const QString& folder : folders) {
        const QStringList viewers = tortoiseViewersIn(folder);
        for (const QString& name : viewers) {
            const QString target = folder + QLatin1Char('/') + name;
            if (install)
                installViewer(target, shim, &lines, &errors);
            else
                restoreViewer(target, &lines, &errors);
        }
        // Depends on viewers being present, not on one having been replaced: a repeated install
        // that skips them all still refreshes the path, as is needed after the main program has
        // moved.
        if (install && !viewers.isEmpty())
            writePointerFile(folder, &errors);
    }

    // Set before the errors are looked at, so a run that fails in part still tells the caller
    // which viewers were done.
    if (log)
        *log = lines.join(QLatin1Char('\n'));
    if (!errors.isEmpty())
        return fail(errors.join(QLatin1Char('\n')));
    if (log && log->isEmpty())
        *log = install ? QObject::tr("未找到可替换的 Tortoise 比较工具程序。")
                       : QObject::tr("没有需要恢复的 Tortoise 比较工具程序。");
    return true;
}

} // namespace vexalo
