/*
 * Carries out what the command line asked for once main has chosen the kind of run. The run
 * functions do their work without a window and return an exit status, reporting failures on
 * standard error or in a result file. The dispatch functions get the main window after it is shown
 * and open at most one view in it, with message boxes for requests they cannot meet. The pending
 * left path links two runs: runSetLeft stores it, and a later dispatchCommandLine reads and clears
 * it.
 */
#include "main/startupdispatch.h"

#include "ui/shell/mainwindow.h"
#include "core/patch/patchexport.h"
#include "platform/phaselog.h"
#include "platform/shellvalues.h"
#include "platform/tortoiseaction.h"
#include "platform/tortoiseelevation.h"
#include "main/tortoiseargs.h"
#include "platform/usertempfolder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace vexalo {
namespace {

// A run without a window reports its failure on standard error, never in a box.
void printError(const QString& text)
{
    const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

// index must come from tortoiseActionIndex, which guarantees the two arguments after it. The exit
// status tells success from failure, and the result file adds the log or error text for the asking
// process.
int runElevatedTortoiseAction(const QStringList& arguments, int index)
{
    // Any word other than "install" is passed on as false.
    const bool install = arguments.at(index + 1) == QLatin1String("install");
    const QString resultPath = QDir::fromNativeSeparators(arguments.at(index + 2));
    // Only the asking process's own result file is written, never a path chosen by someone else.
    if (!isTortoiseResultPath(resultPath)) {
        printError(QObject::tr("结果文件不在本用户的临时目录中，操作未执行：%1").arg(arguments.at(index + 2)));
        return 1;
    }
    QString log;
    QString error;
    const bool ok = applyTortoiseAction(install, &log, &error);
    {
        const int fd = openPrivateFile(QFile::encodeName(resultPath).constData(), false);
        QFile result;
        // After a successful open the QFile owns the descriptor and closes it; if the open fails,
        // it is still ours and is closed below. A result that cannot be written does not change
        // the exit status.
        if (fd >= 0 && result.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            // The first line is the verdict, OK or ERR, and the text follows it. A failure without
            // an error message sends the log instead.
            const QString text = ok ? QStringLiteral("OK\n") + log
                                    : QStringLiteral("ERR\n") + (error.isEmpty() ? log : error);
            result.write(text.toUtf8());
            result.close();
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    return ok ? 0 : 1;
}

int runUnifiedDiff(const TortoiseArgs& args)
{
    QString error;
    // Goes through all three before giving up, so one message names every missing argument.
    for (const auto& [value, name] : {std::pair(&args.origfile, "/origfile"), std::pair(&args.modifiedfile, "/modifiedfile"),
                                      std::pair(&args.outfile, "/outfile")}) {
        if (value->isEmpty())
            error += (error.isEmpty() ? QString() : QStringLiteral(" ")) + QObject::tr("缺少 %1 参数。").arg(QLatin1String(name));
    }
    // The export is tried only when nothing was missing, and it puts its own failure text into
    // error for the message below.
    if (error.isEmpty() && exportFilePatch(args.origfile, args.modifiedfile, args.outfile, &error))
        return 0;
    // A version-control client waits for this process.
    printError(QObject::tr("生成补丁") + QStringLiteral(": ") + error);
    return 2;
}

int runSetLeft(const QString& path)
{
    QString settingsFile;
    if (setPendingLeft(path, &settingsFile))
        return 0;
    printError(QObject::tr("无法记录左侧文件/目录: 设置文件 %1 不可写入").arg(settingsFile));
    return 1;
}

// The first match wins: a diff, then a patch path, then base and mine. With neither base nor mine,
// the window stays as it is, even if theirs or merged was given.
void dispatchTortoiseArgs(MainWindow& window, const TortoiseArgs& args)
{
    if (!args.diff.isEmpty()) {
        window.openDiffView(args.diff, args.patchpath);
        return;
    }
    // Without a diff, the patch path is just where the file dialog starts; cancelling it opens
    // nothing.
    if (!args.patchpath.isEmpty()) {
        const QString chosen = QFileDialog::getOpenFileName(&window, QObject::tr("打开补丁文件"), args.patchpath,
                                                            QObject::tr("补丁文件 (*.diff *.patch *.dif);;所有文件 (*.*)"));
        if (!chosen.isEmpty())
            window.openDiffView(chosen, QString());
        return;
    }
    const bool haveBase = !args.base.isEmpty();
    const bool haveMine = !args.mine.isEmpty();
    if (!haveBase && haveMine) {
        window.openTextCompare(args.mine, QString(), false, false);
    } else if (haveBase && haveMine) {
        const bool haveTheirs = !args.theirs.isEmpty();
        const bool haveMerged = !args.merged.isEmpty();
        if (haveTheirs && haveMerged) {
            window.openMergeView(args.base, args.mine, args.theirs, args.merged);
            return;
        }
        // Exactly one of the two is present, so a three-way merge is impossible; the user is told,
        // and base and mine are compared below. With both absent, the two-way comparison was what
        // was asked for and no message appears.
        if (haveTheirs != haveMerged) {
            QMessageBox::information(&window, QObject::tr("三方合并"),
                                     QObject::tr("缺少 /theirs 或 /merged 参数，已打开 base ↔ mine 的两路比较。"));
        }
        window.openTextCompare(args.base, args.mine, false, false);
    } else if (haveBase) {
        window.openTextCompare(args.base, QString(), false, false);
    }
}

void dispatchCommandLine(MainWindow& window, const QCommandLineParser& parser)
{
    const QStringList paths = parser.positionalArguments();
    // With fewer than two paths, sync is ignored and the branches below handle what was given.
    if (parser.isSet(QStringLiteral("sync")) && paths.size() >= 2) {
        window.openFolderSync(paths.at(0), paths.at(1));
        return;
    }
    if (parser.isSet(QStringLiteral("compare-with"))) {
        const QString right = parser.value(QStringLiteral("compare-with"));
        const QString left = readPendingLeft();
        // The path was recorded by an earlier run, so it may have been deleted or moved since.
        if (left.isEmpty() || !QFileInfo::exists(left)) {
            QMessageBox::warning(&window, QObject::tr("无法比较"),
                                 QObject::tr("没有可用的左侧文件/目录。\n请先在资源管理器中右键选择「作为左侧文件用于比较」。"));
            return;
        }
        const bool leftIsDir = QFileInfo(left).isDir();
        // A right path that does not exist counts as a file here, because isDir is false for it.
        if (leftIsDir != QFileInfo(right).isDir()) {
            QMessageBox::warning(&window, QObject::tr("类型不匹配"),
                                 QObject::tr("目录只能与目录比较，文件只能与文件比较。\n\n左侧：%1\n右侧：%2").arg(left, right));
            return;
        }
        // Cleared only after both checks have passed, so a refused comparison keeps the recorded
        // left side for another try.
        clearPendingLeft();
        if (leftIsDir)
            window.openFolderCompare(left, right, false);
        else
            window.openTextCompare(left, right, false, false);
        return;
    }
    if (paths.size() == 1) {
        if (QFileInfo(paths.at(0)).isDir())
            window.openFolderCompare(paths.at(0), QString(), false);
        else
            window.openPaths(paths.at(0), QString(), false);
    } else if (paths.size() >= 2) {
        // Two directories open as a folder comparison; a file with a directory goes to openPaths,
        // as two files do.
        if (QFileInfo(paths.at(0)).isDir() && QFileInfo(paths.at(1)).isDir())
            window.openFolderCompare(paths.at(0), paths.at(1), false);
        else
            window.openPaths(paths.at(0), paths.at(1), false);
    }
}

void startTestHook(MainWindow& window)
{
    if (!qEnvironmentVariableIsSet("VX_TEST_PATH"))
        return;
    const QString path = QString::fromLocal8Bit(qgetenv("VX_TEST_PATH"));
    // The window is parent and context of the timer, so the captured reference is not used after
    // the window is gone. path is captured by value because this function returns before the timer
    // fires.
    auto* timer = new QTimer(&window);
    timer->setObjectName(QStringLiteral("testHookTimer"));
    timer->setSingleShot(true);
    timer->setInterval(1500);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, path]() {
        phaseLog("VX_TEST_PATH open");
        window.openTextCompare(path, QString(), false, false);
    });
    timer->start();
}

} // namespace vexalo
