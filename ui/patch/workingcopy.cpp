/*
 * Finds where a file named by a patch lies on disk and reads it into lines for comparison. Both
 * functions report a failure through the state of the struct they return, so callers test state
 * before using path or lines.
 */
#include "ui/patch/workingcopy.h"

#include "core/datasource/wholefile.h"
#include "core/patch/patchtargetpath.h"
#include "ui/patch/diffviewpatch.h"
#include "ui/text/textsideread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexalo {

WorkingCopyTarget locateWorkingCopy(const DiffViewFile& file, const QString& workingCopyDir)
{
    const QString devNull = QStringLiteral("/dev/null");
    WorkingCopyTarget out;
    // A deleted file has /dev/null as its new side, so the old path stands in for it.
    out.target = file.newPath == devNull ? file.oldPath : file.newPath;
    if (out.target.isEmpty() || out.target == devNull) {
        out.state = WorkingCopyTarget::State::NoTarget;
        return out;
    }
    const bool relative = QDir::isRelativePath(out.target);
    // Without a folder, a relative path passes only if it exists from the current folder; an
    // absolute one goes on to resolve.
    if (workingCopyDir.isEmpty() && relative && !QFileInfo::exists(out.target)) {
        out.state = WorkingCopyTarget::State::NoFolder;
        return out;
    }
    const QString root = workingCopyDir.isEmpty() ? QDir::currentPath() : workingCopyDir;
    if (!QFileInfo(root).isDir()) {
        out.state = WorkingCopyTarget::State::FolderMissing;
        out.path = relative ? QDir(root).filePath(out.target) : out.target;
        return out;
    }
    QString cleaned;
    if (!PatchTargetPath(root).resolve(out.target, &cleaned, &out.path)) {
        out.state = WorkingCopyTarget::State::Outside;
        return out;
    }
    out.state = WorkingCopyTarget::State::Found;
    return out;
}

WorkingCopyRead readWorkingCopyLines(const QString& path)
{
    WorkingCopyRead out;
    QFile file;
    if (!openRegularFile(&file, path)) {
        out.state = WorkingCopyRead::State::Unreadable;
        return out;
    }
    if (file.size() > MaxTextFileBytes) {
        out.state = WorkingCopyRead::State::TooLarge;
        return out;
    }
    const QByteArray bytes = file.readAll();
    // Tested on the raw bytes, before decoding, so UTF-16 text with ASCII letters counts as Binary
    // too.
    if (bytes.contains('\0')) {
        out.state = WorkingCopyRead::State::Binary;
        return out;
    }
    out.lines = splitLines(decodeDiffText(bytes));
    return out;
}

} // namespace vexalo
