/*
 * Runs the Tortoise action here if all folders are writable, otherwise through an elevated copy of
 * the program. The two processes talk through a file: this side chooses the path, clears it,
 * passes it on the command line and reads the answer after the run ends. tortoiseResultPath makes
 * that name and isTortoiseResultPath accepts names of the same form, so a change to one needs the
 * same change in the other. The test hooks are plain globals without a lock.
 */
#include "platform/tortoiseelevation.h"

#include "platform/elevatedlauncher.h"
#include "platform/tortoiseaction.h"
#include "platform/tortoisefolders.h"
#include "platform/usertempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace vexalo {
namespace {

constexpr int elevatedWaitMs = 120000;
int g_waitForTesting = 0;

std::function<bool(const QString&)>& writeProbe()
{
    static std::function<bool(const QString&)> probe;
    return probe;
}

bool folderWritable(const QString& dir)
{
    return writeProbe() ? writeProbe()(dir) : canWriteToFolder(dir);
}

// Reads the result file without following a link, then removes it.
bool takeResultFile(const QString& path, QByteArray* bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    QFile file;
    // On success QFile owns the descriptor and close() ends it; when open fails it is still ours
    // and must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    *bytes = file.readAll();
    file.close();
    QFile::remove(path);
    return true;
}

} // namespace

QString tortoiseResultPath()
{
    const QString folder = userTempFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/vexalo_tortoise_action_%1.txt").arg(QCoreApplication::applicationPid());
}

// Compares the path as text and does not need the file to exist. For example, a path through
// "x/../" is refused because cleaning it gives a different string, even if it would end in the
// right folder.
bool isTortoiseResultPath(const QString& path)
{
    const QString folder = userTempFolder();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString given = QDir::fromNativeSeparators(path);
    const QFileInfo info(given);
    static const QRegularExpression name(QStringLiteral("^vexalo_tortoise_action_[0-9]+\\.txt$"));
    // Only the clean form: "link/.." is resolved by the system through the link's target.
    return info.isAbsolute() && QDir::cleanPath(given) == given && info.absolutePath() == QDir::cleanPath(folder)
           && name.match(info.fileName()).hasMatch();
}

void setTortoiseElevatedWaitForTesting(int milliseconds)
{
    g_waitForTesting = milliseconds;
}

void setFolderWriteProbeForTesting(std::function<bool(const QString&)> probe)
{
    writeProbe() = std::move(probe);
}

bool runTortoiseAction(bool install, QString* log, QString* error)
{
    const QStringList folders = beginTortoiseRun(log, error);
    if (folders.isEmpty())
        return false;
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // One folder that cannot be written sends the whole run to the elevated process, so the work
    // is not split between the two.
    bool allWritable = true;
    for (const QString& folder : folders) {
        if (!folderWritable(folder)) {
            allWritable = false;
            break;
        }
    }
    if (allWritable)
        return applyTortoiseActionIn(folders, install, log, error);

    const QString resultPath = tortoiseResultPath();
    if (resultPath.isEmpty())
        return fail(QObject::tr("无法以管理员身份执行操作（错误码 %1）。").arg(-1));
    // Process ids are reused, so a file of an earlier run may bear this name. Left there, it could
    // pass for the answer of an elevated run that wrote nothing.
    QFile::remove(resultPath);
    const int waitMs = g_waitForTesting > 0 ? g_waitForTesting : elevatedWaitMs;
    const ElevatedResult run = ElevatedLauncher::current().run(
        {QStringLiteral("--tortoise-action"), install ? QStringLiteral("install") : QStringLiteral("restore"),
         QDir::toNativeSeparators(resultPath)},
        waitMs);
    if (run.cancelled)
        return fail(QObject::tr("已取消管理员权限请求。"));
    if (!run.started)
        return fail(QObject::tr("无法以管理员身份执行操作（错误码 %1）。").arg(run.systemError));
    if (run.timedOut) {
        QFile::remove(resultPath);
        // Rounds up to whole seconds: 120000 ms gives 120, and a test wait of 1500 ms gives 2499 /
        // 1000 = 2 rather than 1.
        return fail(QObject::tr("管理员操作在 %1 秒内没有结束，已终止。").arg((waitMs + 999) / 1000));
    }
    QByteArray bytes;
    if (!takeResultFile(resultPath, &bytes))
        return fail(QObject::tr("管理员操作未返回结果（返回码 %1）。").arg(run.exitCode));
    const QString text = QString::fromUtf8(bytes);
    // The first line is the status and the rest is the log or error text: "OK\nabc" gives "OK" and
    // "abc". Without a line end the whole text is the status and the body is empty.
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString status = lineEnd < 0 ? text : text.left(lineEnd);
    const QString body = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    if (status == QLatin1String("OK")) {
        if (log)
            *log = body;
        return true;
    }
    return fail(body.isEmpty() ? QObject::tr("管理员操作失败（返回码 %1）。").arg(run.exitCode) : body);
}

} // namespace vexalo
